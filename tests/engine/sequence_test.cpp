/*
 * Pins down when coroutine sequences start, wait, resume and end. A Sequence does nothing until an
 * object's start_sequence takes it over; it then runs to its first wait, and later steps come from
 * the driver's frames. Tests read the outcome from the trace, from frame numbers, or from guards
 * whose destructors tell when a coroutine frame is freed. A sequence belongs to its object, so
 * destroying or deactivating that object ends it together with the sequences nested in it.
 */
#include "engine/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/recorder.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;
using testing::Trace;

// 1/24 s steps: frame k (1-based) is at time k/24.
class SequenceTest : public ::testing::Test {
 protected:
  Trace trace;  // outlives the engine, whose teardown still reports
  Engine engine;
  HeadlessDriver driver{engine};
  // Initialisers run in the order of declaration, so this has to stay below the engine it calls.
  GameObject* owner = engine.create("owner");

  // Frame number at which the sequence's wait ended.
  std::uint64_t resumed_at = 0;
};

// Takes the name and the wait by value, so both are kept in the coroutine frame across suspension.
// The trace is only referenced and must outlive the sequence.
Sequence mark_after(Trace& t, std::string name, Sequence wait) {
  co_await std::move(wait);
  t.add(name);
}

TEST_F(SequenceTest, IsLazyAndStartRunsTheFirstStepAtOnce) {
  bool ran = false;
  auto body = [](bool& ran) -> Sequence {
    ran = true;
    co_await next_frame();
  };
  Sequence s = body(ran);
  EXPECT_FALSE(ran);
  SequenceHandle h = owner->start_sequence(std::move(s));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(h.running());
  // The single next_frame wait ends here and the body returns, which also removes the sequence
  // from its owner's count.
  driver.frame();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(owner->sequence_count(), 0u);
}

TEST_F(SequenceTest, DroppedUnstartedSequenceNeverRuns) {
  bool ran = false;
  auto body = [](bool& ran) -> Sequence {
    ran = true;
    co_return;
  };
  { Sequence s = body(ran); }
  driver.frames(3);
  EXPECT_FALSE(ran);
}

struct WaitCase {
  const char* name;
  // A factory rather than a Sequence: the test parameter is const, while a Sequence is moved from
  // when it is started or awaited.
  std::function<Sequence()> wait;
  double time_scale;
  std::uint64_t expected_frame;  // 0: still waiting after 100 frames
};

class WaitTimingTest : public ::testing::TestWithParam<WaitCase> {};

// Writes the frame on which the wait ended. If it never ends, the target keeps its initial 0,
// which the cases use to mean "still waiting".
Sequence record_frame(std::function<Sequence()> make, std::uint64_t* out) {
  co_await make();
  *out = Time::frame_count();
}

Sequence waits_scaled(double s) { co_await wait_seconds(s); }
Sequence waits_real(double s) { co_await wait_real_seconds(s); }
// The loop is itself a nested sequence, so its end resumes record_frame in the same frame, without
// adding one.
Sequence waits_frames(int n) {
  for (int i = 0; i < n; ++i) co_await next_frame();
}

TEST_P(WaitTimingTest, ResumesOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Engine engine;
  HeadlessDriver driver(engine);
  engine.set_time_scale(c.time_scale);
  GameObject* go = engine.create("go");
  std::uint64_t at = 0;
  // Without this frame the expected numbers would all be one lower, and waits would only be tested
  // from time zero.
  driver.frame();  // start from inside a running game: frame 1 has passed
  go->start_sequence(record_frame(c.wait, &at));
  driver.frames(100);
  EXPECT_EQ(at, c.expected_frame);
}

