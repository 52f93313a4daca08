// The keyboard focus as drawn offscreen on the main menu: a gold ring around
// the focused control, over the menu, in the pixels. With ZORVI_MENU_SHEETS
// set to a folder, each picture is written there as a PNG to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/keyboard_focus.h"
#include "menu/menu_fixture.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

class KeyboardFocusScreen : public game::testing_support::MainMenuTest {
 protected:
  void key(engine::KeyCode k) {
    engine.push_input(engine::InputEvent::game_key(k));
    driver.frame();
    driver.frame();
  }
  bool tab_to(const char* path) {
    auto* focus = engine.find("KeyboardFocus")->get_component<engine::KeyboardFocus>();
    for (int i = 0; i < 100; ++i) {
      key(engine::KeyCode::Tab);
      if (focus->focused() && focus->focused()->game_object() == find(path)) return true;
    }
    return false;
  }
  void draw(const std::string& shot) {
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
    if (const char* sheets = std::getenv("ZORVI_MENU_SHEETS")) target.save_png(std::string(sheets) + "/" + shot + ".png");
  }
  // The pixel at a canvas point (y up, the centre at 0).
  SDL_Color at(engine::Vec2 p) const {
    return target.pixel(static_cast<int>(p.x + kCanvasWidth / 2), static_cast<int>(kCanvasHeight / 2 - p.y));
  }
  static bool gold(SDL_Color c) { return c.r > 230 && c.g > 190 && c.g < 235 && c.b > 60 && c.b < 120; }

  TtfLibrary ttf;
  OffscreenTarget target;
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  DrawList list;
};

TEST_F(KeyboardFocusScreen, TheRingIsDrawnAroundTheFocusedControl) {
  start_menu();
  struct Step {
    const char* shot;
    const char* path;
    bool enter;  // opens the deck's options before the next step
  };
  for (const Step& s : {Step{"focus-deck", "Tables/menuContent/deck2", true},
                        Step{"focus-katte", "Tables/menuContent/deck2Options/katte", false},
                        Step{"focus-settings", "TopButtons/settings", false}}) {
    SCOPED_TRACE(s.shot);
    ASSERT_TRUE(tab_to(s.path));
    driver.run_for(0.6);
    draw(s.shot);
    const engine::Transform& t = find(s.path)->transform();
    const engine::Vec3 c = t.position();
    const engine::Vec2 size = t.size();
    // The ring's middle, 8 units outside the edge and 6 wide, on all four
    // sides, kept on the canvas.
    const float gap = 8 + 3, edge_x = kCanvasWidth / 2 - 3, edge_y = kCanvasHeight / 2 - 3;
    EXPECT_TRUE(gold(at({c.x, std::min(c.y + size.y / 2 + gap, edge_y)})));
    EXPECT_TRUE(gold(at({c.x, std::max(c.y - size.y / 2 - gap, -edge_y)})));
    EXPECT_TRUE(gold(at({std::max(c.x - size.x / 2 - gap, -edge_x), c.y})));
    EXPECT_TRUE(gold(at({std::min(c.x + size.x / 2 + gap, edge_x), c.y})));
    if (s.enter) key(engine::KeyCode::Enter);
  }
}

}  // namespace
}  // namespace zorvi::sdl
