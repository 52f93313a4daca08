// Dragging a card: a gesture only. A press and release plays nothing but the
// card's click; a drag never clicks, marks a drop zone it is let go over, and
// the card goes back to its place.
#include "seats/draggable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/headless_driver.h"
#include "engine/input.h"
#include "engine/runtime.h"

namespace zorvi::game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vec2;

struct DragCase {
  const char* name;
  std::vector<Vec2> path;  // where the pointer goes after the press, then it is let go
  bool clicked;
  bool dropped;
};

class DragGesture : public ::testing::TestWithParam<DragCase> {
 protected:
  DragGesture() {
    GameObject* hand = engine.create("Hand");
    hand->transform().set_local_position({0, -400, 0});
    card = engine::create_object("Card", hand);
    card->transform().set_local_position({80, 0, 0});
    card->transform().set_size({140, 215});
    drag = card->add_component<Draggable>();
    drag->returnToPlace = true;
    card->add_component<engine::Button>()->on_click.subscribe([this] { ++clicks; });
    zone = engine.create("Trick");
    zone->transform().set_local_position({0, 40, 0});
    zone->transform().set_size({600, 400});
    zone->add_component<DropZone>();
    driver.frame();
  }
  void push(InputEvent e) {
    engine.push_input(e);
    driver.frame();
  }

  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  GameObject* card = nullptr;
  GameObject* zone = nullptr;
  Draggable* drag = nullptr;
  int clicks = 0;
};

TEST_P(DragGesture, ClicksOnlyWhenNotDraggedAndGoesBack) {
  const Vec2 start{80, -400};
  push(InputEvent::down(start));
  for (Vec2 p : GetParam().path) {
    push(InputEvent::move(p));
    if (GetParam().clicked) continue;  // a tremor below the drag threshold moves nothing
    // While dragged the card is under the pointer.
    EXPECT_NEAR(card->transform().position().x, p.x, 0.01f);
    EXPECT_NEAR(card->transform().position().y, p.y, 0.01f);
  }
  push(InputEvent::up(GetParam().path.empty() ? start : GetParam().path.back()));
  EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0);
  EXPECT_EQ(drag->canDrop(), GetParam().dropped);
  EXPECT_EQ(drag->draggableParent, GetParam().dropped ? zone : nullptr);
  EXPECT_FALSE(drag->dragging());
  EXPECT_NEAR(card->transform().local_position().x, 80, 0.01f) << "back in its place";
  EXPECT_NEAR(card->transform().local_position().y, 0, 0.01f);
  EXPECT_EQ(drag->parentToReturnTo, card->parent());
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, DragGesture,
    testing::Values(DragCase{"PressAndRelease", {}, true, false},
                    DragCase{"ATremorIsStillAClick", {{82, -398}}, true, false},
                    DragCase{"DraggedAwayFromAnyZone", {{300, -300}, {700, -200}}, false, false},
                    DragCase{"DroppedOnTheTrick", {{60, -200}, {20, 60}}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragGesture, ALockedCardIsNeitherClickedNorDragged) {
  card->get_component<engine::Button>()->interactable = false;
  push(InputEvent::down({80, -400}));
  push(InputEvent::move({20, 60}));
  push(InputEvent::up({20, 60}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(drag->canDrop());
  EXPECT_NEAR(card->transform().position().y, -400, 0.01f);
}

}  // namespace
}  // namespace zorvi::game
