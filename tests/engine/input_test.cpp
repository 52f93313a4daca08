/*
 * Feeds clicks, taps, drags and key presses to a headless engine and checks which control gets
 * them, and in what order. The tests place controls, mostly through add_button, queue input while
 * no frame is running, then step the driver, since delivery happens inside a frame. Click handlers
 * and drag hooks write to one shared trace, so the order of its lines is the order of delivery.
 */
#include "engine/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/recorder.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;
using testing::Trace;

// A 100x100 button at a position; counts its clicks.
struct Clickable {
  GameObject* go;
  Button* button;
  int clicks = 0;
};

class InputTest : public ::testing::Test {
 protected:
  // Declared before the engine, so it is destroyed after it; callbacks held by the engine's
  // objects point here.
  Trace trace;
  Engine engine;
  HeadlessDriver driver{engine};

  Clickable* add_button(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    auto c = std::make_unique<Clickable>();
    c->go = engine.create(name, parent);
    c->go->transform().set_position(at);
    c->go->transform().set_size({100, 100});
    c->button = c->go->add_component<Button>();
    // The click handler keeps this raw pointer. It stays valid as buttons_ grows, because the
    // vector moves the unique_ptrs and not the Clickables they own.
    Clickable* raw = c.get();
    c->button->on_click.subscribe([this, raw, name] {
      ++raw->clicks;
      trace.add(name);
    });
    buttons_.push_back(std::move(c));
    return raw;
  }

 private:
  std::vector<std::unique_ptr<Clickable>> buttons_;
};

TEST_F(InputTest, TheLaterDrawnOfOverlappingButtonsTakesTheClick) {
  add_button("under", {0, 0, 0});
  add_button("over", {20, 0, 0});
  // "under" spans x -50 to 50 and "over" -30 to 70. So 30 lies in both and goes to the later one,
  // -45 lies only in "under", and (500, 500) hits neither.
  driver.click_at({30, 0});
  driver.frame();
  driver.click_at({-45, 0});
  driver.frame();
  driver.click_at({500, 500});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("over", "under"));
}

TEST_F(InputTest, DrawOrderIsDepthFirstInSiblingOrder) {
  GameObject* a = engine.create("a");
  GameObject* b = engine.create("b");
  add_button("a-child", {0, 0, 0}, a);
  add_button("b-child", {0, 0, 0}, b);
  driver.click_at({0, 0});
  driver.frame();
  // Moving the root moves its whole subtree: the order becomes b, b-child, a, a-child, which puts
  // a-child on top.
  a->set_as_last_sibling();
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("b-child", "a-child"));
}

TEST_F(InputTest, ACanvasSortOrderLiftsARootAboveLaterRoots) {
  GameObject* loading = engine.create("loading");  // made first, as a kept-alive root
  add_button("loading-button", {0, 0, 0}, loading);
  GameObject* scene = engine.create("scene");
  add_button("scene-button", {0, 0, 0}, scene);
  driver.click_at({0, 0});
  driver.frame();
  // The sort order counts for the canvas's descendants too, so the draw order is now scene,
  // scene-button, loading, loading-button, the four entries checked below.
  loading->add_component<Canvas>()->sort_order = 10;
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("scene-button", "loading-button"));
  std::vector<GameObject*> order;
  collect_draw_order(engine, order);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.front(), scene);
  EXPECT_EQ(order.back()->name(), "loading-button");
}

TEST_F(InputTest, APanelImageOverAButtonSwallowsTheClick) {
  add_button("under", {0, 0, 0});
  GameObject* panel = engine.create("panel");
  panel->transform().set_size({1000, 1000});
  // An Image is a raycast target by default, so it stops the click although it has no handler for
  // it.
  auto* img = panel->add_component<Image>();
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_TRUE(trace.lines.empty());
  img->raycast_target = false;
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("under"));
}

TEST_F(InputTest, NonInteractableTopButtonSwallowsButNonBlockingGroupLetsThrough) {
  add_button("under", {0, 0, 0});
  GameObject* overlay = engine.create("overlay");
  Clickable* over = add_button("over", {0, 0, 0}, overlay);
  over->button->interactable = false;
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_TRUE(trace.lines.empty());
  auto* group = overlay->add_component<CanvasGroup>();
  // A button that is not interactable still occludes what lies below. The group takes its whole
  // subtree out of the hit test, which is what lets the click through.
  group->blocks_raycasts = false;
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("under"));
  EXPECT_EQ(InputSystem::hit_test(engine, {0, 0}).object->name(), "under");
}

