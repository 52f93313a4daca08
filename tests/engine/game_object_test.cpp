#include "engine/game_object.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/recorder.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;
using testing::Trace;

class GameObjectTest : public ::testing::Test {
 protected:
  Trace trace;  // outlives the engine, whose teardown still reports
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(GameObjectTest, LifecycleOfABehaviourAddedToAnActiveObject) {
  GameObject* go = engine.create("a");
  go->add_component<Recorder>(trace, "a", false);
  EXPECT_THAT(trace.lines, ElementsAre("a.awake", "a.on_enable"));
  driver.frame();
  driver.frame();
  go->set_active(false);
  go->set_active(true);
  destroy(go);
  EXPECT_THAT(trace.lines, ElementsAre("a.awake", "a.on_enable", "a.start", "a.on_disable",
                                       "a.on_enable"));
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("a.awake", "a.on_enable", "a.start", "a.on_disable",
                                       "a.on_enable", "a.on_disable", "a.on_destroy"));
}

TEST_F(GameObjectTest, StartRunsOnceBeforeTheFirstUpdateThenUpdateEachFrame) {
  GameObject* go = engine.create("a");
  go->add_component<Recorder>(trace, "a");
  trace.clear();
  driver.frames(2);
  EXPECT_THAT(trace.lines, ElementsAre("a.start", "a.update", "a.update"));
}

TEST_F(GameObjectTest, AllStartsOfAFrameRunBeforeItsUpdates) {
  engine.create("a")->add_component<Recorder>(trace, "a");
  engine.create("b")->add_component<Recorder>(trace, "b");
  trace.clear();
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("a.start", "b.start", "a.update", "b.update"));
}

// A panel shown in the middle of a frame is drawn as its start() leaves it:
// a caption that takes its text in start() (as a label takes its language)
// never shows its authored text. Drawn means both the render phase and the
// front-end's picture after the frame.
class Caption : public Behaviour {
 public:
  explicit Caption(Trace& t) : trace_(t) {}

 protected:
  void start() override {
    trace_.add("caption.start");
    if (auto* l = game_object()->get_component<Label>()) l->text = "translated";
  }
  void update() override { trace_.add("caption.update"); }

 private:
  Trace& trace_;
};

// Calls `fn` from its update(), once, when told to.
class Shower : public Behaviour {
 public:
  std::function<void()> fn;

 protected:
  void update() override {
    if (fn) std::exchange(fn, nullptr)();
  }
};

// Shows its target in its start().
class Opener : public Behaviour {
 public:
  GameObject* target = nullptr;

 protected:
  void start() override { target->set_active(true); }
};

struct ShownCase {
  const char* name;
  // Shows `panel` during frame 2 of the engine.
  void (*show)(GameObject* panel, GameObject* holder);
};
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class StartBeforeDrawn : public GameObjectTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(StartBeforeDrawn, ACaptionShownDuringAFrameIsDrawnAsItsStartLeavesIt) {
  GameObject* holder = engine.create("holder");
  GameObject* panel = engine.create("panel");
  auto* label = panel->add_component<Label>();
  label->text = "authored";
  panel->add_component<Caption>(trace);
  panel->set_active(false);
  std::vector<std::string> drawn;  // "<frame>: <text>" of each drawing that shows the panel
  auto look = [&] {
    if (panel->active_in_hierarchy()) drawn.push_back(std::to_string(engine.time().frame_count) + ": " + label->text);
  };
  engine.set_render_callback([&](Engine&) { look(); });
  driver.frame();
  GetParam().show(panel, holder);
  for (int i = 0; i < 3; ++i) {
    driver.frame();
    look();  // the window draws after each frame
  }
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().substr(0, 2), "2:") << "shown in frame 2";
  for (const std::string& d : drawn) EXPECT_TRUE(d.ends_with(": translated")) << d;
  // The order of the hooks is kept: start() once, update() from the next frame.
  EXPECT_THAT(trace.lines, ElementsAre("caption.start", "caption.update", "caption.update"));
}

