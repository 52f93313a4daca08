// The menu's panels in a tall 1080 x 1350 window, and in a 1000 x 1000 one
// (the menu laid out as one block there): each one takes the room
// the taller canvas gives it (grown in height where its content can use it,
// else scaled up as a whole), lies inside the window, and every text it
// holds is drawn inside its border; its close button is hit where it is
// drawn. With ZORVI_TABLE_PNG_DIR set, each
// picture is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "menu/menu_fixture.h"
#include "scenes/menu_scene.h"
#include "scenes/panel_fit.h"
#include "scenes/profile_panels.h"
#include "scenes/rewards_panels.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/input.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;
using engine::Vec2;

// The windows the panels are opened in.
struct WindowSize {
  const char* name;
  int width, height;
};
constexpr WindowSize kWindows[] = {{"w1080x1350", 1080, 1350}, {"w1000x1000", 1000, 1000}};
void PrintTo(const WindowSize& w, std::ostream* os) { *os << w.name; }

// A panel by its --panel name: how it is opened over the menu, and the
// object that is its window.
struct PanelCase {
  const char* name;
  const char* window;
  std::function<void(GameObject* menu)> open;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

auto menu_panel(const char* name) {
  return [name](GameObject* menu) { ASSERT_TRUE(game::open_menu_panel(menu, name)); };
}
auto shown(const char* holder) {
  return [holder](GameObject* menu) { menu->find_child(holder)->set_active(true); };
}

const PanelCase kPanels[] = {
    {"language", "LanguagePanel/panel", menu_panel("language")},
    {"settings", "SettingsPanel/panel", menu_panel("settings")},
    {"rules", "RulesPanel/panel", menu_panel("rules")},
    {"custom_table", "CustomTablePanel/panel", menu_panel("custom-table")},
    {"notice", "Notice/panel", shown("Notice")},
    {"exit", "TryMoreApps/panel",
     [](GameObject* menu) { menu->find_child("MenuBehavior")->get_component<game::MenuBehavior>()->DoExit(); }},
    {"profile", "UserProfile/panel", [](GameObject* menu) { ASSERT_TRUE(game::show_profile_panel(menu, "profile")); }},
    {"avatars", "AvatarsPanel/panel", [](GameObject* menu) { ASSERT_TRUE(game::show_profile_panel(menu, "avatars")); }},
    {"statistics", "StatisticsPanel/panel", shown("StatisticsPanel")},
    {"achievements", "AchievementsPanel/panel", shown("AchievementsPanel")},
    {"quests", "QuestsPanel/panel", shown("QuestsPanel")},
    {"chest", "ChestPanel/panel", shown("ChestPanel")},
    {"wheel", "WheelPanel/panel", [](GameObject* menu) { game::open_wheel_panel(menu); }},
    {"shop", "ShopPanel/panel", [](GameObject* menu) { game::open_shop_panel(menu); }},
    {"calendar", "CalendarPanel/panel", [](GameObject* menu) { game::open_calendar_panel(menu); }},
};

class TallMenuPanels : public game::testing_support::MainMenuTest,
                       public ::testing::WithParamInterface<std::tuple<PanelCase, WindowSize>>,
                       protected ScreenReading<TallMenuPanels> {
  friend struct ScreenReading<TallMenuPanels>;

 protected:
  static const PanelCase& panel() { return std::get<0>(GetParam()); }
  static int width() { return std::get<1>(GetParam()).width; }
  static int height() { return std::get<1>(GetParam()).height; }

  void draw() {
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
  }

  // The canvas of the tall window, before the menu is built.
  engine::CanvasSizeScope canvas{engine::canvas_for_window(width(), height())};
  TtfLibrary ttf;
  OffscreenTarget target{width(), height()};
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  DrawList list;
  InputTranslator input;
};

TEST_P(TallMenuPanels, TakesTheRoomAndHoldsItsTexts) {
  start_menu(10000, "Hindi");
  panel().open(root);
  driver.run_for(0.8);  // the settings have slid in
  GameObject* window = find(panel().window);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->active_in_hierarchy());
  keep_frame(std::string("tall_menu_") + std::get<1>(GetParam()).name + "_" + panel().name);

  // On the canvas: as wide or as tall as the room, or as large as a panel
  // is ever made.
  const Vec2 room = game::panel_fit::room();
  const engine::Vec3 scale = window->transform().lossy_scale();
  const Vec2 size{window->transform().size().x * scale.x, window->transform().size().y * scale.y};
  EXPECT_TRUE(size.x >= room.x * 0.97f || size.y >= room.y * 0.97f || scale.x >= game::panel_fit::kMostScale)
      << "the panel is " << size.x << " x " << size.y << " in a room of " << room.x << " x " << room.y;
  EXPECT_GE(size.y, engine::kBaseCanvasHeight * 0.5f) << "a panel as small as on the landscape canvas";

  // On the window: drawn, inside it, and every text of it inside its border.
  const Box box = placed(window);
  const Box drawn = drawn_area(window);
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(box.x0 >= -2 && box.y0 >= 0 && box.x1 <= width() + 2 && box.y1 < height()) << "leaves the window";
  int texts = 0;
  std::vector<GameObject*> order;
  engine::collect_draw_order(engine, order);
  for (GameObject* o : order) {
    engine::Label* l = o->get_component<engine::Label>();
    if (!l || !l->visible || l->text.empty() || !o->active_in_hierarchy()) continue;
    bool under = false;
    for (GameObject* p = o->parent(); p && !under; p = p->parent()) under = p == window;
    if (!under) continue;
    ++texts;
    const Box b = placed(o);
    EXPECT_TRUE(b.x0 >= box.x0 && b.x1 <= box.x1 && b.y0 >= box.y0 && b.y1 <= box.y1)
        << o->name() << " (" << l->text << ") is not inside the panel";
  }
  EXPECT_GT(texts, 0);

  // A click where the close button is drawn reaches it: the scaled panel is
  // hit where it is seen.
  if (GameObject* close = window->find_child("close")) {
    click_pixel(placed(close).centre());
    driver.run_for(0.8);
    EXPECT_FALSE(window->active_in_hierarchy()) << "the click on the close button did not close the panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, TallMenuPanels, ::testing::Combine(::testing::ValuesIn(kPanels), ::testing::ValuesIn(kWindows)),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
                         });

}  // namespace
}  // namespace zorvi::sdl