// Scaled time moves by scale/24 per frame. At double speed 0.5 s takes 6 frames, ending on frame 1
// + 6 = 7; at half speed it takes 24, ending on 25. Real waits ignore the scale and need 12
// frames, ending on 13, and next_frame counts frames whatever the scale.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTimingTest,
    ::testing::Values(
        // Started after frame 1 (time 1/24); 0.5 s is 12 steps later.
        WaitCase{"HalfSecondScaled", [] { return waits_scaled(0.5); }, 1.0, 13},
        WaitCase{"OneStepScaled", [] { return waits_scaled(1.0 / 24); }, 1.0, 2},
        WaitCase{"ZeroSecondsIsOneFrame", [] { return waits_scaled(0); }, 1.0, 2},
        WaitCase{"HalfSecondAtDoubleSpeed", [] { return waits_scaled(0.5); }, 2.0, 7},
        WaitCase{"HalfSecondAtHalfSpeed", [] { return waits_scaled(0.5); }, 0.5, 25},
        WaitCase{"ScaleZeroNeverResumes", [] { return waits_scaled(0.5); }, 0.0, 0},
        WaitCase{"RealIgnoresScaleZero", [] { return waits_real(0.5); }, 0.0, 13},
        WaitCase{"RealIgnoresDoubleSpeed", [] { return waits_real(0.5); }, 2.0, 13},
        WaitCase{"ThreeNextFrames", [] { return waits_frames(3); }, 1.0, 4},
        WaitCase{"NextFrameUnderScaleZero", [] { return waits_frames(1); }, 0.0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, ScaledWaitResumesOnceTheScaleIsRestored) {
  std::uint64_t at = 0;
  engine.set_time_scale(0);
  owner->start_sequence(record_frame([] { return waits_scaled(0.25); }, &at));
  driver.frames(50);
  EXPECT_EQ(at, 0u);
  engine.set_time_scale(1);
  // Five steps make 5/24 s, just short of the 0.25 s wait; the time spent at scale zero has added
  // nothing to it.
  driver.frames(5);
  EXPECT_EQ(at, 0u);
  driver.frames(5);
  EXPECT_EQ(at, 56u);  // 6 steps of 1/24 after frame 50
}

TEST_F(SequenceTest, NestedSequenceRunsAtOnceAndTheParentResumesWhenItEnds) {
  auto child = [](Trace& t) -> Sequence {
    t.add("child first step");
    co_await next_frame();
    t.add("child second step");
  };
  // The captured child is stored in the lambda object, not in the coroutine frame, so the lambda
  // has to stay alive as long as the sequence uses it. Here it is a local of the test.
  auto parent = [child](Trace& t) -> Sequence {
    t.add("parent before");
    co_await child(t);
    t.add("parent after");
  };
  owner->start_sequence(parent(trace));
  EXPECT_THAT(trace.lines, ElementsAre("parent before", "child first step"));
  driver.frame();
  EXPECT_THAT(trace.lines,
              ElementsAre("parent before", "child first step", "child second step", "parent after"));
}

TEST_F(SequenceTest, NestedSequenceThatEndsAtOnceDoesNotCostAFrame) {
  auto child = []() -> Sequence { co_return; };
  auto parent = [child](Trace& t) -> Sequence {
    co_await child();
    co_await child();
    t.add("done");
  };
  // No frame is run in this test: both children end at once, so the parent reaches its last line
  // inside start_sequence.
  owner->start_sequence(parent(trace));
  EXPECT_THAT(trace.lines, ElementsAre("done"));
}

TEST_F(SequenceTest, DueSequencesResumeInStartOrder) {
  // The names are out of alphabetical order and "d" sits on another object between "b" and "e", so
  // sorting by name or grouping by owner would fail the check.
  for (const char* n : {"c", "a", "b"}) owner->start_sequence(mark_after(trace, n, waits_frames(1)));
  GameObject* other = engine.create("other");
  other->start_sequence(mark_after(trace, "d", waits_frames(1)));
  owner->start_sequence(mark_after(trace, "e", waits_frames(1)));
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("c", "a", "b", "d", "e"));
}

// The inner sequence waits twice. If its second wait joined the back of the queue, the later
// sequence would overtake it on frame 2; the place belongs to the chain as a whole.
TEST_F(SequenceTest, ANestedSequenceKeepsItsParentsPlaceInTheOrder) {
  auto inner = [](Trace& t) -> Sequence {
    co_await next_frame();
    co_await next_frame();
    t.add("first-started");
  };
  auto outer = [inner](Trace& t) -> Sequence { co_await inner(t); };
  owner->start_sequence(outer(trace));
  owner->start_sequence(mark_after(trace, "second-started", waits_frames(2)));
  driver.frames(2);
  EXPECT_THAT(trace.lines, ElementsAre("first-started", "second-started"));
}

TEST_F(SequenceTest, FramePhasesRunInOrder) {
  struct Updater : Behaviour {
    Trace* t;
    explicit Updater(Trace* tr) : t(tr) {}
    void update() override { t->add("update"); }
  };
  driver.frame();
  owner->add_component<Updater>(&trace);
  engine.set_render_callback([this](Engine&) { trace.add("render"); });
  // Runs to next_frame when started, so its first line falls in the coming frame. After
  // end_of_frame the loop waits for the frame after that, so each line appears once.
  auto seq = [](Trace& t) -> Sequence {
    for (;;) {
      co_await next_frame();
      t.add("sequence");
      co_await end_of_frame();
      t.add("end of frame");
    }
  };
  struct Doomed : Behaviour {
    Trace* t;
    explicit Doomed(Trace* tr) : t(tr) {}
    void on_destroy() override { t->add("destroyed"); }
  };
  engine.create("doomed")->add_component<Doomed>(&trace);
  owner->start_sequence(seq(trace));
  // Called before the frame, yet on_destroy is the last line in the trace: removal comes after the
  // end-of-frame sequences.
  destroy(engine.find("doomed"));
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("update", "sequence", "render", "end of frame", "destroyed"));
}

