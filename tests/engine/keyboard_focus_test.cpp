#include "engine/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_driver.h"

namespace zorvi::engine {
namespace {

// A scene of a few buttons and a toggle in a row, and the focus on a root of
// its own; clicks are written down by name.
class KeyboardFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = engine.create("Scene");
    for (int i = 0; i < 3; ++i) add_button("b" + std::to_string(i), {-300.0f + 200 * i, 0});
    toggle = engine.create("toggle", scene);
    toggle->transform().set_position({300, 0, 0});
    toggle->transform().set_size({100, 60});
    toggle->add_component<Toggle>();
    GameObject* f = engine.create("KeyboardFocus");
    f->add_component<Canvas>()->sort_order = 90;
    focus = f->add_component<KeyboardFocus>();
    driver.frame();
  }
  Button* add_button(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* o = engine.create(name, parent ? parent : scene);
    o->transform().set_position({at.x, at.y, 0});
    o->transform().set_size({100, 60});
    Button* b = o->add_component<Button>();
    b->on_click.subscribe([this, name] { clicks.push_back(name); });
    return b;
  }
  void key(KeyCode k) {
    engine.push_input(InputEvent::game_key(k));
    driver.frame();
    driver.frame();  // a click pushed by the focus lands in the next frame
  }
  std::string focused_name() const {
    return focus->focused() ? focus->focused()->game_object()->name() : std::string("-");
  }
  std::string walk(KeyCode k, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      key(k);
      out += focused_name() + " ";
    }
    return out;
  }
  // A panel over the scene: a backdrop over the whole canvas and its buttons.
  GameObject* open_panel() {
    GameObject* panel = engine.create("Panel", scene);
    panel->transform().set_size({1920, 1080});
    panel->add_component<Image>();
    add_button("ok", {0, -200}, panel);
    add_button("close", {200, -200}, panel);
    return panel;
  }

  Engine engine;
  HeadlessDriver driver{engine};
  GameObject* scene = nullptr;
  GameObject* toggle = nullptr;
  KeyboardFocus* focus = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, TabWalksTheControlsInDrawOrderAndWraps) {
  EXPECT_EQ(walk(KeyCode::Tab, 5), "b0 b1 b2 toggle b0 ");
  EXPECT_EQ(walk(KeyCode::BackTab, 2), "toggle b2 ");
}

TEST_F(KeyboardFocusTest, BackTabFirstTakesTheLast) { EXPECT_EQ(walk(KeyCode::BackTab, 1), "toggle "); }

TEST_F(KeyboardFocusTest, EnterAndSpaceClickTheFocusedControlAsAClick) {
  key(KeyCode::Enter);  // nothing has the focus: nothing happens
  EXPECT_TRUE(clicks.empty());
  key(KeyCode::Tab);
  key(KeyCode::Tab);
  key(KeyCode::Enter);
  EXPECT_EQ(clicks, std::vector<std::string>{"b1"});
  key(KeyCode::Tab);
  key(KeyCode::Tab);
  key(KeyCode::Space);
  EXPECT_TRUE(toggle->get_component<Toggle>()->is_on());
  EXPECT_EQ(focused_name(), "toggle");  // the focus stays for the next press
}

struct SkipCase {
  const char* name;
  void (*hide)(GameObject* b1);
};

class KeyboardFocusSkipTest : public KeyboardFocusTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(KeyboardFocusSkipTest, SkipsWhatAClickCouldNotReach) {
  GetParam().hide(scene->find_child("b1"));
  driver.frame();
  EXPECT_EQ(walk(KeyCode::Tab, 3), "b0 b2 toggle ");
}

