/*
 * Turns a text list into picture jobs and draws jobs on a small pool of threads. A job moves from
 * queue_ to running_ to finished_, each step under mutex_, and leaves when take_finished or claim
 * hands out its result. work_ wakes workers for a new job or the stop, done_ wakes callers waiting
 * in claim. Drawing happens outside the lock, with a PictureSource that belongs to one worker.
 */
#include "art/picture_workers.h"

#include <algorithm>
#include <charconv>

#include "art/pictures.h"

namespace zorvi::art {

namespace {

std::optional<int> whole(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::optional<std::vector<PictureJob>> parse_picture_list(std::string_view text, std::string* error) {
  std::vector<PictureJob> jobs;
  int number = 0;
  auto wrong = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines count too, so the number in an error matches the line of the text.
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    if (w.size() < 2) return wrong("no size");
    // The ids of the line: one, or one for each number of a range.
    std::vector<std::string> ids;
    const std::string_view id = w[0];
    const std::size_t slash = id.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? id : id.substr(slash + 1);
    if (const std::size_t dash = last.find('-'); dash != std::string_view::npos) {
      auto from = whole(last.substr(0, dash)), to = whole(last.substr(dash + 1));
      if (!from || !to || *from > *to) return wrong("bad range in " + std::string(id));
      // Without a slash, slash + 1 wraps round to 0 and the prefix is empty. "card/face/0/0-2"
      // gives card/face/0/0, card/face/0/1 and card/face/0/2.
      for (int i = *from; i <= *to; ++i) ids.push_back(std::string(id.substr(0, slash + 1)) + std::to_string(i));
    } else {
      ids.emplace_back(id);
    }
    for (const std::string& one : ids)
      if (!parse_picture_id(one)) return wrong("no picture " + one);
    for (std::size_t k = 1; k < w.size(); ++k) {
      const std::size_t x = w[k].find('x');
      auto width = x == std::string_view::npos ? std::nullopt : whole(w[k].substr(0, x));
      auto height = x == std::string_view::npos ? std::nullopt : whole(w[k].substr(x + 1));
      if (!width || !height || *width < 1 || *height < 1 || *width > kMaxPictureSide || *height > kMaxPictureSide)
        return wrong("bad size " + std::string(w[k]));
      for (const std::string& one : ids) jobs.push_back({one, *width, *height});
    }
  }
  return jobs;
}

PictureWorkers::PictureWorkers(std::string deck_root, int threads, std::string cache_folder) {
  // hardware_concurrency may return 0 when it cannot tell; the -1 is then raised to 1, while 16
  // cores give 15, cut to 4.
  if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, deck_root, cache_folder] { run(deck_root, cache_folder); });
}

PictureWorkers::~PictureWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  work_.notify_all();
  // A worker looks at stop_ only between jobs, so the join waits for pictures still being drawn.
  for (auto& t : threads_) t.join();
}

void PictureWorkers::request(const PictureJob& job) {
  {
    std::lock_guard lock(mutex_);
    if (running_.count(job) || finished_.count(job) || std::find(queue_.begin(), queue_.end(), job) != queue_.end())
      return;
    queue_.push_back(job);
  }
  work_.notify_one();
}

// Results come in the order of their jobs (id, width, height), not of finishing. A job taken here
// may be requested again.
std::vector<PictureResult> PictureWorkers::take_finished() {
  std::lock_guard lock(mutex_);
  std::vector<PictureResult> out;
  out.reserve(finished_.size());
  for (auto& [job, result] : finished_) out.push_back(std::move(result));
  finished_.clear();
  return out;
}

std::optional<PictureResult> PictureWorkers::claim(const PictureJob& job) {
  std::unique_lock lock(mutex_);
  if (auto q = std::find(queue_.begin(), queue_.end(), job); q != queue_.end()) {
    queue_.erase(q);
    return std::nullopt;
  }
  // The wait releases the mutex, so the worker can store its result. Finding nothing afterwards
  // means the job was not requested or another call took its result.
  done_.wait(lock, [&] { return !running_.count(job); });
  auto it = finished_.find(job);
  if (it == finished_.end()) return std::nullopt;
  PictureResult r = std::move(it->second);
  finished_.erase(it);
  return r;
}

bool PictureWorkers::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && running_.empty();
}

void PictureWorkers::run(std::string deck_root, std::string cache_folder) {
  PictureSource source(std::move(deck_root), std::move(cache_folder));
  while (true) {
    PictureJob job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Marked under the same lock as the pop, so request and claim cannot catch the job between
      // the two containers.
      running_[job] = true;
    }
    PictureResult result{job, {}, {}};
    try {
      result.pixels = source.render(job.id, job.width, job.height);
    } catch (const std::exception& e) {
      // An exception leaving a thread function would end the program, so the failure becomes a
      // result and is handed out like a finished picture.
      result.error = e.what();
    }
    {
      std::lock_guard lock(mutex_);
      running_.erase(job);
      finished_[job] = std::move(result);
    }
    // Wakes all waiters, since each may be waiting for a different job.
    done_.notify_all();
  }
}

}  // namespace zorvi::art
