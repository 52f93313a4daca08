/*
 * Takes an exclusive flock on a file in the data folder and ties it to the lifetime of a movable
 * object. take opens, checks and locks in that order, and closes the descriptor on each failing
 * path, so only a Held object owns one. Moving hands the descriptor on, and the destructor or an
 * assignment over the object closes it.
 */
#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace zorvi::platform {
namespace {

std::string errno_text(int error) { return std::strerror(error); }

// The holder's process id, as it wrote it: digits only.
std::string holder_of(int fd) {
  // One byte less than the buffer is read. A failed read gives -1 and an empty file 0, and both
  // yield an empty id.
  char text[24] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  std::string digits;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  return digits;
}

}  // namespace

DataFolderLock DataFolderLock::take(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / kLockFileName;
  // There is no O_TRUNC, because the file may still hold the id of a running holder. O_CLOEXEC
  // matters since a flock belongs to the open file: a child that inherited the descriptor would
  // keep the folder locked after this process ended.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Saved first, as building the message may change errno.
    const int why = errno;
    return DataFolderLock(State::Unavailable, -1,
                          "cannot open " + file.string() + ": " +
                              (why == ELOOP ? std::string("it is a symbolic link") : errno_text(why)));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return DataFolderLock(State::Unavailable, -1, file.string() + " is not a regular file");
  }
  int rc;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      // Read while the descriptor is still open; the lock is advisory and does not stop reading.
      std::string holder = holder_of(fd);
      ::close(fd);
      return DataFolderLock(State::HeldElsewhere, -1, std::move(holder));
    }
    ::close(fd);
    return DataFolderLock(State::Unavailable, -1, "cannot lock " + file.string() + ": " + errno_text(why));
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The id is only for the message of a second start; the lock is what counts.
  }
  return DataFolderLock(State::Held, fd, {});
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), why_(std::move(other.why_)) {
  other.state_ = State::Unavailable;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // A lock this object already held is released before it takes over the other one.
    if (fd_ >= 0) ::close(fd_);
    state_ = std::exchange(other.state_, State::Unavailable);
    fd_ = std::exchange(other.fd_, -1);
    why_ = std::move(other.why_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace zorvi::platform
