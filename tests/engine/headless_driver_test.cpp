// Skipping idle frames: the same frames at the same times as the fixed step,
// and every frame run where anything needs it.
#include "engine/headless_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

// What a run saw: "<what>@<frame>:<time>" for each step of its sequences.
struct Seen {
  std::vector<std::string> lines;
  bool flag = false;
  void at(const std::string& what) {
    lines.push_back(what + "@" + std::to_string(Time::frame_count()) + ":" + std::to_string(Time::time()));
  }
};

// Counts its updates; idle while `busy` is false.
class Watcher : public Behaviour {
 public:
  bool busy = false;
  int updates = 0;

 protected:
  void update() override { ++updates; }
  bool idle() const override { return !busy; }
};

// A small table: waits of both clocks, a delayed call, a nested sequence,
// a frame-stepped tween and a condition.
void build(Engine& engine, Seen& log, Watcher*& watcher) {
  GameObject* table = engine.create("table");
  watcher = table->add_component<Watcher>();
  table->start_sequence(make_sequence([&log, &engine]() -> Sequence {
    co_await wait_seconds(0.5);
    log.at("half");
    engine.set_time_scale(0.5);
    co_await wait_seconds(1);  // two real seconds at half speed
    log.at("scaled");
    engine.set_time_scale(1);
    co_await wait_real_seconds(0.3);
    log.at("real");
    for (int i = 0; i < 3; ++i) {
      co_await end_of_frame();
      log.at("tween");
    }
    co_await wait_seconds(2);
    log.at("late");
  }));
  table->add_component<Watcher>()->invoke("call", 1.25, [&log] { log.at("invoke"); });
  // A plain pointer: a capture with a destructor in a co_await operand is
  // destroyed twice by GCC 12's coroutines.
  bool* flag = &log.flag;
  table->start_sequence(make_sequence([&log, flag]() -> Sequence {
    co_await wait_seconds(4);
    *flag = true;
    log.at("flag");
  }));
  table->start_sequence(make_sequence([&log, flag]() -> Sequence {
    co_await wait_seconds(3.5);
    co_await wait_until([flag] { return *flag; });
    log.at("until");
  }));
}

struct Outcome {
  std::vector<std::string> lines;
  std::uint64_t frames = 0;
  double time = 0;
  int updates = 0;
};

Outcome play(bool skip) {
  Engine engine;
  HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(skip);
  Seen log;
  Watcher* watcher = nullptr;
  build(engine, log, watcher);
  driver.frames(7);
  driver.run_for(1.5);
  EXPECT_TRUE(driver.run_until([&log] { return log.lines.size() >= 8; }, 20));
  driver.frames(30);
  return {log.lines, engine.time().frame_count, engine.time().time, watcher->updates};
}

TEST(HeadlessDriverSkipTest, SkippingIdleFramesKeepsEveryFrameAndTime) {
  const Outcome fixed = play(false);
  const Outcome skipping = play(true);
  ASSERT_EQ(fixed.lines.size(), 10u);
  EXPECT_EQ(skipping.lines, fixed.lines);
  EXPECT_EQ(skipping.frames, fixed.frames);
  EXPECT_EQ(skipping.time, fixed.time) << "the clocks add the same steps";
  EXPECT_LT(skipping.updates, fixed.updates) << "idle frames were passed over";
}

TEST(HeadlessDriverSkipTest, AnUpdatingBehaviourThatIsNotIdleGetsEveryFrame) {
  Engine engine;
  HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(true);
  GameObject* g = engine.create("g");
  auto* w = g->add_component<Watcher>();
  w->busy = true;
  g->start_sequence(make_sequence([]() -> Sequence { co_await wait_seconds(10); }));
  driver.frames(48);
  EXPECT_EQ(w->updates, 48);
  w->busy = false;
  driver.frames(48);
  EXPECT_LT(w->updates, 60);
  EXPECT_EQ(engine.time().frame_count, 96u);
}

