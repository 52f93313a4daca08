// Random, Event, Log and the headless driver's stepping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;

// The upper bound is left out, so -2 to 3 gives the five values -2, -1, 0, 1 and 2. With 2000
// draws the chance of missing one is negligible.
TEST(RandomTest, RangeStaysInsideAndCoversTheHalfOpenInterval) {
  Random::seed(7);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[Random::Range(-2, 3)];
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 2);
  EXPECT_EQ(Random::Range(4, 4), 4) << "empty range gives min";
  EXPECT_EQ(Random::Range(4, 1), 4);
  EXPECT_EQ(Random::Range(0, 1), 0);
  // The width of this range, 2^32 - 1, does not fit in an int.
  int big = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(big, std::numeric_limits<int>::max());
}

TEST(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 52));
    return v;
  };
  // The generator's state is shared, so a sequence repeats only if the seed is set again right
  // before it.
  Random::seed(42);
  auto a = draw();
  Random::seed(42);
  EXPECT_EQ(draw(), a);
  Random::seed(43);
  EXPECT_NE(draw(), a);
  for (int i = 0; i < 100; ++i) {
    float f = Random::Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
}

// In the first raise b removes itself and adds late; c still runs, while late has to wait for the
// second raise. That leaves a, c and late.
TEST(EventTest, HandlersRunInSubscriptionOrderAndMayUnsubscribeDuringRaise) {
  Event<int> ev;
  std::vector<std::string> calls;
  Event<int>::Token second = 0;
  ev.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  second = ev.subscribe([&](int v) {
    calls.push_back("b" + std::to_string(v));
    ev.unsubscribe(second);
    ev.subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  ev.subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
  ev.raise(1);
  ev.raise(2);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "a2", "c2", "late2"));
  EXPECT_EQ(ev.subscriber_count(), 3u);
}

TEST(EventTest, UnsubscribingALaterHandlerDuringRaiseSkipsIt) {
  Event<> ev;
  std::vector<int> calls;
  Event<>::Token later = 0;
  ev.subscribe([&] {
    calls.push_back(1);
    ev.unsubscribe(later);
  });
  // The first handler captures later by reference, since the token exists only once this call
  // returns.
  later = ev.subscribe([&] { calls.push_back(2); });
  ev.raise();
  EXPECT_THAT(calls, ElementsAre(1));
}

TEST(EventTest, HandlerThatUnsubscribesItselfKeepsItsCapturesUntilItReturns) {
  Event<> ev;
  std::vector<std::string> calls;
  Event<>::Token self = 0;
  std::string long_text(64, 'x');  // too big to sit inside the function object
  // long_text is copied into the handler, so unsubscribe must not destroy the running function:
  // the push_back below still reads that copy.
  self = ev.subscribe([&, long_text] {
    ev.unsubscribe(self);
    ev.raise();  // nested raise: already unsubscribed, not called again
    calls.push_back(long_text);
  });
  ev.raise();
  ev.raise();
  EXPECT_THAT(calls, ElementsAre(long_text));
  EXPECT_EQ(ev.subscriber_count(), 0u);
}

TEST(LogTest, SwitchedOffWritesNothing) {
  std::vector<std::string> lines;
  Log::set_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  log("coins ", 10);
  Log::set_enabled(false);
  Log::error("hidden");
  Log::set_enabled(true);
  Log::warning("shown");
  // The sink refers to the local vector, so it must be detached before the test returns.
  Log::set_sink(nullptr);
  EXPECT_THAT(lines, ElementsAre("coins 10", "shown"));
}

// At 0.25 s a step, 1.0 s takes 4 frames, and 0.3 s, or 1.2 steps, takes 2.
TEST(HeadlessDriverTest, RunForRoundsUpToWholeStepsAndRunUntilStops) {
  Engine engine;
  HeadlessDriver driver(engine, 0.25);
  EXPECT_EQ(driver.run_for(1.0), 4u);
  EXPECT_EQ(driver.run_for(0.3), 2u);
  EXPECT_DOUBLE_EQ(engine.time().unscaled_time, 1.5);
  EXPECT_EQ(engine.time().frame_count, 6u);
  EXPECT_TRUE(driver.run_until([&] { return Time::frame_count() >= 10; }, 5));
  EXPECT_EQ(engine.time().frame_count, 10u);
  // The limit is in seconds: 1 s at 0.25 s a step gives up after 4 frames.
  EXPECT_FALSE(driver.run_until([] { return false; }, 1));
  EXPECT_EQ(engine.time().frame_count, 14u);
}

TEST(HeadlessDriverTest, ALongStepIsNotClampedButAFrontEndStallIs) {
  Engine engine;
  HeadlessDriver driver(engine, 1.0);
  driver.frame();
  EXPECT_DOUBLE_EQ(Time::delta_time(), 1.0);
  Engine live;
  // Engine::frame caps a 5 s stall at a third of a second.
  live.frame(5.0);
  EXPECT_DOUBLE_EQ(live.time().delta_time, 1.0 / 3.0);
}

}  // namespace
}  // namespace zorvi::engine
