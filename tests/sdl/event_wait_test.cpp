// The loop's sleep ends at once on what needs the main loop, however long
// it was meant to be: data on the display connection, a wake-up from another
// thread, and SIGTERM or SIGINT landing on any thread. A pipe stands for the
// display connection, so none is needed.
#include "sdl/event_wait.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// Far longer than any wait below may take.
constexpr int kLongMs = 30000;
constexpr double kPromptSeconds = 5;

class EventWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::use_headless_drivers();
    sdl.emplace(SDL_INIT_VIDEO);
    ASSERT_EQ(pipe2(display, O_NONBLOCK | O_CLOEXEC), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    if (later.joinable()) later.join();
    close(display[0]);
    close(display[1]);
    sdl.reset();
  }
  // Runs `what` on another thread a little after the wait has begun.
  void soon(std::function<void()> what) {
    later = std::thread([what = std::move(what)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      what();
    });
  }
  // Seconds that wait(ms) took.
  double timed_wait(EventWait& w, int ms) {
    const Clock::time_point from = Clock::now();
    w.wait(ms);
    return std::chrono::duration<double>(Clock::now() - from).count();
  }
  bool queued(Uint32 type) {
    SDL_PumpEvents();
    SDL_Event e;
    bool seen = false;
    while (SDL_PollEvent(&e))
      if (e.type == type) seen = true;
    return seen;
  }

  std::optional<SdlLibrary> sdl;
  int display[2] = {-1, -1};
  std::thread later;
};

struct WakeCase {
  const char* name;
  int ms;  // the sleep asked for: for ever, or long
};

class EventWaitWakeTest : public EventWaitTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(EventWaitWakeTest, AnotherThreadsWakeUpEndsTheSleepWithItsEvent) {
  EventWait w(display[0]);
  ASSERT_NE(wake_event_type(), 0u);
  soon([] { wake_loop(); });
  EXPECT_LT(timed_wait(w, GetParam().ms), kPromptSeconds);
  EXPECT_TRUE(queued(wake_event_type())) << "the loop finds the wake-up's event and runs a frame";
}

TEST_P(EventWaitWakeTest, DataOnTheDisplayConnectionEndsTheSleep) {
  EventWait w(display[0]);
  const int fd = display[1];
  soon([fd] {
    const char b = 1;
    ASSERT_EQ(write(fd, &b, 1), 1);
  });
  EXPECT_LT(timed_wait(w, GetParam().ms), kPromptSeconds);
}

TEST_P(EventWaitWakeTest, SigtermOnAnotherThreadEndsTheSleepWithSdlsQuit) {
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) GTEST_SKIP() << "SDL does not take SIGTERM here";
  EventWait w(display[0]);
  soon([] { pthread_kill(pthread_self(), SIGTERM); });
  EXPECT_LT(timed_wait(w, GetParam().ms), kPromptSeconds);
  EXPECT_TRUE(queued(SDL_QUIT)) << "the game quits as on any SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Sleeps, EventWaitWakeTest,
                         ::testing::Values(WakeCase{"ForEver", -1}, WakeCase{"Long", kLongMs}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventWaitTest, ASecondSigtermIsStillSeen) {
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) GTEST_SKIP() << "SDL does not take SIGTERM here";
  EventWait w(display[0]);
  for (int round = 0; round < 2; ++round) {
    if (later.joinable()) later.join();
    soon([] { pthread_kill(pthread_self(), SIGTERM); });
    EXPECT_LT(timed_wait(w, kLongMs), kPromptSeconds) << "round " << round;
    EXPECT_TRUE(queued(SDL_QUIT)) << "round " << round;
  }
}

TEST_F(EventWaitTest, AShortWaitWithNothingComingLastsItsTime) {
  EventWait w(display[0]);
  w.wait(0);  // the pump owed after a frame
  const double took = timed_wait(w, 30);
  EXPECT_GE(took, 0.029);
}

TEST_F(EventWaitTest, TheSignalsGoBackToSdlWhenTheWaitEnds) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
  { EventWait w(display[0]); }
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
}

}  // namespace
}  // namespace zorvi::sdl