TEST(HeadlessDriverSkipTest, QueuedInputAndRenderingKeepTheFixedStep) {
  Engine engine;
  HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(true);
  GameObject* g = engine.create("g");
  g->start_sequence(make_sequence([]() -> Sequence { co_await wait_seconds(10); }));
  int renders = 0;
  engine.set_render_callback([&renders](Engine&) { ++renders; });
  driver.frames(24);
  EXPECT_EQ(renders, 24);
  engine.set_render_callback(nullptr);
  EXPECT_EQ(engine.skip_idle_frames(driver.step(), 100), 100u);
  driver.press_back();
  EXPECT_EQ(engine.skip_idle_frames(driver.step(), 100), 0u) << "the back key is due next frame";
}

TEST(HeadlessDriverSkipTest, RunUntilStopsAtTheSameFrameAsTheFixedStep) {
  for (bool skip : {false, true}) {
    Engine engine;
    HeadlessDriver driver(engine);
    driver.set_skip_idle_frames(skip);
    bool done = false;
    engine.create("g")->start_sequence(make_sequence([&done]() -> Sequence {
      co_await wait_seconds(2.5);
      done = true;
    }));
    EXPECT_TRUE(driver.run_until([&done] { return done; }, 5));
    EXPECT_EQ(engine.time().frame_count, 60u) << "skip " << skip;
    EXPECT_FALSE(driver.run_until([] { return false; }, 1));
    EXPECT_EQ(engine.time().frame_count, 84u) << "skip " << skip << ": gives up after the same frames";
  }
}

}  // namespace
}  // namespace zorvi::engine

namespace zorvi::engine {
namespace {

// How long a sleeping loop may wait: until the next timed wait, for ever when
// only input or a condition can change anything, not at all while anything
// needs every frame.
TEST(SecondsUntilDueTest, FollowsTheWaitsThatAreRunning) {
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* g = engine.create("g");
  bool go = false;
  g->start_sequence(make_sequence([&go]() -> Sequence { co_await wait_until([&go] { return go; }); }));
  driver.frames(2);
  EXPECT_TRUE(std::isinf(engine.seconds_until_due())) << "a condition alone never wakes";
  g->start_sequence(make_sequence([]() -> Sequence { co_await wait_seconds(2); }));
  driver.frames(1);
  EXPECT_NEAR(engine.seconds_until_due(), 2 - driver.step(), 0.01);
  Time::set_time_scale(0.5);
  EXPECT_NEAR(engine.seconds_until_due(), 2 * (2 - driver.step()), 0.02) << "scaled time runs at half speed";
  Time::set_time_scale(0);
  EXPECT_TRUE(std::isinf(engine.seconds_until_due())) << "a paused table waits for input";
  Time::set_time_scale(1);
  g->start_sequence(make_sequence([]() -> Sequence {
    for (;;) co_await next_frame();
  }));
  driver.frames(1);
  EXPECT_EQ(engine.seconds_until_due(), 0) << "a frame wait needs every frame";
  auto* w = g->add_component<Watcher>();
  w->busy = true;
  EXPECT_EQ(engine.seconds_until_due(), 0);
}

}  // namespace
}  // namespace zorvi::engine

