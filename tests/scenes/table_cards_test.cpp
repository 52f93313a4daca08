// The card objects kept from one game to the next: a card given out again is
// one just made, whatever the last game did to it, and the store takes back
// at a scene's end what the table still held.
#include "scenes/table_cards.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "animation/rotator.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "seats/draggable.h"
#include "table/card.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

// Everything a card object carries that the table or the front-end reads.
std::string look(GameObject* g) {
  std::string out = g->name() + " tag=" + g->tag() + (g->active_self() ? " active" : " inactive");
  char buf[200];
  const engine::Transform& t = g->transform();
  const engine::Vec3 p = t.local_position(), s = t.local_scale();
  const engine::Quat q = t.local_rotation();
  std::snprintf(buf, sizeof buf, " at %g,%g,%g turn %g,%g,%g,%g scale %g,%g,%g size %g,%g", p.x, p.y, p.z, q.x, q.y,
                q.z, q.w, s.x, s.y, s.z, t.size().x, t.size().y);
  out += buf;
  out += " components=" + std::to_string(g->components().size()) + " children=" + std::to_string(g->child_count());
  const auto* i = g->get_component<engine::Image>();
  std::snprintf(buf, sizeof buf, " img %s tint %g,%g,%g,%g vis %d ray %d fill %g keep %d", i->picture.c_str(), i->tint.r,
                i->tint.g, i->tint.b, i->tint.a, i->visible, i->raycast_target, i->fill_amount, i->preserve_aspect);
  out += buf;
  const auto* d = g->get_component<Draggable>();
  std::snprintf(buf, sizeof buf, " drag on %d back %d dragging %d dropped %d home %d", d->enabled(), d->returnToPlace,
                d->dragging(), d->canDrop(), d->parentToReturnTo == g->parent());
  out += buf;
  const auto* b = g->get_component<engine::Button>();
  std::snprintf(buf, sizeof buf, " button on %d interactable %d", b->enabled(), b->interactable);
  out += buf;
  const Card* c = cardOf(g);
  std::snprintf(buf, sizeof buf, " card on %d suit %d rank %d up %d", c->enabled(), static_cast<int>(c->CV.Suit),
                c->CV.Rank, c->isFaceUp);
  out += buf;
  return out;
}

// What a game may do to a card, one change a case.
struct Change {
  const char* name;
  std::function<void(GameObject*)> apply;
};

class KeptCardGivenOutAgain : public ::testing::TestWithParam<Change> {};

TEST_P(KeptCardGivenOutAgain, LooksAsOneJustMade) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  KeptCards kept(engine);
  GameObject* table = engine.create("Table");
  GameObject* hand = engine::create_object("Hand", table);
  GameObject* slot = engine::create_object("Slot", table);
  engine::create_object("Other", slot);
  driver.frame();

  GameObject* card = kept.take(hand);
  driver.frame();
  GetParam().apply(card);
  driver.frame();
  kept.give_back(card);
  EXPECT_EQ(kept.kept(), 1u);
  driver.frame();  // what the game added is gone by the next frame

  GameObject* again = kept.take(slot);
  EXPECT_EQ(again, card) << "the kept card is given out, not a new one";
  GameObject* fresh = makeCardObject(slot);
  EXPECT_EQ(look(again), look(fresh));
  EXPECT_EQ(again->parent(), slot);
  EXPECT_EQ(again->sibling_index(), 1u) << "after what the parent held, as a new card";

  // Its click still reaches the table's handler, once.
  int clicks = 0;
  Card* c = cardOf(again);
  c->button->on_click.subscribe([&clicks] { ++clicks; });
  c->button->click();
  EXPECT_EQ(clicks, 1);
}

const engine::PointerEvent kPointer{{10, 20}, {0, 0}, {10, 20}, 0};

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptCardGivenOutAgain,
    ::testing::Values(
        Change{"Nothing", [](GameObject*) {}},
        Change{"ValueAndFace",
               [](GameObject* g) {
                 Card* c = cardOf(g);
                 c->CV = CardValue{3, 12};  // the ace of spades
                 c->isFaceUp = true;
                 c->cardImage->picture = "card/face/0/51";
               }},
        Change{"LockedAndTinted",
               [](GameObject* g) {
                 cardOf(g)->setInteractable(false);
                 g->get_component<engine::Image>()->tint = engine::Color{0.7f, 0.7f, 0.7f, 1};
               }},
        Change{"InTheTrick",
               [](GameObject* g) {
                 g->transform().set_size({126, 193.3f});
                 g->transform().set_local_position({-265, 30, 0});
                 g->transform().set_local_euler_angles({0, 0, 180});
                 g->transform().set_local_scale({1.5f, 1.5f, 0});
               }},
        Change{"DraggedAndDropped",
               [](GameObject* g) {
                 auto* d = g->get_component<Draggable>();
                 d->set_enabled(true);
                 d->OnBeginDrag(kPointer);
                 d->OnDrag(kPointer);
                 d->saveDraggableParent(g->parent());
               }},
        Change{"SpinningAsTheHiddenCard", [](GameObject* g) { g->add_component<Rotator>(); }},
        Change{"HiddenAndRenamed",
               [](GameObject* g) {
                 g->set_active(false);
                 g->set_name("Played");
                 g->set_tag("Trick");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The cards still on the table when a scene is left come back before the
// scene is torn down; a card destroyed during the game is simply not kept.
TEST(KeptCards, TakesBackWhatTheSceneStillHeldWhenItIsLeft) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  auto kept = std::make_shared<KeptCards>(engine);
  takeBackOnSceneChange(engine, kept);
  std::vector<GameObject*> held;
  engine.scenes().register_scene("Table", [&](engine::Engine& e) {
    GameObject* hand = e.create("Hand");
    held.clear();
    for (int i = 0; i < 3; ++i) held.push_back(kept->take(hand));
  });
  engine.scenes().load_scene("Table");
  driver.frame();
  ASSERT_EQ(held.size(), 3u);
  std::vector<GameObject*> first = held;
  engine::destroy(first[2]);  // the table let this one go its own way
  kept->give_back(first[2]);  // and cannot hand it back
  driver.frame();
  EXPECT_EQ(kept->kept(), 0u);

  engine.scenes().load_scene("Table");
  driver.frame();
  // The two live ones were taken back and given out again, the third is new.
  EXPECT_EQ(held[0], first[1]);
  EXPECT_EQ(held[1], first[0]);
  for (GameObject* g : held) {
    EXPECT_FALSE(g->is_destroyed());
    EXPECT_EQ(g->parent()->name(), "Hand");
    EXPECT_TRUE(g->active_in_hierarchy());
  }
  EXPECT_EQ(kept->root()->child_count(), 0u);
}

}  // namespace
}  // namespace zorvi::game