INSTANTIATE_TEST_SUITE_P(
    WhereItIsShown, StartBeforeDrawn,
    ::testing::Values(
        ShownCase{"ByAnotherBehavioursUpdate",
                  [](GameObject* panel, GameObject* holder) {
                    holder->add_component<Shower>()->fn = [panel] { panel->set_active(true); };
                  }},
        ShownCase{"ByASequence",
                  [](GameObject* panel, GameObject* holder) {
                    holder->start_sequence(make_sequence([panel]() -> Sequence {
                      co_await next_frame();
                      panel->set_active(true);
                    }));
                  }},
        ShownCase{"AtTheEndOfTheFrame",
                  [](GameObject* panel, GameObject* holder) {
                    holder->start_sequence(make_sequence([panel]() -> Sequence {
                      co_await next_frame();
                      co_await end_of_frame();
                      panel->set_active(true);
                    }));
                  }},
        ShownCase{"ByADelayedCall",
                  [](GameObject* panel, GameObject* holder) {
                    holder->add_component<Shower>()->invoke("show", 0.01, [panel] { panel->set_active(true); });
                  }},
        ShownCase{"ByTheStartOfAnotherShownBehaviour",
                  [](GameObject* panel, GameObject* holder) {
                    // An outer panel shows; its own start() shows the caption.
                    GameObject* outer = create_object("outer", holder);
                    outer->set_active(false);
                    outer->add_component<Opener>()->target = panel;
                    holder->add_component<Shower>()->fn = [outer] { outer->set_active(true); };
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameObjectTest, ShownAgainDuringAFrameItDoesNotStartAgain) {
  GameObject* panel = engine.create("panel");
  auto* label = panel->add_component<Label>();
  panel->add_component<Caption>(trace);
  driver.frame();
  label->text = "changed since";
  panel->set_active(false);
  engine.create("holder")->add_component<Shower>()->fn = [panel] { panel->set_active(true); };
  driver.frames(2);
  EXPECT_EQ(label->text, "changed since");
  EXPECT_THAT(trace.lines, ElementsAre("caption.start", "caption.update", "caption.update"));
}

TEST_F(GameObjectTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  GameObject* parent = engine.create("p");
  parent->set_active(false);
  GameObject* child = engine.create("c", parent);
  child->add_component<Recorder>(trace, "c");
  driver.frame();
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_FALSE(child->active_in_hierarchy());
  parent->set_active(true);
  EXPECT_THAT(trace.lines, ElementsAre("c.awake", "c.on_enable"));
}

TEST_F(GameObjectTest, DisabledBehaviourIsAwokenButNotEnabledOrUpdated) {
  GameObject* go = engine.create("a");
  go->set_active(false);
  auto* r = go->add_component<Recorder>(trace, "a");
  r->set_enabled(false);
  go->set_active(true);
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("a.awake"));
  r->set_enabled(true);
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("a.awake", "a.on_enable", "a.start", "a.update"));
}

TEST_F(GameObjectTest, DestroyingATreeDisablesAllThenDestroysAllParentFirst) {
  GameObject* root = engine.create("r");
  root->add_component<Recorder>(trace, "r", false);
  GameObject* a = engine.create("a", root);
  a->add_component<Recorder>(trace, "a", false);
  GameObject* b = engine.create("b", root);
  b->add_component<Recorder>(trace, "b", false);
  engine.create("a1", a)->add_component<Recorder>(trace, "a1", false);
  driver.frame();
  trace.clear();
  destroy(root);
  EXPECT_TRUE(trace.lines.empty()) << "callbacks wait for the end of the frame";
  EXPECT_TRUE(root->is_destroyed());
  EXPECT_TRUE(a->is_destroyed());
  driver.frame();
  EXPECT_THAT(trace.lines,
              ElementsAre("r.on_disable", "a.on_disable", "b.on_disable", "a1.on_disable",
                          "r.on_destroy", "a.on_destroy", "b.on_destroy", "a1.on_destroy"));
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(GameObjectTest, DestroyedObjectStaysInItsParentUntilTheEndOfTheFrame) {
  GameObject* p = engine.create("p");
  GameObject* c = engine.create("c", p);
  destroy(c);
  EXPECT_EQ(p->child_count(), 1u);
  EXPECT_EQ(p->find_child("c"), nullptr);
  driver.frame();
  EXPECT_EQ(p->child_count(), 0u);
}

TEST_F(GameObjectTest, DestroyedObjectGetsNoMoreUpdates) {
  GameObject* go = engine.create("a");
  go->add_component<Recorder>(trace, "a");
  driver.frame();
  trace.clear();
  destroy(go);
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("a.on_disable", "a.on_destroy"));
}

TEST_F(GameObjectTest, ObjectMadeUnderADestroyedParentIsDestroyedWithIt) {
  GameObject* p = engine.create("p");
  destroy(p);
  GameObject* c = engine.create("c", p);
  c->add_component<Recorder>(trace, "c");
  EXPECT_TRUE(c->is_destroyed());
  driver.frame();
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(GameObjectTest, ObjectRefDiesAtTheDestroyCall) {
  GameObject* go = engine.create("a");
  auto* r = go->add_component<Recorder>(trace, "a");
  ObjectRef<GameObject> ref = go;
  ObjectRef<Recorder> cref = r;
  ASSERT_EQ(ref.get(), go);
  ASSERT_EQ(cref.get(), r);
  destroy(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  driver.frame();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(ObjectRef<GameObject>().get(), nullptr);
}

TEST_F(GameObjectTest, SiblingOrderOperations) {
  GameObject* p = engine.create("p");
  GameObject* a = engine.create("a", p);
  GameObject* b = engine.create("b", p);
  GameObject* c = engine.create("c", p);
  auto names = [&] {
    std::string s;
    for (auto& ch : p->children()) s += ch->name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  c->set_as_first_sibling();
  EXPECT_EQ(names(), "cab");
  c->set_as_last_sibling();
  EXPECT_EQ(names(), "abc");
  a->set_sibling_index(1);
  EXPECT_EQ(names(), "bac");
  b->set_sibling_index(99);
  EXPECT_EQ(names(), "acb");
  EXPECT_EQ(b->sibling_index(), 2u);
  EXPECT_EQ(p->child(0), a);
  EXPECT_EQ(p->child(7), nullptr);
  GameObject* title = engine.create("Title", b);
  EXPECT_EQ(p->find_child("b/Title"), title);
  EXPECT_EQ(p->find_child("b/Nope"), nullptr);
  EXPECT_EQ(p->find_child("b/"), nullptr);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = engine.create("off");
  off->set_active(false);
  GameObject* go = engine.create("go");
  go->add_component<Recorder>(trace, "go", false);
  trace.clear();
  go->set_parent(off);
  EXPECT_THAT(trace.lines, ElementsAre("go.on_disable"));
  EXPECT_EQ(off->child(0), go);
  EXPECT_TRUE(engine.roots().size() == 1);
  go->set_parent(nullptr);
  EXPECT_THAT(trace.lines, ElementsAre("go.on_disable", "go.on_enable"));
}

TEST_F(GameObjectTest, ReparentingUnderOwnDescendantIsRefused) {
  GameObject* a = engine.create("a");
  GameObject* b = engine.create("b", a);
  Log::set_enabled(false);
  a->set_parent(b);
  Log::set_enabled(true);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(GameObjectTest, GetComponentsFindsByTypeAndSkipsInactive) {
  GameObject* root = engine.create("r");
  GameObject* a = engine.create("a", root);
  GameObject* b = engine.create("b", root);
  auto* ra = a->add_component<Recorder>(trace, "a");
  auto* rb = b->add_component<Recorder>(trace, "b");
  EXPECT_EQ(root->get_component<Recorder>(), nullptr);
  EXPECT_EQ(root->get_component_in_children<Recorder>(), ra);
  a->set_active(false);
  EXPECT_EQ(root->get_component_in_children<Recorder>(), rb);
  EXPECT_THAT(root->get_components_in_children<Recorder>(true), ElementsAre(ra, rb));
  EXPECT_THAT(root->get_components_in_children<Recorder>(), ElementsAre(rb));
}

// Enables or disables another behaviour from its own update.
class Switcher : public Behaviour {
 public:
  Behaviour* target = nullptr;
  bool on = true;
  Trace* trace = nullptr;

 protected:
  void update() override {
    trace->add("switch");
    if (target) target->set_enabled(on);
    target = nullptr;
  }
};

TEST_F(GameObjectTest, UpdatesKeepTheOrderOfAddingThroughDisablingAndEnabling) {
  auto* a = engine.create("a")->add_component<Recorder>(trace, "a");
  auto* b = engine.create("b")->add_component<Recorder>(trace, "b");
  engine.create("c")->add_component<Recorder>(trace, "c");
  driver.frame();
  a->set_enabled(false);
  b->set_enabled(false);
  driver.frame();
  trace.clear();
  b->set_enabled(true);
  a->set_enabled(true);
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("b.on_enable", "a.on_enable", "a.update", "b.update", "c.update"));
}

TEST_F(GameObjectTest, ABehaviourEnabledDuringTheUpdatesUpdatesThisFrameOnlyIfItComesLater) {
  auto* early = engine.create("early")->add_component<Recorder>(trace, "early");
  auto* sw = engine.create("switch")->add_component<Switcher>();
  auto* late = engine.create("late")->add_component<Recorder>(trace, "late");
  sw->trace = &trace;
  driver.frame();
  early->set_enabled(false);
  late->set_enabled(false);
  driver.frame();
  trace.clear();
  sw->target = late;
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("switch", "late.on_enable", "late.update"));
  trace.clear();
  sw->target = early;
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("switch", "early.on_enable", "late.update"));
  trace.clear();
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("early.update", "switch", "late.update"));
}

class Base : public Behaviour {};
class Derived : public Base {};
class Other : public Component {};

TEST_F(GameObjectTest, GetComponentAnswersAsDynamicCastForExactAndBaseTypes) {
  GameObject* go = engine.create("g");
  auto* other = go->add_component<Other>();
  auto* derived = go->add_component<Derived>();
  for (int round = 0; round < 2; ++round) {  // the second round is answered from the kept answers
    EXPECT_EQ(go->get_component<Other>(), other);
    EXPECT_EQ(go->get_component<Derived>(), derived);
    EXPECT_EQ(go->get_component<Base>(), derived);
    EXPECT_EQ(go->get_component<Behaviour>(), derived);
    EXPECT_EQ(go->get_component<Component>(), other);
    EXPECT_EQ(go->get_component<Recorder>(), nullptr);
  }
  destroy(derived);
  EXPECT_EQ(go->get_component<Base>(), nullptr) << "a destroyed component is not found";
}

TEST_F(GameObjectTest, ChildrenVersionMovesWithEveryChangeOfTheChildren) {
  GameObject* hand = engine.create("hand");
  GameObject* other = engine.create("other");
  std::uint64_t seen = hand->children_version();
  auto changed = [&] {
    const bool moved = hand->children_version() != seen;
    seen = hand->children_version();
    return moved;
  };
  GameObject* a = engine.create("a", hand);
  EXPECT_TRUE(changed()) << "added";
  GameObject* b = engine.create("b", hand);
  EXPECT_TRUE(changed());
  b->set_as_first_sibling();
  EXPECT_TRUE(changed()) << "reordered";
  b->set_as_first_sibling();
  EXPECT_FALSE(changed()) << "already first";
  b->transform().set_local_position({1, 2, 0});
  EXPECT_FALSE(changed()) << "a move is no change of the children";
  b->set_parent(other);
  EXPECT_TRUE(changed()) << "left";
  destroy(a);
  EXPECT_TRUE(changed()) << "destroyed";
  driver.frame();
  EXPECT_TRUE(changed()) << "removed at the end of the frame";
  EXPECT_EQ(hand->child_count(), 0u);
}

// Moved from anywhere among its siblings: the others keep their order, it
// goes last under the new parent, and its local values stay unless the
// world values are to be kept.
TEST_F(GameObjectTest, ReparentingTakesTheObjectFromWhereverItLies) {
  GameObject* from = engine.create("from");
  from->transform().set_local_position({100, 0, 0});
  GameObject* to = engine.create("to");
  to->transform().set_local_position({0, 50, 0});
  engine.create("x", to);
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c", "d"}) kids.push_back(engine.create(n, from));
  for (GameObject* k : kids) k->transform().set_local_position({1, 2, 0});

  kids[1]->set_parent(to, false);  // from the middle, local values kept
  ASSERT_EQ(from->child_count(), 3u);
  EXPECT_EQ(from->child(0), kids[0]);
  EXPECT_EQ(from->child(1), kids[2]);
  EXPECT_EQ(from->child(2), kids[3]);
  EXPECT_EQ(to->child(1), kids[1]);
  EXPECT_EQ(kids[1]->transform().local_position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(kids[1]->transform().position(), (Vec3{1, 52, 0}));

  kids[0]->set_parent(to);  // from the front, its place on the canvas kept
  EXPECT_EQ(from->child(0), kids[2]);
  EXPECT_EQ(to->child(2), kids[0]);
  EXPECT_EQ(kids[0]->transform().position(), (Vec3{101, 2, 0}));
  EXPECT_EQ(kids[0]->transform().local_position(), (Vec3{101, -48, 0}));
}

// The lists of children and components come from the runtime's pool while
// small and from the heap once past its largest block: a list that grows
// across that line, shrinks and is made again must keep its order and its
// objects, and blocks handed back must not come out twice.
TEST_F(GameObjectTest, ListsGrowingPastThePoolsLargestBlockKeepTheirOrder) {
  GameObject* table = engine.create("table");
  std::vector<ObjectRef<GameObject>> kept;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) {
      GameObject* card = engine.create(std::to_string(i), table);
      card->add_component<Recorder>(trace, "c", false);
      if (i % 3 != 0) kept.emplace_back(card);
    }
    for (std::size_t i = 0; i < table->child_count(); ++i)
      if (std::stoi(table->child(i)->name()) % 3 == 0) destroy(table->child(i));
    driver.frame();
    ASSERT_EQ(table->child_count(), 200u) << "round " << round;
    int last = -1;
    for (std::size_t i = 0; i < table->child_count(); ++i) {
      GameObject* c = table->child(i);
      const int n = std::stoi(c->name());
      EXPECT_GT(n, last) << "round " << round << ", child " << i;
      EXPECT_NE(n % 3, 0);
      EXPECT_EQ(c->components().size(), 1u);
      EXPECT_EQ(c->parent(), table);
      last = n;
    }
    for (auto& ref : kept) EXPECT_TRUE(ref);
    for (std::size_t i = 0; i < table->child_count(); ++i) destroy(table->child(i));
    driver.frame();
    EXPECT_EQ(table->child_count(), 0u);
    for (auto& ref : kept) EXPECT_FALSE(ref);
    kept.clear();
  }
}