TEST_F(SequenceTest, EndOfFrameAwaitedAfterThatPhaseWaitsForTheNextFrame) {
  auto seq = [](Trace& t) -> Sequence {
    co_await end_of_frame();
    t.add("eof " + std::to_string(Time::frame_count()));
    // Awaited while the end-of-frame phase of frame 1 is running. It must not be met by that same
    // phase, or both lines would read 1.
    co_await end_of_frame();
    t.add("eof " + std::to_string(Time::frame_count()));
  };
  owner->start_sequence(seq(trace));
  driver.frames(3);
  EXPECT_THAT(trace.lines, ElementsAre("eof 1", "eof 2"));
}

TEST_F(SequenceTest, WaitUntilGoesOnAtOnceWhenTrueAndIsCheckedEachLaterFrame) {
  int counter = 0;
  auto seq = [](Trace& t, int& c) -> Sequence {
    co_await wait_until([] { return true; });
    t.add("at once");
    // Checked at once with the counter at 0, then in each frame. The counter is raised before the
    // frame runs, so the third frame sees 3 and the last two add nothing.
    co_await wait_until([&c] { return c >= 3; });
    t.add("counter " + std::to_string(c));
  };
  owner->start_sequence(seq(trace, counter));
  EXPECT_THAT(trace.lines, ElementsAre("at once"));
  for (int i = 0; i < 5; ++i) {
    ++counter;
    driver.frame();
  }
  EXPECT_THAT(trace.lines, ElementsAre("at once", "counter 3"));
}

// A local whose destructor records that the coroutine frame was destroyed.
struct FrameGuard {
  Trace* t;
  std::string name;
  // Freeing a suspended coroutine destroys its locals, so this runs even if the body never gets to
  // its end.
  ~FrameGuard() { t->add(name + " freed"); }
};

// Never returns, so the guard's line can only come from the frame being destroyed from outside.
Sequence guarded_forever(Trace& t, std::string name) {
  FrameGuard g{&t, name};
  for (;;) co_await next_frame();
}

Sequence parent_of_guarded(Trace& t) {
  FrameGuard g{&t, "parent"};
  co_await guarded_forever(t, "child");
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequencesAtOnceChildFirst) {
  owner->start_sequence(parent_of_guarded(trace));
  driver.frame();
  // The check follows with no frame between: the sequences end inside destroy, and the innermost
  // is freed before the one awaiting it.
  destroy(owner);
  EXPECT_THAT(trace.lines, ElementsAre("child freed", "parent freed"));
  EXPECT_EQ(engine.running_sequence_count(), 0u);
  driver.frame();
}

TEST_F(SequenceTest, DestroyingAParentEndsTheSequencesOfItsDescendants) {
  GameObject* child = engine.create("child", owner);
  child->start_sequence(guarded_forever(trace, "on child"));
  destroy(owner);
  EXPECT_THAT(trace.lines, ElementsAre("on child freed"));
}

TEST_F(SequenceTest, DeactivatingEndsSequencesAndReactivatingDoesNotRestartThem) {
  GameObject* child = engine.create("child", owner);
  child->start_sequence(guarded_forever(trace, "s"));
  // The sequence runs on the child; deactivating its parent is enough to end it.
  owner->set_active(false);
  EXPECT_THAT(trace.lines, ElementsAre("s freed"));
  EXPECT_EQ(child->sequence_count(), 0u);
  owner->set_active(true);
  driver.frames(2);
  EXPECT_EQ(engine.running_sequence_count(), 0u);
  Log::set_enabled(false);
  owner->set_active(false);
  // The owner is inactive, so the handle comes back not running. The body is never entered and its
  // guard never built, so "refused freed" does not appear either.
  EXPECT_FALSE(owner->start_sequence(guarded_forever(trace, "refused")).running());
  Log::set_enabled(true);
  EXPECT_THAT(trace.lines, ElementsAre("s freed")) << "a refused sequence never starts";
}

