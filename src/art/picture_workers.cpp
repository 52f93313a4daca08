#include "art/picture_workers.h"

#include <algorithm>

#include "art/pictures.h"

namespace zorvi::art {

PictureWorkers::PictureWorkers(std::string deck_root, int threads, std::string cache_folder) {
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
      running_[job] = true;
    }
    PictureResult result{job, {}, {}};
    try {
      result.pixels = source.render(job.id, job.width, job.height);
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    {
      std::lock_guard lock(mutex_);
      running_.erase(job);
      finished_[job] = std::move(result);
    }
    done_.notify_all();
  }
}

}  // namespace zorvi::art
