// Scenes, tags, messages, delayed calls and shared instances.
#include "engine/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/recorder.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;
using testing::Trace;

// Registers two scenes whose builders write to the trace before they create their one recorded
// object. A load can then be read as a sequence of lines: teardown of the old scene, build, the
// new object's callbacks, and last the loaded notice.
class SceneTest : public ::testing::Test {
 protected:
  // Must come before the engine: the recorders hold a reference to it, and members are destroyed
  // in reverse order.
  Trace trace;
  Engine engine;
  HeadlessDriver driver{engine};

  void SetUp() override {
    engine.scenes().register_scene("MainMenu", [this](Engine& e) {
      trace.add("build MainMenu");
      // The false turns off the per-frame update lines, so that the exact trace comparisons hold
      // however many frames run.
      e.create("menu")->add_component<Recorder>(trace, "menu", false);
    });
    engine.scenes().register_scene("Game", [this](Engine& e) {
      trace.add("build Game");
      e.create("table")->add_component<Recorder>(trace, "table", false);
    });
    engine.scenes().scene_loaded.subscribe([this](const std::string& n) { trace.add("loaded " + n); });
  }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  engine.scenes().load_scene("MainMenu");
  driver.frame();
  EXPECT_EQ(engine.scenes().active_scene_name(), "MainMenu");
  trace.clear();
  // Marks the end-of-frame phase in the trace. Its line comes before menu.on_disable, which proves
  // that the swap waits until the sequences of that phase have run.
  auto seq = [](Trace& t) -> Sequence {
    for (;;) {
      co_await end_of_frame();
      t.add("end of frame");
    }
  };
  engine.find("menu")->start_sequence(seq(trace));
  engine.scenes().load_scene("Game");
  // The request is only stored here; the old scene stays active until the frame ends.
  EXPECT_EQ(engine.scenes().active_scene_name(), "MainMenu");
  driver.frame();
  // The menu was built at the end of the previous frame, so its start falls in this one. In the
  // same way table.start is missing here and comes with the next frame.
  EXPECT_THAT(trace.lines, ElementsAre("menu.start", "end of frame", "menu.on_disable", "menu.on_destroy",
                                       "build Game", "table.awake", "table.on_enable",
                                       "loaded Game"));
  EXPECT_EQ(engine.find("menu"), nullptr);
  trace.clear();
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("table.start"));
}

TEST_F(SceneTest, DontDestroyOnLoadRootsSurviveWithTheirSequences) {
  GameObject* keeper = engine.create("SceneController");
  // Set on the root alone, the flag also keeps the child below it and the child's running
  // sequence.
  keeper->set_dont_destroy_on_load(true);
  GameObject* child = engine.create("child", keeper);
  int ticks = 0;
  auto seq = [](int& n) -> Sequence {
    for (;;) {
      co_await next_frame();
      ++n;
    }
  };
  child->start_sequence(seq(ticks));
  engine.scenes().load_scene("Game");
  driver.frames(3);
  EXPECT_FALSE(keeper->is_destroyed());
  // The scene is swapped at the end of the first of the three frames; a sequence ended by the swap
  // would have stopped at 1.
  EXPECT_EQ(ticks, 3);
  EXPECT_NE(engine.find("table"), nullptr);
}

// Told before the scene is torn down, with the name of the scene being
// left: an object moved to a kept root then lives on, the rest goes.
TEST_F(SceneTest, WhatIsMovedOutWhenTheSceneIsLeftLivesOn) {
  GameObject* keeper = engine.create("Kept");
  keeper->set_dont_destroy_on_load(true);
  engine.scenes().load_scene("MainMenu");
  driver.frame();
  GameObject* card = engine.create("card", engine.find("menu"));
  engine.create("other", engine.find("menu"));
  // Subscribed after MainMenu is in place, so only the change to Game is reported. The handler
  // runs before anything is torn down, so the card is no longer under "menu" when that tree is
  // destroyed.
  engine.scenes().scene_unloading.subscribe([&](const std::string& left) {
    trace.add("leaving " + left);
    card->set_parent(keeper, false);
  });
  trace.clear();
  engine.scenes().load_scene("Game");
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("menu.start", "leaving MainMenu", "menu.on_disable", "menu.on_destroy", "build Game",
                                       "table.awake", "table.on_enable", "loaded Game"));
  EXPECT_FALSE(card->is_destroyed());
  EXPECT_EQ(card->parent(), keeper);
  EXPECT_EQ(engine.find("other"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheLastRequestWins) {
  // The switch is static, not part of an engine, so it has to be turned on again right after the
  // refused call.
  Log::set_enabled(false);
  EXPECT_FALSE(engine.scenes().load_scene("Nowhere"));
  Log::set_enabled(true);
  engine.scenes().load_scene("MainMenu");
  // Replaces the pending request instead of queueing behind it: the MainMenu builder never runs.
  engine.scenes().load_scene("Game");
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("build Game", "table.awake", "table.on_enable", "loaded Game"));
}

