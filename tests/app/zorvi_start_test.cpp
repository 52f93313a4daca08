// How the game starts on a data folder: a second game on the same folder says
// so and leaves, a table named on the command line opens only when the
// balance covers its boot, and a fresh install gets its starting profile.
// None of them opens a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/data_folder_lock.h"
#include "platform/settings_test_support.h"
#include "platform/sqlite_settings_store.h"

#ifdef ZORVI_PATH

namespace zorvi {
namespace {

using platform::testing::TempDir;

struct GameRun {
  int code = -1;
  std::string err;
};

// Runs the game on `folder` with no display to show a box on, not even the
// desktop's default one. A game that has not left within a minute is
// stopped and counted as hanging.
GameRun run_zorvi(const std::filesystem::path& folder, const std::vector<std::string>& args,
               const char* unreachable_display = nullptr) {
  const std::filesystem::path err = folder.parent_path() / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    setenv("ZORVI_DATA_DIR", folder.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    if (unreachable_display != nullptr) {
      unsetenv("SDL_VIDEODRIVER");
      setenv("DISPLAY", unreachable_display, 1);
    } else {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_RUNTIME_DIR", folder.parent_path().c_str(), 1);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(ZORVI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ZORVI_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  bool hung = true;
  for (int tenths = 0; tenths < 600; ++tenths) {
    if (waitpid(child, &status, WNOHANG) == child) {
      hung = false;
      break;
    }
    usleep(100000);
  }
  if (hung) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  GameRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  if (hung) r.err = "the game had not left after a minute and was stopped\n" + r.err;
  return r;
}

TEST(ZorviStart, ASecondGameOnTheFolderSaysSoAndLeaves) {
  TempDir dir;
  const auto folder = dir / "data";
  platform::DataFolderLock held = platform::DataFolderLock::take(folder);
  ASSERT_EQ(held.state(), platform::DataFolderLock::State::Held);
  GameRun r = run_zorvi(folder, {});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("already running (process " + std::to_string(getpid()) + ")"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.db")) << "the second game opened the store";
}

// With its display gone, the game says so and fails rather than playing on
// unseen (SDL would put the window on a headless driver).
TEST(ZorviStart, NoDisplayToReachIsAFailure) {
  TempDir dir;
  GameRun r = run_zorvi(dir / "data", {}, ":987");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("zorvi: "), std::string::npos) << r.err;
}

TEST(ZorviStart, ATableTheBalanceDoesNotCoverIsRefused) {
  TempDir dir;
  const auto folder = dir / "data";
  std::filesystem::create_directory(folder);
  {
    auto store = platform::SqliteSettingsStore::open(folder / "settings.db");
    store->set_int("isFirstGameLaunch", 1);
    store->set_float("coin", 50.0f);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--boot", "100"}, std::vector<std::string>{"--decks", "1"}}) {
    SCOPED_TRACE(args[0]);
    GameRun r = run_zorvi(folder, args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("not enough coins for a table with a boot of 100 (the balance is 50)"), std::string::npos)
        << r.err;
  }
  EXPECT_EQ(platform::SqliteSettingsStore::open(folder / "settings.db")->get_float("coin"), 50.0f);
}

// A fresh install (a screenshot's own store) has its first launch run both
// by the menu's profile and before a table opened straight away.
TEST(ZorviStart, AFreshInstallOpensTheProfileAndATable) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--panel", "profile"}, std::vector<std::string>{"--panel", "avatars"},
        std::vector<std::string>{"--boot", "100"}}) {
    SCOPED_TRACE(args[1]);
    const std::filesystem::path png = dir / ("shot-" + args[1] + ".png");
    std::vector<std::string> all{"--screenshot", png.string(), "--seconds", "0.2"};
    all.insert(all.end(), args.begin(), args.end());
    GameRun r = run_zorvi(dir / "data", all);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
}

}  // namespace
}  // namespace zorvi

#endif