TEST_F(GameObjectTest, TemplatesBuildUnderTheGivenParent) {
  Template card = [](GameObject* parent) {
    GameObject* go = create_object("card", parent);
    go->transform().set_size({10, 14});
    return go;
  };
  GameObject* hand = engine.create("hand");
  GameObject* c1 = instantiate(card, hand);
  GameObject* c2 = instantiate(card, hand);
  EXPECT_NE(c1, c2);
  EXPECT_EQ(hand->child_count(), 2u);
  EXPECT_EQ(c2->transform().size(), Vec2(10, 14));
}

TEST_F(GameObjectTest, EngineTeardownCallsOnDestroy) {
  Trace t;
  {
    Engine e;
    e.create("x")->add_component<Recorder>(t, "x", false);
  }
  EXPECT_THAT(t.lines, ElementsAre("x.awake", "x.on_enable", "x.on_disable", "x.on_destroy"));
}


// A behaviour that sleeps after each update and says it is never idle: it
// updates only in the frames it is woken for, and a frame it sleeps through
// can be passed over.
class Sleeper : public Behaviour {
 public:
  std::vector<std::uint64_t> frames;  // the frames it updated in

 protected:
  void update() override {
    frames.push_back(engine().time().frame_count);
    sleep();
  }
  bool idle() const override { return false; }
};

