/*
 * Turns picture files into round pictures held in memory, one at a time on a worker thread. load()
 * queues a job, run() takes it and calls load_now(), which checks the file and its header,
 * decodes, rounds and stores the result under a new id; pixels() later hands out a copy by that
 * id. mutex_ guards the queue, the stop flag and both maps, and is released while files are read
 * and decoded, so load() and pixels() do not wait for a slow picture. The destructor stops the
 * worker before answering what is left.
 */
#include "sdl/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "sdl/picture_codec.h"
#include "sdl/picture_head.h"

namespace zorvi::sdl {
namespace {

using Result = PictureFiles::Result;
Result refused(std::string why) { return {Result::Outcome::Refused, {}, std::move(why)}; }

// Reads a regular file of at most `limit` bytes without blocking on what is
// not one (a FIFO, a device).
std::optional<std::string> read_file(const std::string& path, std::uint64_t limit, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot open it: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } close_fd{fd};
  struct stat st{};
  // Checks the opened descriptor rather than the path, which may name another file by now than
  // when load_now() looked at it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    why = "the file has " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(limit);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank since fstat gives fewer bytes than planned; one that grew is not read past
  // st_size, so the limit holds.
  bytes.resize(got);
  return bytes;
}

}  // namespace


art::Pixels round_picture(const art::Pixels& src, int side) {
  art::Pixels out(side, side);
  if (src.empty() || side <= 0) return out;
  const int square = std::min(src.width, src.height);
  // For a 400 x 300 source and side 100: square is 300, x0 is 50, y0 is 0 and step is 3 source
  // pixels per output pixel.
  const double x0 = (src.width - square) / 2.0, y0 = (src.height - square) / 2.0;
  const double step = static_cast<double>(square) / side;
  const double r = side / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Bilinear sample of the source at the pixel's centre (box-averaged
      // over the step when shrinking a lot, in up to 4 x 4 taps).
      const int taps = std::clamp(static_cast<int>(std::ceil(step)), 1, 4);
      double acc[4] = {0, 0, 0, 0};
      for (int ty = 0; ty < taps; ++ty)
        for (int tx = 0; tx < taps; ++tx) {
          // The - 0.5 turns a position measured from the picture's edge into an index of pixel
          // centres. With x0 50, step 3 and 3 taps, output x 0 samples 50, 51 and 52; the clamp
          // keeps border samples inside the source.
          const double sx = std::clamp(x0 + (x + (tx + 0.5) / taps) * step - 0.5, 0.0, src.width - 1.0);
          const double sy = std::clamp(y0 + (y + (ty + 0.5) / taps) * step - 0.5, 0.0, src.height - 1.0);
          const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
          const int jx = std::min(ix + 1, src.width - 1), jy = std::min(iy + 1, src.height - 1);
          const double fx = sx - ix, fy = sy - iy;
          for (int c = 0; c < 4; ++c)
            acc[c] += (src.at(ix, iy)[c] * (1 - fx) + src.at(jx, iy)[c] * fx) * (1 - fy) +
                      (src.at(ix, jy)[c] * (1 - fx) + src.at(jx, jy)[c] * fx) * fy;
        }
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      // With side 100, pixel (0, 50) has its centre about 49.5 from the middle, so edge is about
      // 0.5; the corner, about 70 away, gets 0.
      const double edge = std::clamp(r - d, 0.0, 1.0);  // one pixel of soft edge
      std::uint8_t* p = out.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(acc[c] / (taps * taps)));
      // Only alpha is scaled by the edge: the colours stay straight, not premultiplied.
      p[3] = static_cast<std::uint8_t>(std::lround(acc[3] / (taps * taps) * edge));
    }
  return out;
}

// thread_ is declared last, so the mutex, queue and flag that run() uses are already built when it
// starts.
PictureFiles::PictureFiles() : thread_([this] { run(); }) {}

PictureFiles::~PictureFiles() {
  std::deque<Job> left;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Emptied under the lock, so the worker finds no further job; the callbacks run after the
    // join, on the destroying thread and without mutex_.
    left.swap(queue_);
  }
  work_.notify_all();
  thread_.join();
  for (Job& j : left)
    if (j.done) j.done(refused("closing"));
}

void PictureFiles::load(const std::string& path, int max_side, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({path, max_side, std::move(done)});
  }
  work_.notify_one();
}

void PictureFiles::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Tested before the queue, so a stop wins over waiting jobs.
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Result r = load_now(job.path, job.max_side);
    // Called without mutex_ held, so done may itself call load() or pixels().
    if (job.done) job.done(std::move(r));
  }
}

Result PictureFiles::load_now(const std::string& path, int max_side) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {Result::Outcome::Missing, {}, "no file at '" + path + "'"};
  if (S_ISDIR(st.st_mode)) return refused("'" + path + "' is a folder");
  if (!S_ISREG(st.st_mode)) return refused("'" + path + "' is not a regular file");
  // max_side is part of the key because the same file at another size is another picture. Only
  // successes are remembered, so a refused file is tried afresh.
  const std::string key = path + '\n' + std::to_string(st.st_size) + '\n' + std::to_string(st.st_mtim.tv_sec) + '.' +
                          std::to_string(st.st_mtim.tv_nsec) + '\n' + std::to_string(max_side);
  {
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(key); it != known_.end()) return {Result::Outcome::Loaded, it->second, {}};
  }
  std::string why;
  std::optional<std::string> bytes = read_file(path, kMaxFileBytes, why);
  if (!bytes) return refused("'" + path + "': " + why);
  const std::optional<PictureHead> head = read_picture_head(*bytes);
  if (!head) return refused("'" + path + "' is not a PNG, JPEG or WebP picture");
  // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
  const std::uint64_t pixels = static_cast<std::uint64_t>(head->width) * head->height;
  if (head->width == 0 || head->height == 0) return refused("'" + path + "' has no pixels");
  if (pixels > kMaxPixels)
    return refused("'" + path + "' is " + std::to_string(head->width) + " x " + std::to_string(head->height) +
                   " pixels, more than the " + std::to_string(kMaxPixels) + " a profile picture may have");
  std::optional<art::Pixels> full = decode_picture(*bytes, &why, /*webp=*/true);
  bytes.reset();
  if (!full) return refused("'" + path + "' does not decode: " + why);
  // What decoded must be what the header said (a header that lies about its size).
  if (static_cast<std::uint64_t>(full->width) * full->height > kMaxPixels) return refused("'" + path + "' is too large");
  // Never enlarges: a 400 x 300 picture gives 300 for max_side 512 and 100 for max_side 100. A
  // max_side of 0 or less counts as 1, which keeps the clamp's bounds in order.
  const int side = std::clamp(std::min(full->width, full->height), 1, std::max(1, max_side));
  art::Pixels round = round_picture(*full, side);
  std::lock_guard lock(mutex_);
  std::string id = std::string(kIdPrefix) + std::to_string(next_++);
  pictures_.emplace(id, std::move(round));
  known_.emplace(key, id);
  return {Result::Outcome::Loaded, id, {}};
}

std::optional<art::Pixels> PictureFiles::pixels(std::string_view id) const {
  std::lock_guard lock(mutex_);
  auto it = pictures_.find(std::string(id));
  if (it == pictures_.end()) return std::nullopt;
  // Copied while the lock is held, so the caller's pixels do not depend on the map.
  return it->second;
}

}  // namespace zorvi::sdl
