// Pixels read back from the offscreen renderer: things land where the
// canvas says, in their tint, in sibling order, with bars around the canvas.
#include "sdl/renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "sdl/art_textures.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Vec2;

GameObject* solid(Engine& e, Vec2 pos, Vec2 size, Color c, GameObject* parent = nullptr) {
  GameObject* o = e.create("solid", parent);
  o->transform().set_local_position({pos.x, pos.y, 0});
  o->transform().set_size(size);
  auto* img = o->add_component<engine::Image>();
  img->picture = kSolidPicture;
  img->tint = c;
  return o;
}

class RendererTest : public ::testing::Test {
 protected:
  void draw(OffscreenTarget& target) {
    DrawList list;
    list.build(engine, 0);
    // Textures live no longer than the target's renderer that made them.
    ArtTextures textures;
    SceneRenderer r(target.renderer(), textures);
    r.draw(list, target.mapping());
  }
  // Canvas point -> pixel of a full-size target (y flips).
  static SDL_Color at(OffscreenTarget& t, float x, float y) {
    Vec2 p = t.mapping().to_pixels({x, y});
    return t.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  GameObject* e_card() {
    GameObject* o = engine.create("card");
    o->transform().set_local_position({0, 0, 0});
    o->transform().set_size({126, 193.3f});
    o->add_component<engine::Image>()->picture = "card/face/0/0";
    return o;
  }
  Engine engine;
};

TEST_F(RendererTest, SolidLandsAtItsCanvasPlaceInItsTint) {
  solid(engine, {-660, -340}, {100, 60}, {1, 0, 0, 1});
  OffscreenTarget target;
  draw(target);
  SDL_Color inside = at(target, -660, -340);
  EXPECT_EQ(inside.r, 255);
  EXPECT_EQ(inside.g, 0);
  // Origin at the centre, y up: canvas (-660, -340) is pixel (300, 880).
  EXPECT_EQ(target.pixel(300, 880).r, 255);
  EXPECT_EQ(target.pixel(300, 200).r, 0);
  EXPECT_EQ(at(target, -600, -340).r, 0) << "right of the rectangle";
}

TEST_F(RendererTest, LaterSiblingCoversEarlierAndHalfAlphaBlends) {
  GameObject* under = solid(engine, {-460, -40}, {200, 200}, {0, 0, 1, 1});
  solid(engine, {0, 0}, {50, 50}, {0, 1, 0, 1}, under);
  solid(engine, {-360, -40}, {40, 40}, {1, 1, 1, 0.5f});
  OffscreenTarget target;
  draw(target);
  SDL_Color top = at(target, -460, -40);
  EXPECT_EQ(top.g, 255);
  EXPECT_EQ(top.b, 0);
  SDL_Color blended = at(target, -370, -40);  // white at half over blue
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_NEAR(blended.b, 255, 2);
}

TEST_F(RendererTest, RotatedRectangleCoversTheTurnedArea) {
  GameObject* bar = solid(engine, {0, 0}, {400, 20}, {1, 1, 0, 1});
  bar->transform().set_local_euler_angles({0, 0, 90});
  OffscreenTarget target;
  draw(target);
  EXPECT_EQ(at(target, 0, 160).r, 255) << "a quarter turn stands the bar up";
  EXPECT_EQ(at(target, 140, 0).r, 0);
}

TEST_F(RendererTest, WideTargetIsLetterboxedAndKeepsProportions) {
  solid(engine, {0, 0}, {1920, 1080}, {1, 1, 1, 1});
  OffscreenTarget target(1000, 1000);
  draw(target);
  // 1000 wide: the canvas is 562.5 high, centred, black above and below.
  EXPECT_EQ(target.pixel(500, 100).r, 0);
  EXPECT_EQ(target.pixel(500, 900).r, 0);
  EXPECT_EQ(target.pixel(500, 500).r, 255);
  EXPECT_EQ(target.pixel(2, 500).r, 255);
  Vec2 c = target.mapping().to_canvas({500, 500});
  EXPECT_NEAR(c.x, 0, 1);
  EXPECT_NEAR(c.y, 0, 1);
}

TEST_F(RendererTest, CardFaceIsDrawnFromTheDecks) {
  GameObject* card = e_card();
  OffscreenTarget target;
  draw(target);
  // The middle of a two of clubs is white paper; the table behind stays black.
  SDL_Color mid = at(target, 0, 0);
  EXPECT_GT(mid.r + mid.g + mid.b, 600);
  EXPECT_EQ(at(target, 120, 0).r, 0);
  (void)card;
}

}  // namespace
}  // namespace zorvi::sdl