// Wakes its target in its own update, in the frames asked for.
class WakerInUpdate : public Behaviour {
 public:
  Behaviour* target = nullptr;
  std::uint64_t at = 0;

 protected:
  void update() override {
    if (engine().time().frame_count == at) target->wake();
  }
  bool idle() const override { return true; }
};

struct WakeCase {
  const char* name;
  bool wakerFirst;                 // the waker updates before the sleeper
  std::vector<std::uint64_t> frames;  // the sleeper's updates
};

class WakeInUpdate : public GameObjectTest, public ::testing::WithParamInterface<WakeCase> {};

// As a behaviour that looked in every frame: after the one that changes what
// it follows, in that frame; before it, in the next.
TEST_P(WakeInUpdate, ComesBackWhereItWouldHaveLooked) {
  GameObject* go = engine.create("a");
  WakerInUpdate* waker = nullptr;
  if (GetParam().wakerFirst) waker = go->add_component<WakerInUpdate>();
  auto* sleeper = go->add_component<Sleeper>();
  if (!GetParam().wakerFirst) waker = go->add_component<WakerInUpdate>();
  waker->target = sleeper;
  waker->at = 4;
  driver.frames(6);
  EXPECT_EQ(sleeper->frames, GetParam().frames);
  EXPECT_TRUE(sleeper->asleep());
}

