// The player's own pictures from files: PNG, JPEG or WebP, decoded on a
// worker thread with SDL2_image, cut to the centre square, scaled to at most
// a given side and made round, then kept in memory under ids "own/<n>" that
// ArtTextures draws like any other picture.
//
//   sdl::PictureFiles files;
//   textures.set_own_pictures(&files);
//   files.load(path, 512, [](sdl::PictureFiles::Result r) { ... });  // on the worker
//
// What is refused before anything is decoded: no file, a folder or other
// non-regular file, more than kMaxFileBytes, a header that is none of the
// three formats, and a picture of more than kMaxPixels (from its header, so
// a 30000 x 30000 picture costs a few bytes of reading). The same file
// (path, size and time of change) asked again gets the id it had.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "art/pixels.h"
#include "sdl/picture_head.h"

namespace zorvi::sdl {

// `pixels` cut to its centre square, scaled to `side` and masked to a
// circle with a soft edge.
art::Pixels round_picture(const art::Pixels& pixels, int side);

class PictureFiles {
 public:
  static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
  static constexpr std::uint64_t kMaxPixels = 32'000'000;  // 8000 x 4000, a large phone photo
  static constexpr std::string_view kIdPrefix = "own/";

  struct Result {
    enum class Outcome { Loaded, Missing, Refused };
    Outcome outcome = Outcome::Refused;
    std::string picture;  // the id, when loaded
    std::string error;
  };
  using Done = std::function<void(Result)>;

  PictureFiles();
  // Waits for the picture being decoded (if any); those still queued are
  // answered Refused ("closing").
  ~PictureFiles();
  PictureFiles(const PictureFiles&) = delete;
  PictureFiles& operator=(const PictureFiles&) = delete;

  // Queues the file; `done` runs on the worker thread when it is decided.
  void load(const std::string& path, int max_side, Done done);
  // Decodes at once on the calling thread (the worker's step; tests).
  Result load_now(const std::string& path, int max_side);

  // The pixels of an id made here.
  std::optional<art::Pixels> pixels(std::string_view id) const;
  static bool is_own(std::string_view id) { return id.substr(0, kIdPrefix.size()) == kIdPrefix; }

 private:
  struct Job {
    std::string path;
    int max_side;
    Done done;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Job> queue_;
  bool stop_ = false;
  std::map<std::string, art::Pixels> pictures_;  // by id
  std::map<std::string, std::string> known_;     // file key -> id
  int next_ = 0;
  std::thread thread_;
};

}  // namespace zorvi::sdl