namespace zorvi::engine {
namespace {

// A tween in the form the table's moves take: each end-of-frame moment ends
// it once it has arrived, else steps it; only the last step is set.
double tweenStep(double t, double rate) { return t + Time::delta_time() * rate; }
std::uint64_t tweenPassive(double t, double rate) {
  if (!(Time::delta_time() * rate > 0)) return t >= 1.0 ? 0 : UINT64_MAX;
  std::uint64_t n = 0;
  for (; t < 1.0; ++n) t = tweenStep(t, rate);
  return n;
}
Sequence slide(GameObject* g, double seconds, int* endedAt) {
  const double rate = 1.0 / seconds;
  double t = 0;
  for (std::uint64_t moments = 1;; moments = co_await frame_steps(tweenPassive(t, rate))) {
    for (; moments > 0; --moments) {
      if (t >= 1.0) {
        *endedAt = static_cast<int>(Time::frame_count());
        co_return;
      }
      t = tweenStep(t, rate);
    }
    g->transform().set_local_position({static_cast<float>(100 * std::min(t, 1.0)), 0, 0});
  }
}

struct SlideRun {
  std::vector<std::string> seen;  // where the card was whenever a timed step looked
  int endedAt = 0;
  std::uint64_t frames = 0;
  int updates = 0;
};

// Two slides, one started mid-frame and one paused half-way, looked at by
// a sequence on half-second waits and by a delayed call.
SlideRun slideRun(bool skip) {
  Engine engine;
  HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(skip);
  SlideRun run;
  GameObject* table = engine.create("table");
  auto* watcher = table->add_component<Watcher>();
  GameObject* card = engine.create("card", table);
  GameObject* other = engine.create("other", table);
  auto look = [&run, card, other](const char* what) {
    run.seen.push_back(std::string(what) + "@" + std::to_string(Time::frame_count()) + " " +
                       std::to_string(card->transform().local_position().x) + " " +
                       std::to_string(other->transform().local_position().x));
  };
  table->start_sequence(make_sequence([card, &run]() -> Sequence { co_await slide(card, 2.3, &run.endedAt); }));
  table->start_sequence(make_sequence([look, &engine]() -> Sequence {
    for (int i = 0; i < 5; ++i) {
      co_await wait_seconds(0.5);
      look("half");
    }
    engine.set_time_scale(0);  // the other slide stands still, the card's too
    co_await wait_real_seconds(1);
    look("paused");
    engine.set_time_scale(1);
    co_await wait_seconds(0.7);
    look("after");
  }));
  int otherEnded = 0;
  table->start_sequence(make_sequence([other, &otherEnded]() -> Sequence {
    co_await wait_seconds(0.3);
    co_await slide(other, 3.1, &otherEnded);
  }));
  watcher->invoke("look", 1.9, [look] { look("invoke"); });
  driver.frames(150);
  run.frames = engine.time().frame_count;
  run.updates = watcher->updates;
  run.seen.push_back("other ended " + std::to_string(otherEnded));
  return run;
}

TEST(HeadlessDriverSkipTest, AFrameSteppedTweenShowsWhatEveryFrameShowedAndEndsInTheSameFrame) {
  const SlideRun fixed = slideRun(false);
  const SlideRun skipping = slideRun(true);
  ASSERT_GT(fixed.endedAt, 0);
  EXPECT_EQ(skipping.seen, fixed.seen);
  EXPECT_EQ(skipping.endedAt, fixed.endedAt) << "the moment that ends the tween runs in its own frame";
  EXPECT_EQ(skipping.frames, fixed.frames);
  EXPECT_LT(skipping.updates, fixed.updates / 3) << "the tween's frames were passed over";
}

// The step changes while a tween's moments are counted for the old one.
int endAfterAStepChange(bool skip, std::vector<float>& seen) {
  Engine engine;
  HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(skip);
  GameObject* card = engine.create("card");
  int endedAt = 0;
  card->start_sequence(slide(card, 1, &endedAt));
  driver.frame();
  driver.set_step(driver.step() * 2);
  for (int i = 0; i < 4; ++i) {
    driver.frames(20);
    seen.push_back(card->transform().local_position().x);
  }
  return endedAt;
}

TEST(HeadlessDriverSkipTest, ATweenCountedForAnotherStepEndsInTheSameFrame) {
  std::vector<float> fixedSeen, skippingSeen;
  const int fixed = endAfterAStepChange(false, fixedSeen);
  ASSERT_GT(fixed, 0);
  EXPECT_EQ(endAfterAStepChange(true, skippingSeen), fixed);
  EXPECT_EQ(skippingSeen, fixedSeen);
}

}  // namespace
}  // namespace zorvi::engine