TEST_F(SceneTest, FindWithTagSkipsInactiveAndDestroyed) {
  GameObject* a = engine.create("a");
  a->set_tag("Player");
  GameObject* b = engine.create("b", a);
  b->set_tag("Player");
  GameObject* c = engine.create("c");
  c->set_tag("Player");
  EXPECT_EQ(find_with_tag("Player"), a);
  EXPECT_THAT(find_objects_with_tag("Player"), ElementsAre(a, b, c));
  // This hides b as well, since a child of an inactive object is not active in the scene. With c
  // destroyed, nothing tagged is left to find, and no frame is needed for that.
  a->set_active(false);
  destroy(c);
  EXPECT_EQ(find_with_tag("Player"), nullptr);
  EXPECT_TRUE(find_objects_with_tag("Player").empty());
}

struct Listener : Behaviour {
  Trace* t;
  std::string name;
  Listener(Trace* tr, std::string n) : t(tr), name(std::move(n)) {
    // Registered in the constructor, so the handler exists whether or not the component is ever
    // enabled.
    on_message("UpdateCoins", [this] { t->add(name); });
  }
};

// The message goes down the whole tree and the result counts the handlers that ran. An object
// without a handler does not stop it, so a1 is reached through a. A disabled component still
// answers, while an inactive object is skipped: root, a1 and b make 3.
TEST_F(SceneTest, SendMessageReachesTheTreeAndSkipsThoseWithoutHandlers) {
  GameObject* root = engine.create("root");
  root->add_component<Listener>(&trace, "root");
  GameObject* a = engine.create("a", root);
  a->add_component<Recorder>(trace, "no handler");
  GameObject* a1 = engine.create("a1", a);
  auto* l = a1->add_component<Listener>(&trace, "a1");
  GameObject* off = engine.create("off", root);
  off->add_component<Listener>(&trace, "off");
  off->set_active(false);
  engine.create("b", root)->add_component<Listener>(&trace, "b");
  l->set_enabled(false);
  // Drops the awake and on_enable lines that the Recorder on a wrote when it was added.
  trace.clear();
  EXPECT_EQ(root->send_message("UpdateCoins"), 3u);
  EXPECT_THAT(trace.lines, ElementsAre("root", "a1", "b"));
  EXPECT_EQ(root->send_message("Nobody"), 0u);
}

TEST_F(SceneTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
  auto* b = engine.create("b")->add_component<Recorder>(trace, "b", false);
  trace.clear();
  // Queued before "early" but due after it. At 24 steps a second, 0.5 s is due on frame 12 and 1.0
  // s on frame 24, both within the 30 frames run below.
  b->invoke("late", 1.0, [&] { trace.add("late " + std::to_string(Time::frame_count())); });
  b->invoke("early", 0.5, [&] { trace.add("early " + std::to_string(Time::frame_count())); });
  b->invoke("cancelled", 0.25, [&] { trace.add("cancelled"); });
  EXPECT_TRUE(b->is_invoking("cancelled"));
  b->cancel_invoke("cancelled");
  EXPECT_FALSE(b->is_invoking("cancelled"));
  EXPECT_TRUE(b->is_invoking());
  driver.frames(30);
  EXPECT_THAT(trace.lines, ElementsAre("b.start", "early 12", "late 24"));
  EXPECT_FALSE(b->is_invoking());
}

