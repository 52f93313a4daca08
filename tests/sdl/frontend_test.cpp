// The window's loop asleep with nothing due (the table waiting for the
// player's card): a SIGTERM ends it promptly, and a wake-up from another
// thread runs a frame that sees what the thread left. The offscreen video
// driver stands in for a display.
#include "sdl/frontend.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "engine/runtime.h"
#include "sdl/event_wait.h"
#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// Draws nothing: the loop's sleeping is what is looked at.
class NoTextures : public TextureProvider {
 public:
  SDL_Texture* picture(SDL_Renderer*, const std::string&, int, int, bool*) override { return nullptr; }
  TextTexture text(SDL_Renderer*, const engine::Label&, float, int) override { return {}; }
};

class LoopSleepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::use_headless_drivers();
    sdl.emplace(SDL_INIT_VIDEO);
    window.emplace("loop", 320, 200);
    // Nothing due: only the answer can move this table on.
    engine.create("table")->start_sequence(engine::make_sequence([this]() -> engine::Sequence {
      std::atomic<bool>* answer = &answered;
      co_await engine::wait_until([answer] { return answer->load(); });
      seen_at = Clock::now();
      engine::Application::quit();
    }));
  }
  void TearDown() override {
    if (other.joinable()) other.join();
    window.reset();
    sdl.reset();
  }
  // Seconds loop.run() took; a guard thread ends a loop that never wakes.
  double run_loop() {
    WindowedLoop loop(engine, *window, textures);
    const Clock::time_point from = Clock::now();
    std::atomic<bool> done{false};
    std::thread guard([&done] {
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!done) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        wake_loop();
      }
    });
    loop.run();
    done = true;
    guard.join();
    return std::chrono::duration<double>(Clock::now() - from).count();
  }
  bool sigterm_taken() {
    struct sigaction now {};
    return sigaction(SIGTERM, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
  }

  std::optional<SdlLibrary> sdl;
  std::optional<Window> window;
  NoTextures textures;
  engine::Engine engine;
  std::atomic<bool> answered{false};
  Clock::time_point seen_at;
  std::thread other;
};

TEST_F(LoopSleepTest, AWakeUpFromAnotherThreadRunsTheFrameThatSeesItsAnswer) {
  Clock::time_point woken;
  other = std::thread([this, &woken] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    woken = Clock::now();
    answered = true;
    wake_loop();
  });
  EXPECT_LT(run_loop(), 15);
  other.join();
  ASSERT_TRUE(answered);
  EXPECT_GE(seen_at, woken) << "the answer was seen";
  EXPECT_LT(std::chrono::duration<double>(seen_at - woken).count(), 1.0) << "in the frame the wake-up ran";
}

TEST_F(LoopSleepTest, ASigtermDuringTheSleepEndsTheLoopPromptly) {
  if (!sigterm_taken()) GTEST_SKIP() << "SDL does not take SIGTERM here";
  other = std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    pthread_kill(pthread_self(), SIGTERM);
  });
  const double took = run_loop();
  EXPECT_LT(took, 10) << "1.5 s asleep, then the signal (a loop that does not wake runs 20 s)";
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace zorvi::sdl