namespace zorvi::engine {
namespace {

// A loop that slept through the frames: what fell due in the sleep runs once,
// in the frame it would have run in, and the clocks pass the slept time.
struct SleepCase {
  const char* name;
  std::vector<double> sleeps;  // seconds slept, one wake-up after each
  std::vector<std::string> seen;
  double unscaled;  // the real clock after the last wake-up, from the start of the wait
};

class SleepTest : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepTest, WhatFallsDueRunsOnceInItsFrame) {
  const SleepCase& c = GetParam();
  Engine engine;
  HeadlessDriver driver(engine);
  Seen log;
  GameObject* g = engine.create("g");
  auto* counter = g->add_component<Watcher>();
  driver.frames(1);
  g->start_sequence(make_sequence([&log]() -> Sequence {
    co_await wait_seconds(40);
    log.at("due");
  }));
  ASSERT_EQ(engine.time().frame_count, 1u);
  ASSERT_NEAR(engine.seconds_until_due(), 40, 1e-6);
  const double from = engine.time().unscaled_time;
  const int updates_before = counter->updates;
  for (double s : c.sleeps) driver.wake_after(s);
  EXPECT_EQ(log.lines, c.seen);
  EXPECT_NEAR(engine.time().unscaled_time - from, c.unscaled, 1e-6);
  EXPECT_LE(counter->updates - updates_before, static_cast<int>(c.sleeps.size()) + 1)
      << "only the frame after each wake-up (and the due one) ran";
}

// Frame 961 at 40 s after frame 1 is where a fixed step of 1/24 s runs the wait.
INSTANTIATE_TEST_SUITE_P(
    Sleeps, SleepTest,
    ::testing::Values(SleepCase{"ToTheDueTime", {40.0}, {"due@961:40.041667"}, 40.0},
                      SleepCase{"ToItAMillisecondLate", {40.001}, {"due@961:40.042667"}, 40.001},
                      SleepCase{"WokenEarlyThenToIt", {10.0, 30.0}, {"due@961:40.041667"}, 40.0},
                      SleepCase{"WokenEarlyOnly", {39.0}, {}, 39.0},
                      SleepCase{"OversleptPastIt", {60.0}, {"due@961:40.041667"}, 60.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SleepTest, ARepeatingCallOversleptRunsOnceForEachTimeItFellDue) {
  Engine engine;
  HeadlessDriver driver(engine);
  Seen log;
  driver.frames(1);
  engine.create("g")->add_component<Watcher>()->invoke("tick", 10, [&log] { log.at("tick"); }, 10);
  driver.wake_after(35);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"tick@241:10.041667", "tick@481:20.041667", "tick@721:30.041667"}));
  EXPECT_NEAR(engine.time().time, 35 + driver.step(), 1e-6);
}

TEST(SleepTest, AConditionIsLookedAtInTheFirstFrameAfterTheWakeUp) {
  Engine engine;
  HeadlessDriver driver(engine);
  Seen log;
  GameObject* g = engine.create("g");
  auto* counter = g->add_component<Watcher>();
  bool* flag = &log.flag;
  g->start_sequence(make_sequence([&log, flag]() -> Sequence {
    co_await wait_until([flag] { return *flag; });
    log.at("answer");
  }));
  driver.frames(1);
  ASSERT_TRUE(std::isinf(engine.seconds_until_due())) << "nothing due: no frame until something wakes the loop";
  const int updates = counter->updates;
  log.flag = true;  // another thread's answer, which wakes the loop
  driver.wake_after(3600);
  EXPECT_EQ(counter->updates, updates + 1) << "one frame ran";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].substr(0, log.lines[0].find(':')), "answer@" + std::to_string(1 + 3600 * 24));
  EXPECT_NEAR(engine.time().unscaled_time, driver.step() + 3600, 1e-6);
}

TEST(SleepTest, ABehaviourBusyOnlyAtTheWakeUpDoesNotHoldTheClocks) {
  Engine engine;
  HeadlessDriver driver(engine);
  Seen log;
  GameObject* g = engine.create("g");
  auto* w = g->add_component<Watcher>();
  driver.frames(1);
  g->start_sequence(make_sequence([&log]() -> Sequence {
    co_await wait_real_seconds(40);
    log.at("due");
  }));
  ASSERT_NEAR(engine.seconds_until_due(), 40, 1e-6);
  w->busy = true;  // as the services' host says when the wall clock reaches its moment
  const int updates = w->updates;
  driver.wake_after(40);
  EXPECT_EQ(log.lines, std::vector<std::string>{"due@961:40.041667"});
  EXPECT_EQ(w->updates, updates + 1) << "no frame ran in the sleep";
}

TEST(SleepTest, InputThatWokeTheLoopIsTakenAfterTheSleep) {
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* g = engine.create("g");
  g->start_sequence(make_sequence([]() -> Sequence { co_await wait_seconds(100); }));
  driver.frames(1);
  driver.press_back();
  driver.wake_after(20);
  EXPECT_EQ(engine.time().frame_count, 1u + 20 * 24) << "the sleep passed by the clocks alone";
  EXPECT_TRUE(engine.input().back_pressed(engine.time().frame_count)) << "taken in the frame after the sleep";
}

}  // namespace
}  // namespace zorvi::engine