INSTANTIATE_TEST_SUITE_P(
    Control, KeyboardFocusSkipTest,
    ::testing::Values(
        SkipCase{"Inactive", [](GameObject* b) { b->set_active(false); }},
        SkipCase{"NotInteractable", [](GameObject* b) { b->get_component<Button>()->interactable = false; }},
        SkipCase{"Disabled", [](GameObject* b) { b->get_component<Button>()->set_enabled(false); }},
        SkipCase{"PictureHidden", [](GameObject* b) { b->add_component<Image>()->visible = false; }},
        SkipCase{"GroupWithoutRaycasts",
                 [](GameObject* b) { b->add_component<CanvasGroup>()->blocks_raycasts = false; }},
        SkipCase{"GroupNotInteractable", [](GameObject* b) { b->add_component<CanvasGroup>()->interactable = false; }},
        SkipCase{"GroupFadedOut", [](GameObject* b) { b->add_component<CanvasGroup>()->alpha = 0; }},
        SkipCase{"CoveredByAPicture",
                 [](GameObject* b) {
                   GameObject* cover = create_object("cover");
                   cover->transform().set_position(b->transform().position());
                   cover->transform().set_size({120, 80});
                   cover->add_component<Image>();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardFocusTest, APanelOverTheSceneTakesTheFocusToItsControls) {
  key(KeyCode::Tab);
  EXPECT_EQ(focused_name(), "b0");
  GameObject* panel = open_panel();
  driver.frame();
  EXPECT_EQ(walk(KeyCode::Tab, 3), "ok close ok ");
  // Closed, the scene's controls come back.
  panel->set_active(false);
  EXPECT_EQ(walk(KeyCode::Tab, 1), "b0 ");
}

TEST_F(KeyboardFocusTest, AControlThatWentUnderAPanelIsNotClicked) {
  key(KeyCode::Tab);
  open_panel();
  driver.frame();
  key(KeyCode::Enter);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(focused_name(), "-");
}

TEST_F(KeyboardFocusTest, TheRingIsDrawnAroundTheFocusAndGoesWithAPointerPress) {
  EXPECT_FALSE(focus->ring()->active_self());
  key(KeyCode::Tab);
  key(KeyCode::Tab);
  GameObject* ring = focus->ring();
  ASSERT_TRUE(ring->active_self());
  EXPECT_FLOAT_EQ(ring->transform().position().x, -100);
  // Four bars outside the control's 100x60 rectangle, none taking clicks.
  ASSERT_EQ(ring->child_count(), 4u);
  EXPECT_GT(ring->child(0)->transform().position().y, 30);
  EXPECT_LT(ring->child(1)->transform().position().y, -30);
  EXPECT_LT(ring->child(2)->transform().position().x, -150);
  EXPECT_GT(ring->child(3)->transform().position().x, -50);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(ring->child(i)->get_component<Image>()->raycast_target);
  // The ring follows the control when it moves.
  scene->find_child("b1")->transform().set_position({-100, 250, 0});
  driver.frame();
  EXPECT_FLOAT_EQ(ring->transform().position().y, 250);
  // The ring does not take a click meant for the control under it.
  engine.push_input(InputEvent::click({-100, 250}));
  driver.frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"b1"});
  EXPECT_EQ(focused_name(), "-");
  EXPECT_FALSE(ring->active_self());
}

TEST_F(KeyboardFocusTest, TheRingOfAControlAtTheCanvasEdgeStaysOnTheCanvas) {
  add_button("corner", {910, 515});  // 100x60: its edges at 960 and 545
  EXPECT_EQ(walk(KeyCode::BackTab, 1), "corner ");
  GameObject* ring = focus->ring();
  const Transform& right = ring->child(3)->transform();
  const Transform& top = ring->child(0)->transform();
  EXPECT_FLOAT_EQ(right.position().x + right.size().x / 2, 960);
  EXPECT_FLOAT_EQ(top.position().y + top.size().y / 2, 540);
  // The left and bottom sides keep their gap.
  EXPECT_FLOAT_EQ(ring->child(2)->transform().position().x, 860 - 8 - 3);
  // A control whose centre is off the canvas is out of reach.
  scene->find_child("corner")->transform().set_position({1000, 0, 0});
  EXPECT_EQ(walk(KeyCode::BackTab, 1), "toggle ");
}

// On the taller canvas of a tall window the controls near its bottom edge,
// beyond the landscape canvas, are reached too.
TEST(KeyboardFocusTall, ReachesTheControlsBeyondTheLandscapeCanvas) {
  CanvasSizeScope tall(canvas_for_window(1080, 1350));
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* low = engine.create("low");
  low->transform().set_position({850, -1080, 0});
  low->transform().set_size({200, 78});
  Button* b = low->add_component<Button>();
  GameObject* f = engine.create("KeyboardFocus");
  f->add_component<Canvas>()->sort_order = 90;
  auto* focus = f->add_component<KeyboardFocus>();
  driver.frame();
  engine.push_input(InputEvent::game_key(KeyCode::Tab));
  driver.frame();
  EXPECT_EQ(focus->focused(), b);
}

TEST_F(KeyboardFocusTest, AFocusedControlDestroyedTakesTheRingAway) {
  key(KeyCode::Tab);
  destroy(scene->find_child("b0"));
  driver.frame();
  EXPECT_EQ(focused_name(), "-");
  EXPECT_FALSE(focus->ring()->active_self());
  EXPECT_EQ(walk(KeyCode::Tab, 1), "b1 ");
}

}  // namespace
}  // namespace zorvi::engine