INSTANTIATE_TEST_SUITE_P(Order, WakeInUpdate,
                         ::testing::Values(WakeCase{"WakerBefore", true, {1, 4}}, WakeCase{"WakerAfter", false, {1, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameObjectTest, ASleepingBehaviourLetsIdleFramesPassAndWakesForWhatItFollows) {
  driver.set_skip_idle_frames(true);
  GameObject* hand = engine.create("hand");
  auto* sleeper = hand->add_component<Sleeper>();
  hand->wake_on_change(sleeper);
  GameObject* added = nullptr;
  hand->start_sequence(make_sequence([&]() -> Sequence {
    co_await wait_seconds(1);  // frame 24 at 1/24 s
    added = engine.create("card", hand);
  }));
  driver.run_for(2);
  ASSERT_NE(added, nullptr);
  // Asleep from frame 1: the frames up to the sequence's passed over; the
  // card came in frame 24's sequences, the sleeper looked in frame 25.
  EXPECT_EQ(sleeper->frames, (std::vector<std::uint64_t>{1, 25}));
  EXPECT_EQ(engine.time().frame_count, 48u);
  added->set_active(false);  // a child's own activity is not the hand's
  driver.frame();
  hand->set_active(false);
  hand->set_active(true);  // enabled again: it looks for itself
  driver.frame();
  EXPECT_EQ(sleeper->frames, (std::vector<std::uint64_t>{1, 25, 50}));
  destroy(added);  // a child destroyed changes the children
  driver.frame();
  EXPECT_EQ(sleeper->frames, (std::vector<std::uint64_t>{1, 25, 50, 51}));
}

TEST_F(GameObjectTest, AFollowedObjectWakesOnItsActivityInTheHierarchy) {
  GameObject* seat = engine.create("seat");
  GameObject* marker = engine.create("marker", seat);
  auto* sleeper = engine.create("glow")->add_component<Sleeper>();
  marker->wake_on_change(sleeper);
  driver.frame();
  seat->set_active(false);  // the marker with it
  driver.frames(2);
  marker->set_active(false);  // already inactive in the hierarchy: nothing changes
  seat->set_active(true);
  driver.frames(2);
  EXPECT_EQ(sleeper->frames, (std::vector<std::uint64_t>{1, 2}));
  destroy(sleeper->game_object());
  driver.frame();
  marker->set_active(true);  // a destroyed follower is passed over
  driver.frame();
}

}  // namespace
}  // namespace zorvi::engine