TEST_F(SceneTest, DelayedCallsSurviveDeactivationButNotDestruction) {
  GameObject* go = engine.create("go");
  auto* b = go->add_component<Recorder>(trace, "b", false);
  trace.clear();
  // 0.1 s is 2.4 steps, so the call is due on the third frame, while the object is inactive.
  b->invoke("a", 0.1, [&] { trace.add("a"); });
  go->set_active(false);
  driver.frames(3);
  go->set_active(true);
  b->invoke("b", 0.1, [&] { trace.add("never"); });
  // Comes before any frame in which the component is active, so the trace has no b.start, and the
  // call just queued is dropped with the object.
  destroy(go);
  driver.frames(5);
  EXPECT_THAT(trace.lines, ElementsAre("b.on_disable", "a", "b.on_enable", "b.on_disable",
                                       "b.on_destroy"));
}

TEST_F(SceneTest, RepeatingDelayedCallRunsEveryIntervalUntilCancelled) {
  auto* b = engine.create("b")->add_component<Recorder>(trace, "b", false);
  int n = 0;
  b->invoke("tick", 0.5, [&] { ++n; }, 0.25);
  driver.run_for(1.0);  // 0.5, 0.75, 1.0
  EXPECT_EQ(n, 3);
  b->cancel_invoke("tick");
  // Without the cancel this second would add four more calls, at 1.25, 1.5, 1.75 and 2.0.
  driver.run_for(1.0);
  EXPECT_EQ(n, 3);
}

// Writes to the trace only if it becomes the shared instance. For a later copy claim_instance
// returns false and its object is destroyed, so awake must return before doing any work.
struct Controller : MakeSingleton<Controller> {
  Trace* t;
  explicit Controller(Trace* tr) : t(tr) {}
  void awake() override {
    if (!claim_instance()) return;
    t->add("claimed");
  }
};

TEST_F(SceneTest, MakeSingletonKeepsTheFirstAndDestroysTheObjectOfALaterCopy) {
  GameObject* first = engine.create("first");
  auto* c1 = first->add_component<Controller>(&trace);
  GameObject* second = engine.create("second");
  second->add_component<Controller>(&trace);
  EXPECT_EQ(Controller::instance, c1);
  EXPECT_TRUE(second->is_destroyed());
  EXPECT_THAT(trace.lines, ElementsAre("claimed"));
  // Once the holder is gone the instance is null again, and the third object can claim it.
  destroy(first);
  driver.frame();
  EXPECT_EQ(Controller::instance, nullptr);
  GameObject* third = engine.create("third");
  auto* c3 = third->add_component<Controller>(&trace);
  EXPECT_EQ(Controller::instance, c3);
}

TEST_F(SceneTest, SingletonInstanceIsClearedWhenTheEngineGoesAway) {
  {
    // The instance is static and shared between engines, so a pointer left behind by this one
    // would dangle into the checks and tests that follow.
    Engine other;
    other.create("c")->add_component<Controller>(&trace);
    EXPECT_NE(Controller::instance, nullptr);
  }
  EXPECT_EQ(Controller::instance, nullptr);
}

TEST_F(SceneTest, DestroyingAComponentRunsItsEndCallbacksAtTheEndOfTheFrame) {
  GameObject* go = engine.create("go");
  auto* r = go->add_component<Recorder>(trace, "r", false);
  trace.clear();
  // Lookup stops finding the component at once, but its callbacks wait for the end of the frame.
  // Its first start was still due in that frame and is skipped.
  destroy(r);
  EXPECT_EQ(go->get_component<Recorder>(), nullptr);
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("r.on_disable", "r.on_destroy")) << "no start once destroyed";
  EXPECT_TRUE(go->components().empty());
}

// The static calls only store values on the engine that is current; quit sets a flag for the host
// to read and ends nothing itself.
TEST(ApplicationTest, RequestsAreRecordedOnTheCurrentEngine) {
  Engine engine;
  Application::set_target_frame_rate(60);
  Application::set_sleep_timeout(SleepTimeout::NeverSleep);
  Application::set_multi_touch(false);
  Application::quit();
  EXPECT_EQ(engine.application().target_frame_rate, 60);
  EXPECT_EQ(engine.application().sleep_timeout, SleepTimeout::NeverSleep);
  EXPECT_FALSE(engine.application().multi_touch);
  EXPECT_TRUE(engine.application().quit_requested);
}

}  // namespace
}  // namespace zorvi::engine
