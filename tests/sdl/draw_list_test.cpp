// Where the draw list puts things: the same rectangle hit testing uses, in
// sibling order, with the groups' opacity multiplied down the tree.
#include "sdl/draw_list.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"

namespace zorvi::sdl {
namespace {

using engine::CanvasGroup;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

// Makes an object that the draw list has something to draw for: an Image with the solid picture,
// so no art is needed. Without a parent it becomes a root.
GameObject* image(Engine& e, const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
  GameObject* o = e.create(name, parent);
  o->transform().set_local_position({pos.x, pos.y, 0});
  o->transform().set_size(size);
  o->add_component<Image>()->picture = kSolidPicture;
  return o;
}

// The tolerance absorbs the float rounding that a rotation by sines and cosines leaves in corners
// expected at whole numbers.
void expect_near(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST(DrawList, CornersFollowPivotRotationAndParentScale) {
  Engine e;
  GameObject* parent = e.create("parent");
  parent->transform().set_local_position({1000, 500, 0});
  parent->transform().set_local_scale({2, 2, 1});
  GameObject* card = image(e, "card", {10, 0}, {100, 50}, parent);
  // With the pivot at the corner (0,0), position and rotation both act on corner 0, so it stays
  // put while the other three swing round it.
  card->transform().set_pivot({0, 0});
  card->transform().set_local_euler_angles({0, 0, 90});
  DrawList list;
  list.build(e, 0);
  const DrawItem* it = list.find(card);
  ASSERT_NE(it, nullptr);
  // Local (0,0) sits at parent + 2 * (10, 0); the width runs up after a quarter turn.
  expect_near(it->corners[0], {1020, 500});
  expect_near(it->corners[1], {1020, 700});
  // The height, 50 doubled to 100 by the parent's scale, points along -x after the quarter turn:
  // 1020 - 100 = 920.
  expect_near(it->corners[2], {920, 700});
  expect_near(it->corners[3], {920, 500});
  // The size carries the parent's scale but not the rotation, so width and height are not swapped:
  // 100 x 50 becomes 200 x 100.
  EXPECT_FLOAT_EQ(it->size.x, 200);
  EXPECT_FLOAT_EQ(it->size.y, 100);
  // The drawn rectangle is the one hit testing uses.
  Vec2 mid = it->centre();
  EXPECT_TRUE(card->transform().contains_point(mid));
}

TEST(DrawList, SiblingOrderParentsFirstAndInactiveSkipped) {
  Engine e;
  GameObject* a = image(e, "a", {0, 0}, {10, 10});
  GameObject* b = image(e, "b", {0, 0}, {10, 10}, a);
  GameObject* c = image(e, "c", {0, 0}, {10, 10}, a);
  // Were it drawn, it would come straight after its parent c.
  GameObject* hidden = image(e, "hidden", {0, 0}, {10, 10}, c);
  GameObject* d = image(e, "d", {0, 0}, {10, 10});
  hidden->set_active(false);
  b->set_as_last_sibling();  // now a, c, b, d
  DrawList list;
  list.build(e, 0);
  std::vector<std::string> order;
  for (auto& it : list.items()) order.push_back(it.object->name());
  // The walk goes depth first: the whole subtree of a comes before its sibling d.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b", "d"}));
  (void)d;
}

TEST(DrawList, GroupAlphaMultipliesDownTheTree) {
  Engine e;
  GameObject* outer = e.create("outer");
  outer->add_component<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = e.create("inner", outer);
  inner->add_component<CanvasGroup>()->alpha = 0.5f;
  GameObject* pic = image(e, "pic", {0, 0}, {10, 10}, inner);
  pic->get_component<Image>()->tint = {1, 0, 0, 0.8f};
  GameObject* gone = e.create("gone");
  gone->add_component<CanvasGroup>()->alpha = 0;
  // Its own tint is opaque; the group's zero alone keeps it out of the list, as the count of one
  // below shows.
  image(e, "under_gone", {0, 0}, {10, 10}, gone);
  DrawList list;
  list.build(e, 0);
  ASSERT_EQ(list.items().size(), 1u);
  // 0.5 * 0.5 * 0.8 = 0.2: both groups and the tint's own alpha count.
  EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.2f);
  // Opacity goes into alpha only; the red channel is not scaled by it.
  EXPECT_FLOAT_EQ(list.items()[0].color.r, 1);
}

TEST(DrawList, FingerprintChangesWithWhatIsSeenOnly) {
  Engine e;
  GameObject* pic = image(e, "pic", {100, 100}, {10, 10});
  GameObject* label = e.create("label");
  label->transform().set_size({200, 40});
  auto* text = label->add_component<engine::Label>();
  text->text = "Play";
  DrawList list;
  list.build(e, 0);
  std::uint64_t before = list.fingerprint();
  list.build(e, 5);
  EXPECT_EQ(list.fingerprint(), before) << "time alone changes nothing drawn";
  // A name is not drawn, so it must leave the fingerprint alone.
  pic->set_name("renamed");
  list.build(e, 0);
  EXPECT_EQ(list.fingerprint(), before);

  // Each undo must restore exactly the starting state, since every case is compared with the same
  // first fingerprint.
  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  std::vector<Change> changes = {
      {"moved", [&] { pic->transform().set_local_position({101, 100, 0}); },
       [&] { pic->transform().set_local_position({100, 100, 0}); }},
      {"tinted", [&] { pic->get_component<Image>()->tint = {1, 1, 1, 0.5f}; },
       [&] { pic->get_component<Image>()->tint = engine::Color::white(); }},
      {"picture", [&] { pic->get_component<Image>()->picture = "card/back/0"; },
       [&] { pic->get_component<Image>()->picture = kSolidPicture; }},
      {"text", [&] { text->text = "Quit"; }, [&] { text->text = "Play"; }},
      {"hidden", [&] { pic->set_active(false); }, [&] { pic->set_active(true); }},
  };
  for (auto& c : changes) {
    c.apply();
    list.build(e, 0);
    EXPECT_NE(list.fingerprint(), before) << c.what;
    c.undo();
    // Back to the first value: the fingerprint follows the present content and keeps nothing from
    // earlier builds of the same list.
    list.build(e, 0);
    EXPECT_EQ(list.fingerprint(), before) << c.what << " undone";
  }
}

TEST(DrawList, PlayingParticlesAnimateFromTheirStart) {
  Engine e;
  GameObject* fx_obj = e.create("fx");
  auto* fx = fx_obj->add_component<engine::ParticleEffect>();
  DrawList list;
  // An effect that was never played gives no item and does not count as animating.
  list.build(e, 1);
  EXPECT_TRUE(list.items().empty());
  EXPECT_FALSE(list.animating());
  fx->play();
  // This build is the first to see the effect playing and fixes its start at 2, so the next one,
  // at 2.5, finds an age of 0.5.
  list.build(e, 2);
  list.build(e, 2.5);
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_TRUE(list.animating());
  EXPECT_FLOAT_EQ(list.items()[0].age, 0.5f);
  fx->play();  // played again: starts over
  // Counted from the first start the age would be 3 - 2 = 1; the second play moves the start to
  // this build.
  list.build(e, 3);
  EXPECT_FLOAT_EQ(list.items()[0].age, 0);
}

}  // namespace
}  // namespace zorvi::sdl
