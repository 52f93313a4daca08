// Pixels read back from the offscreen renderer: things land where the
// canvas says, in their tint, in sibling order, with bars around the canvas.
#include "sdl/renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "sdl/art_textures.h"
#include "sdl/damage.h"
#include "sdl/sdl_library.h"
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

// A window redraws only what changed, copying the background and the table
// top from the layer they are drawn into once: frame after frame, what it
// shows must be exactly what one whole frame of the same scene draws, in the
// layout of an X window's pixels (no alpha) as in the offscreen one.
struct LayoutCase {
  const char* name;
  Uint32 format;
};

class PartialRedrawTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  PartialRedrawTest() {
    GameObject* bg = engine.create("bg");
    bg->transform().set_size({1920, 1080});
    bg->add_component<engine::Image>()->picture = "bg/0";
    GameObject* felt = engine.create("felt");
    felt->transform().set_size({1400, 800});
    felt->add_component<engine::Image>()->picture = "table/0";
    // At rest where the moving card comes: its texture is a row taller than
    // the whole pixels it covers, so it is drawn stretched.
    GameObject* resting = engine.create("resting");
    resting->transform().set_local_position({250, 150, 0});
    resting->transform().set_size({126, 193.8f});
    resting->add_component<engine::Image>()->picture = "card/face/0/7";
    card = engine.create("card");
    card->transform().set_size({126, 193.3f});
    card->add_component<engine::Image>()->picture = "card/face/0/0";
    GameObject* caption = engine.create("caption");
    caption->transform().set_local_position({0, -300, 0});
    caption->transform().set_size({600, 80});
    label = caption->add_component<engine::Label>();
    label->text = "Boot 100";
    label->font_size = 48;
    solid(engine, {300, 200}, {200, 120}, {0, 0, 0, 0.5f});
  }
  // Draws the scene as it is now in part onto `on` (the rectangles that
  // changed since `shown`), keeping `shown` up to date.
  void redraw(SceneRenderer& r, OffscreenTarget& on, std::vector<DrawnItem>& shown) {
    list.build(engine, 0);
    std::vector<DrawnItem> now = summarize(list, on.mapping());
    r.draw_region(list, on.mapping(), damage(shown, now));
    shown = std::move(now);
  }
  // Pixels where `a` and `b` differ.
  static int differing(const OffscreenTarget& a, const OffscreenTarget& b) {
    int n = 0;
    for (int y = 0; y < a.surface()->h; ++y)
      for (int x = 0; x < a.surface()->w; ++x) {
        SDL_Color p = a.pixel(x, y), q = b.pixel(x, y);
        n += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    return n;
  }
  // One whole frame of the scene as it is now, by a renderer of its own.
  int differing_from_whole(const OffscreenTarget& shown) {
    OffscreenTarget whole(shown.surface()->w, shown.surface()->h, GetParam().format);
    ArtTextures textures;
    textures.set_target_format(GetParam().format);
    SceneRenderer r(whole.renderer(), textures);
    r.set_target_format(GetParam().format);
    r.set_target_surface(whole.surface());
    list.build(engine, 0);
    r.draw(list, whole.mapping());
    return differing(shown, whole);
  }

  TtfLibrary ttf;
  Engine engine;
  DrawList list;
  GameObject* card = nullptr;
  engine::Label* label = nullptr;
};

TEST_P(PartialRedrawTest, EachFrameShowsWhatAWholeFrameDraws) {
  OffscreenTarget window(640, 360, GetParam().format);
  ArtTextures textures;
  textures.set_target_format(GetParam().format);
  SceneRenderer r(window.renderer(), textures);
  r.set_target_format(GetParam().format);
  r.set_target_surface(window.surface());
  list.build(engine, 0);
  r.draw(list, window.mapping());
  std::vector<DrawnItem> shown = summarize(list, window.mapping());
  EXPECT_EQ(differing_from_whole(window), 0) << "the first frame";

  card->transform().set_local_position({250, 150, 0});  // slides under the shade
  redraw(r, window, shown);
  EXPECT_EQ(differing_from_whole(window), 0) << "a card moved";

  card->transform().set_local_euler_angles({0, 0, 30});
  label->text = "Boot 5,000";
  redraw(r, window, shown);
  EXPECT_EQ(differing_from_whole(window), 0) << "a card turned, a text changed";

  list.build(engine, 0);
  r.draw(list, window.mapping());
  EXPECT_EQ(differing_from_whole(window), 0) << "a whole frame from the layer";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PartialRedrawTest,
                         ::testing::Values(LayoutCase{"WithAlpha", SDL_PIXELFORMAT_ARGB8888},
                                           LayoutCase{"XWindow", SDL_PIXELFORMAT_RGB888}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sdl
