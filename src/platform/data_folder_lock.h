#pragma once
// One game process per data folder: a lock on the file `zorvi.lock` in the
// folder, taken before the settings store is opened and held until the
// process ends. The lock is the kernel's (flock), so a killed process
// leaves nothing to clean up: its lock goes with it.
//
//   platform::DataFolderLock lock = platform::DataFolderLock::take(folder);
//   if (lock.state() == platform::DataFolderLock::State::HeldElsewhere) ... say so, exit
//
// The lock file is opened without following a link and without waiting; it
// holds the holder's process id, for the message of the next start.

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvi::platform {

inline constexpr std::string_view kLockFileName = "zorvi.lock";

class DataFolderLock {
 public:
  enum class State {
    Held,           // this process holds the folder
    HeldElsewhere,  // another process holds it
    Unavailable,    // no lock could be made (why() says why); nothing is held
  };

  // Takes the lock of `folder`, creating the folder when missing. Never
  // waits and never throws.
  static DataFolderLock take(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  State state() const { return state_; }
  // Held elsewhere: the holder's process id as its lock file gives it (may be
  // empty). Unavailable: the reason.
  const std::string& why() const { return why_; }

 private:
  DataFolderLock(State state, int fd, std::string why) : state_(state), fd_(fd), why_(std::move(why)) {}

  State state_;
  int fd_;
  std::string why_;
};

}  // namespace zorvi::platform
