#pragma once
// Renders pictures on worker threads, so that a table's card faces, its
// background and its top are ready when the table opens instead of being
// drawn one by one in the frames that first show them. Each worker has its
// own PictureSource (parsed decks are not shared between threads).

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "art/pixels.h"

namespace zorvi::art {

struct PictureJob {
  std::string id;
  int width = 0;
  int height = 0;
  auto key() const { return std::tie(id, width, height); }
  bool operator<(const PictureJob& o) const { return key() < o.key(); }
  bool operator==(const PictureJob& o) const { return key() == o.key(); }
};

// A list of pictures to draw: one picture a line, its id and then the sizes
// to draw it at ("ui/panel 280x40 420x60"); the last part of an id may be a
// range ("card/face/0/0-52"); '#' starts a comment. Every id must name a
// picture and every size be within kMaxPictureSide: otherwise nothing is
// returned and `error` (when given) says which line is wrong.
std::optional<std::vector<PictureJob>> parse_picture_list(std::string_view text, std::string* error = nullptr);

struct PictureResult {
  PictureJob job;
  Pixels pixels;       // empty when it failed
  std::string error;   // why it failed
};

class PictureWorkers {
 public:
  // threads 0: one fewer than the machine's cores, at least 1, at most 4.
  PictureWorkers(std::string deck_root, int threads = 0, std::string cache_folder = "");
  ~PictureWorkers();
  PictureWorkers(const PictureWorkers&) = delete;
  PictureWorkers& operator=(const PictureWorkers&) = delete;

  // Queues a job unless it is queued, running or done already.
  void request(const PictureJob& job);
  // Everything finished since the last call.
  std::vector<PictureResult> take_finished();
  // The result of a job that is running or done, waiting for it if need
  // be. A job still in the queue is taken out of it and nullopt returned:
  // the caller draws it at once rather than wait behind the others.
  std::optional<PictureResult> claim(const PictureJob& job);
  // Nothing queued or running.
  bool idle() const;
  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  void run(std::string deck_root, std::string cache_folder);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<PictureJob> queue_;
  std::map<PictureJob, bool> running_;
  std::map<PictureJob, PictureResult> finished_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace zorvi::art
