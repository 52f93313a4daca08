// One process per data folder: the lock is taken once, refused to a second
// taker (another process or another open of the file), and freed when its
// holder ends, even by SIGKILL.

#include "platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings_test_support.h"

namespace zorvi::platform {
namespace {

using testing::TempDir;
using State = DataFolderLock::State;

TEST(DataFolderLock, IsHeldOnceAndFreedWithItsHolder) {
  TempDir dir;
  const auto folder = dir / "data";  // made on demand
  {
    DataFolderLock first = DataFolderLock::take(folder);
    ASSERT_EQ(first.state(), State::Held) << first.why();
    // The same process is refused too, so the lock belongs to the one object that took it. why()
    // then carries the holder's process id, here our own.
    DataFolderLock second = DataFolderLock::take(folder);
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_EQ(second.why(), std::to_string(getpid()));
    // Moving hands the lock over without a gap: the folder is still taken afterwards, and it is
    // freed when the block ends.
    DataFolderLock moved = std::move(first);
    EXPECT_EQ(DataFolderLock::take(folder).state(), State::HeldElsewhere);
  }
  EXPECT_EQ(DataFolderLock::take(folder).state(), State::Held);
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
  TempDir dir;
  int ready[2];
  // The child sends one byte through this pipe once it has tried the lock, so the parent cannot
  // get there first.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock lock = DataFolderLock::take(dir.path());
    char held = lock.state() == State::Held ? 1 : 0;
    // _exit ends the child without running the exit handlers and static destructors it inherited
    // from the test program.
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // Holds the lock until SIGKILL, which runs no destructor, so the release must come from the
    // system.
    pause();
    _exit(0);
  }
  // With the parent's write end closed, read returns 0 if the child dies early, instead of waiting
  // for ever.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 1);
  DataFolderLock refused = DataFolderLock::take(dir.path());
  EXPECT_EQ(refused.state(), State::HeldElsewhere);
  EXPECT_EQ(refused.why(), std::to_string(child));
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child makes sure it has ended, and its files are closed, before the folder is
  // tried again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(DataFolderLock::take(dir.path()).state(), State::Held);
}

TEST(DataFolderLock, ALinkInThePlaceOfTheLockFileIsNotFollowed) {
  TempDir dir;
  const auto outside = dir / "outside";
  // The link's target does not exist, so opening through the link with creation allowed would make
  // it. The last check uses symlink_status to see that nothing appeared there.
  std::filesystem::create_symlink(outside, dir / "zorvi.lock");
  DataFolderLock lock = DataFolderLock::take(dir.path());
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_NE(lock.why().find("symbolic link"), std::string::npos) << lock.why();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside)));
}

}  // namespace
}  // namespace zorvi::platform