TEST_F(InputTest, InactiveAndDestroyedButtonsAreNotHit) {
  add_button("under", {0, 0, 0});
  Clickable* a = add_button("inactive", {0, 0, 0});
  a->go->set_active(false);
  Clickable* d = add_button("destroyed", {0, 0, 0});
  // No frame runs before the click, so a destroyed button must be out of reach at once, not only
  // after its removal at the end of a frame.
  destroy(d->go);
  driver.click_at({0, 0});
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("under"));
}

TEST_F(InputTest, ClickOnAControlIsDeliveredInTheInputPhaseOfTheNextFrame) {
  struct Updater : Behaviour {
    Trace* t;
    explicit Updater(Trace* tr) : t(tr) {}
    void update() override { t->add("update"); }
  };
  Clickable* b = add_button("button", {0, 0, 0});
  b->go->add_component<Updater>(&trace);
  driver.click(b->button);
  EXPECT_TRUE(trace.lines.empty());
  driver.frame();
  EXPECT_THAT(trace.lines, ElementsAre("button", "update"));
}

TEST_F(InputTest, DirectClickIgnoresOcclusionButNotInteractable) {
  Clickable* b = add_button("button", {0, 0, 0});
  GameObject* panel = engine.create("panel");
  panel->transform().set_size({1000, 1000});
  panel->add_component<Image>();
  driver.click(b->button);
  driver.frame();
  b->button->interactable = false;
  driver.click(b->button);
  driver.frame();
  destroy(b->go);
  driver.click(b->button);
  driver.frame();
  // A further frame would show a click delivered late. Of the three clicks only the first counts,
  // and it does so although the panel covers the button.
  driver.frame();
  EXPECT_EQ(b->clicks, 1);
}

TEST_F(InputTest, TapHitTestsAtTheCentreOfTheControl) {
  Clickable* b = add_button("button", {300, 200, 0});
  // With the pivot in the corner the button covers (300, 200) to (400, 300). The tap must land at
  // (350, 250), not at the transform's position.
  b->go->transform().set_pivot({0, 0});
  driver.tap(b->go);
  driver.frame();
  EXPECT_EQ(b->clicks, 1);
}

struct DragRecorder : PointerHandler {
  Trace* t;
  explicit DragRecorder(Trace* tr) : t(tr) {}
  void on_pointer_down(const PointerEvent&) override { t->add("down"); }
  void on_pointer_up(const PointerEvent&) override { t->add("up"); }
  void on_pointer_click(const PointerEvent&) override { t->add("click"); }
  void on_begin_drag(const PointerEvent&) override { t->add("begin"); }
  void on_drag(const PointerEvent& e) override {
    t->add("drag " + std::to_string(static_cast<int>(e.position.x)));
  }
  void on_end_drag(const PointerEvent&) override { t->add("end"); }
};

TEST_F(InputTest, DragGoesToThePressedHandlerAndIsNotAClick) {
  GameObject* card = engine.create("card");
  card->transform().set_size({50, 70});
  card->add_component<DragRecorder>(&trace);
  // Two steps give moves to x 100 and 200. Both lie outside the card, which ends at x 25, yet the
  // handler that took the press still gets them.
  driver.drag({0, 0}, {200, 0}, 2);
  EXPECT_THAT(trace.lines, ElementsAre("down", "begin", "drag 100", "drag 200", "up", "end"));
  trace.clear();
  driver.drag({0, 0}, {2, 0}, 1);  // under the threshold: a click
  EXPECT_THAT(trace.lines, ElementsAre("down", "up", "click"));
}

TEST_F(InputTest, SecondPointerIsIgnoredWithMultiTouchOff) {
  Clickable* b = add_button("button", {0, 0, 0});
  for (bool multi : {true, false}) {
    // The same press and release by pointer 1 clicks in the first pass and is dropped in the
    // second, hence one click in total.
    engine.application().multi_touch = multi;
    engine.push_input(InputEvent::down({0, 0}, 1));
    engine.push_input(InputEvent::up({0, 0}, 1));
    driver.frame();
  }
  EXPECT_EQ(b->clicks, 1);
}

TEST_F(InputTest, BackKeyIsSeenDuringTheFrameItArrivesIn) {
  int raised = 0;
  engine.input().on_back.subscribe([&] { ++raised; });
  struct BackWatcher : Behaviour {
    int seen = 0;
    // Polled on each of the three frames, so a flag that stayed set would count more than once.
    void update() override { seen += Input::back_pressed() ? 1 : 0; }
  };
  auto* w = engine.create("w")->add_component<BackWatcher>();
  driver.press_back();
  driver.frames(3);
  EXPECT_EQ(w->seen, 1);
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace zorvi::engine