TEST_F(SequenceTest, DestroyingItsOwnObjectFromInsideEndsAtTheNextWait) {
  auto seq = [](GameObject* self, Trace& t) -> Sequence {
    FrameGuard g{&t, "self"};
    co_await next_frame();
    // A coroutine cannot be freed while it is executing, so the destroy only marks it to end. It
    // runs on to its next co_await and is freed there.
    destroy(self);
    t.add("runs on to the next wait");
    co_await next_frame();
    t.add("never");
  };
  owner->start_sequence(seq(owner, trace));
  driver.frames(3);
  EXPECT_THAT(trace.lines, ElementsAre("runs on to the next wait", "self freed"));
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(SequenceTest, DeactivatingFromInsideANestedSequenceEndsTheWholeChain) {
  auto inner = [](GameObject* self, Trace& t) -> Sequence {
    FrameGuard g{&t, "inner"};
    // Happens in the first step, still inside start_sequence. The chain is freed at the next wait,
    // inner before outer, by the time that call returns.
    self->set_active(false);
    co_await next_frame();
    t.add("never");
  };
  auto outer = [inner](GameObject* self, Trace& t) -> Sequence {
    FrameGuard g{&t, "outer"};
    co_await inner(self, t);
    t.add("never");
  };
  owner->start_sequence(outer(owner, trace));
  EXPECT_THAT(trace.lines, ElementsAre("inner freed", "outer freed"));
  driver.frame();
}

TEST_F(SequenceTest, ASequenceMayDestroyAnotherObjectWhoseSequenceIsDueLaterInTheFrame) {
  GameObject* victim = engine.create("victim");
  auto killer = [](GameObject* v) -> Sequence {
    co_await next_frame();
    destroy(v);
  };
  owner->start_sequence(killer(victim));
  // Due in the same frame as the killer but started after it, so it is ended before its turn. The
  // second frame shows that it does not resume later either.
  victim->start_sequence(mark_after(trace, "victim ran", waits_frames(1)));
  driver.frames(2);
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(SequenceTest, StoppingByHandleFreesTheFrame) {
  SequenceHandle h = owner->start_sequence(guarded_forever(trace, "s"));
  // Frees the coroutine within the call, with no frame needed.
  h.stop();
  EXPECT_FALSE(h.running());
  EXPECT_THAT(trace.lines, ElementsAre("s freed"));
  h.stop();  // a second stop is harmless
  // A later sequence reusing the record does not make the old handle live.
  SequenceHandle h2 = owner->start_sequence(guarded_forever(trace, "t"));
  driver.frame();
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(h2.running());
}

TEST_F(SequenceTest, AnExceptionEndsTheChainWithoutResumingTheParent) {
  auto thrower = []() -> Sequence {
    co_await next_frame();
    // Leaves the inner sequence but does not come out of driver.frame(). The waiting parent is
    // freed rather than resumed, and a single log line carries the message.
    throw std::runtime_error("boom");
  };
  auto parent = [thrower](Trace& t) -> Sequence {
    FrameGuard g{&t, "parent"};
    co_await thrower();
    t.add("never");
  };
  std::vector<std::string> logged;
  Log::set_sink([&](LogLevel, std::string_view l) { logged.emplace_back(l); });
  owner->start_sequence(parent(trace).named("deal"));
  driver.frame();
  // The sink is global and its lambda refers to the local vector, so it has to be removed before
  // the test returns.
  Log::set_sink(nullptr);
  EXPECT_THAT(trace.lines, ElementsAre("parent freed"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("boom"), std::string::npos);
}

TEST_F(SequenceTest, MakeSequenceKeepsTheCapturesOfATemporaryLambdaAlive) {
  std::vector<int> seen;
  {
    std::string label = "captured";
    // The lambda and label are gone when this block ends, before the first resume. make_sequence
    // keeps the lambda with its copy of label; seen is held by reference and lives outside the
    // block. "captured" has 8 letters, so the two steps add 8 and 9.
    owner->start_sequence(make_sequence(
        [label, &seen](int n) -> Sequence {
          for (int i = 0; i < n; ++i) {
            co_await next_frame();
            seen.push_back(static_cast<int>(label.size()) + i);
          }
        },
        2));
  }
  driver.frames(3);
  EXPECT_EQ(seen, (std::vector<int>{8, 9}));
}

TEST_F(SequenceTest, RunningSequenceNamesShowTheNestedStep) {
  auto inner = []() -> Sequence { co_await next_frame(); };
  auto outer = [inner]() -> Sequence { co_await inner().named("fly"); };
  owner->start_sequence(outer().named("deal"));
  owner->start_sequence(guarded_forever(trace, "g").named("idle"));
  // An entry is the owner's name, then the chain from the outermost sequence to the one now
  // waiting, listed in start order.
  EXPECT_THAT(engine.running_sequence_names(), ElementsAre("owner: deal > fly", "owner: idle"));
}

TEST_F(SequenceTest, SequenceStartedFromInsideASequenceRunsItsFirstStepAtOnce) {
  auto second = [](Trace& t) -> Sequence {
    t.add("second step 1");
    co_await next_frame();
    t.add("second step 2");
  };
  auto first = [second](GameObject* o, Trace& t) -> Sequence {
    co_await next_frame();
    // The second sequence runs to its first wait inside this call, before the first goes on. That
    // wait is for the following frame, not for the one being processed.
    o->start_sequence(second(t));
    t.add("first goes on");
  };
  owner->start_sequence(first(owner, trace));
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("second step 1", "first goes on"));
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("second step 1", "first goes on", "second step 2"));
}

}  // namespace
}  // namespace zorvi::engine
