// The main menu in a window about as tall as it is wide (1000 x 1000,
// 1080 x 1080, 1200 x 1100, 900 x 1000): the header, the tables and the
// bottom row stand in one block scaled to the window, the bottom row as a
// column beside the tables. By their rectangles on the canvas: nothing
// overlaps, every text stays inside its plate, every plate and caption is
// at least as large in window pixels as in a 1280 x 720 window, and a click
// where each moved plate is drawn opens what it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "menu/menu_fixture.h"
#include "rewards/magic_chest.h"
#include "scenes/menu_scene.h"
#include "scenes/layout_rects.h"
#include "scenes/panel_fit.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {
namespace {

using engine::GameObject;
using engine::Vec2;

using testing::labels_under;
using testing::Rect;
using testing::rect_of;

// The plates the block moves, by path. The column's are widened there.
const char* const kColumn[] = {"ChestButtons/TimerButon", "BottomButtons/achievements", "BottomButtons/quests",
                               "BottomButtons/daily",     "BottomButtons/wheel",        "BottomButtons/shop",
                               "BottomButtons/exit"};
const char* const kOthers[] = {"TopButtons/rules",         "TopButtons/settings",      "Header/freeCoins",
                               "ProfileHeader/header",     "Tables/menuContent/deck1", "Tables/menuContent/deck2",
                               "Tables/menuContent/deck3", "Tables/menuContent/deck4", "CustomTableButton"};

// What a window shows of one plate, in window pixels: its rectangle and,
// for each caption under it, the font's size and the box's width.
struct Caption {
  std::string text;
  float pixels, box;
};
struct Plate {
  Rect rect;
  std::vector<Caption> captions;
};

struct SquareWindow {
  const char* name;
  int width, height;
  const char* language;
};
void PrintTo(const SquareWindow& w, std::ostream* os) { *os << w.name << "_" << w.language; }

// The chest's seconds waited are kept for the process: these tests wait
// long enough in all to fill it, which would show its collect button in
// place of the timer to the tests after them.
class SquareMenuTest : public testing_support::MainMenuTest {
 protected:
  void TearDown() override {
    MagicChest::elapsedTime = 0;
    testing_support::MainMenuTest::TearDown();
  }
};

class SquareMenu : public SquareMenuTest, public ::testing::WithParamInterface<SquareWindow> {
 protected:
  void open_in(int width, int height) {
    canvas.reset();
    canvas.emplace(engine::canvas_for_window(width, height));
    if (!root) {
      MenuBehavior::isInternetAvailabel = [] { return true; };  // the free coins shown
      start_menu(10000, GetParam().language);
    } else {
      engine.scenes().load_scene(SceneController::MAINMENU);
      driver.frame();
      driver.frame();
      root = engine.find("MainMenu");
      menu = MenuBehavior::instance;
    }
    driver.run_for(0.2);
  }
  void open_square() { open_in(GetParam().width, GetParam().height); }

  // The plate at `path` as a window `window_width` pixels wide shows it.
  Plate plate(const char* path, int window_width) {
    GameObject* o = find(path);
    EXPECT_TRUE(o && o->active_in_hierarchy()) << path;
    if (!o) return {};
    const float ppu = static_cast<float>(window_width) / engine::kBaseCanvasWidth;
    const Rect r = rect_of(o);
    Plate p{{r.x0 * ppu, r.y0 * ppu, r.x1 * ppu, r.y1 * ppu}, {}};
    std::vector<GameObject*> labels;
    labels_under(o, labels);
    for (GameObject* l : labels) {
      const float scale = l->transform().lossy_scale().x * ppu;
      p.captions.push_back(
          {l->get_component<engine::Label>()->text, l->get_component<engine::Label>()->font_size * scale,
           l->transform().size().x * scale});
    }
    return p;
  }
  std::map<std::string, Plate> plates(int window_width) {
    std::map<std::string, Plate> out;
    for (const char* p : kColumn) out[p] = plate(p, window_width);
    for (const char* p : kOthers) out[p] = plate(p, window_width);
    return out;
  }
  Rect canvas_rect() const {
    const Vec2 c = engine::canvas_size();
    return {-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
  }
  GameObject* deck(int d) { return find(("Tables/menuContent/deck" + std::to_string(d)).c_str()); }
  GameObject* options(int d) { return find(("Tables/menuContent/deck" + std::to_string(d) + "Options").c_str()); }

  std::optional<engine::CanvasSizeScope> canvas;
};

bool in_column(std::string_view path) {
  for (const char* c : kColumn)
    if (path == c) return true;
  return false;
}

// Each plate inside the window and clear of every other, its texts inside
// it; the column beside the tables, in the bottom row's order.
TEST_P(SquareMenu, PlatesStandInsideTheWindowClearOfEachOther) {
  open_square();
  ASSERT_TRUE(panel_fit::bars_beside());
  std::vector<std::pair<std::string, Rect>> all;
  auto add = [&](const char* path) {
    GameObject* o = find(path);
    ASSERT_TRUE(o && o->active_in_hierarchy()) << path;
    const Rect r = rect_of(o);
    EXPECT_TRUE(r.inside(canvas_rect())) << path << " " << r;
    std::vector<GameObject*> labels;
    labels_under(o, labels);
    for (GameObject* l : labels)
      EXPECT_TRUE(rect_of(l).inside(r)) << path << ": " << l->get_component<engine::Label>()->text << " "
                                        << rect_of(l) << " leaves " << r;
    all.emplace_back(path, r);
  };
  for (const char* p : kColumn) add(p);
  for (const char* p : kOthers) add(p);
  add("Header/title");
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i].second.overlaps(all[j].second))
          << all[i].first << " " << all[i].second << " over " << all[j].first << " " << all[j].second;
  // The column: top to bottom in the bottom row's order, right of the tables.
  for (std::size_t i = 1; i < std::size(kColumn); ++i)
    EXPECT_LT(rect_of(find(kColumn[i])).y1, rect_of(find(kColumn[i - 1])).y0) << kColumn[i];
  for (int d : {2, 4}) EXPECT_LT(rect_of(deck(d)).x1, rect_of(find(kColumn[0])).x0) << "deck " << d;
  EXPECT_LT(rect_of(find(kColumn[0])).y1, rect_of(find("Header/title")).y0) << "the title heads the column";
}

// Every plate and caption at least as large, in window pixels, as in a
// 1280 x 720 window, and each caption's box at least as wide for its text
// (a fifth wider in the column): a caption that stands on one line there
// does here. (Before, the row was squeezed: "Daily Reward" in Hindi broke
// into two lines of tiny text at 1000 x 1000.)
TEST_P(SquareMenu, PlatesAndCaptionsAreAsLargeAsInALandscapeWindow) {
  open_in(1280, 720);
  ASSERT_FALSE(panel_fit::tall());
  const std::map<std::string, Plate> landscape = plates(1280);
  open_square();
  ASSERT_TRUE(panel_fit::bars_beside());
  const std::map<std::string, Plate> square = plates(GetParam().width);
  for (const auto& [path, there] : landscape) {
    const Plate& here = square.at(path);
    EXPECT_GE(here.rect.width(), there.rect.width() - 0.01f) << path;
    EXPECT_GE(here.rect.height(), there.rect.height() - 0.01f) << path;
    ASSERT_EQ(here.captions.size(), there.captions.size()) << path;
    const float room = in_column(path) && path != kColumn[0] ? 1.1f : 1.0f;
    for (std::size_t i = 0; i < here.captions.size(); ++i) {
      const Caption& c = here.captions[i];
      const Caption& l = there.captions[i];
      EXPECT_GE(c.pixels, l.pixels - 0.01f) << path << " " << c.text;
      EXPECT_GE(c.box / c.pixels, l.box / l.pixels * room - 1e-4f) << path << " " << c.text;
    }
  }
}

// A deck's options open beside their button, inside the window and clear of
// the column; a click on a mode starts that deck's table.
TEST_P(SquareMenu, DeckOptionsOpenBesideTheirButtonClearOfTheColumn) {
  open_square();
  for (int d = 1; d <= 4; ++d) {
    driver.tap(deck(d));
    driver.run_for(MenuBehavior::kScrollSeconds + 0.2);
    ASSERT_TRUE(options(d)->active_self()) << "the click did not reach deck " << d;
    const Rect button = rect_of(deck(d)), opts = rect_of(options(d));
    EXPECT_TRUE(opts.inside(canvas_rect())) << "deck " << d << " " << opts;
    EXPECT_LT(button.x1, opts.x0) << "deck " << d;
    for (const char* p : kColumn) EXPECT_FALSE(rect_of(find(p)).overlaps(opts)) << "deck " << d << " over " << p;
    EXPECT_FALSE(rect_of(find("CustomTableButton")).overlaps(opts)) << "deck " << d;
    driver.tap(deck(d));  // closes them again
    driver.run_for(MenuBehavior::kScrollSeconds + 0.2);
    EXPECT_FALSE(options(d)->active_self()) << "deck " << d;
  }
  driver.tap(deck(3));
  driver.run_for(MenuBehavior::kScrollSeconds + 0.2);
  Dealer::deckCount = 0;
  driver.tap(options(3)->find_child("hide"));
  EXPECT_TRUE(driver.run_until([&] { return game_loaded(); }, 5)) << "Hide of deck 3 did not start its table";
  EXPECT_EQ(Dealer::deckCount, 3);
  EXPECT_EQ(BoardManager::gameMode, GameMode::Hide);
}

// The rules page is drawn at the menu's scale, its text wrapped to the
// narrower width: inside the window and its panel, and no smaller in
// window pixels than in a 1280 x 720 window. (Before, it kept its landscape
// width and its text was drawn at about half that size at 900 x 1000.)
TEST_P(SquareMenu, RulesPageIsAsLargeAsInALandscapeWindow) {
  auto smallest_text = [&](int window_width, bool check_inside) {
    EXPECT_TRUE(open_menu_panel(root, "rules"));
    driver.run_for(0.2);
    GameObject* panel = find("RulesPanel/panel");
    const Rect window = rect_of(panel);
    if (check_inside) {
      EXPECT_TRUE(window.inside(canvas_rect())) << window;
    }
    std::vector<GameObject*> labels;
    labels_under(panel, labels);
    float smallest = 1e9f;
    int shown = 0;
    for (GameObject* l : labels) {
      if (check_inside) {
        EXPECT_TRUE(rect_of(l).inside(window)) << l->name() << " " << rect_of(l) << " leaves " << window;
      }
      if (l->parent()->name() != "Content") continue;
      ++shown;
      smallest = std::min(smallest, l->get_component<engine::Label>()->font_size * l->transform().lossy_scale().x *
                                        static_cast<float>(window_width) / engine::kBaseCanvasWidth);
    }
    EXPECT_GE(shown, 3) << "the page shows little of itself";
    return smallest;
  };
  open_in(1280, 720);
  const float landscape = smallest_text(1280, false);
  open_square();
  const float square = smallest_text(GetParam().width, true);
  EXPECT_GE(square, landscape - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SquareMenu,
    ::testing::Values(SquareWindow{"w1000x1000", 1000, 1000, "English"}, SquareWindow{"w1000x1000", 1000, 1000, "Hindi"},
                      SquareWindow{"w1000x1000", 1000, 1000, "Gujarati"},
                      SquareWindow{"w1080x1080", 1080, 1080, "Hindi"}, SquareWindow{"w1200x1100", 1200, 1100, "Gujarati"},
                      SquareWindow{"w900x1000", 900, 1000, "English"}, SquareWindow{"w900x1000", 900, 1000, "Hindi"},
                      SquareWindow{"w900x1000", 900, 1000, "Gujarati"},
                      SquareWindow{"w1280x1050", 1280, 1050, "English"}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.language; });

// A click where each moved plate is drawn reaches it and opens its panel.
struct PlateClick {
  const char* name;
  const char* plate;
  const char* opens;  // nullptr: only the click is checked (an ad)
};
void PrintTo(const PlateClick& c, std::ostream* os) { *os << c.name; }
class SquareClicks : public SquareMenuTest, public ::testing::WithParamInterface<PlateClick> {
 protected:
  engine::CanvasSizeScope canvas{engine::canvas_for_window(1000, 1000)};
};

TEST_P(SquareClicks, OpenWhatTheyOpen) {
  MenuBehavior::isInternetAvailabel = [] { return true; };
  start_menu();
  driver.run_for(0.2);
  ASSERT_TRUE(panel_fit::bars_beside());
  expect_tap_opens(GetParam().plate, GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Plates, SquareClicks,
                         ::testing::Values(PlateClick{"timer", "ChestButtons/TimerButon", "ChestPanel"},
                                           PlateClick{"achievements", "BottomButtons/achievements", "AchievementsPanel"},
                                           PlateClick{"quests", "BottomButtons/quests", "QuestsPanel"},
                                           PlateClick{"daily", "BottomButtons/daily", "CalendarPanel"},
                                           PlateClick{"wheel", "BottomButtons/wheel", "WheelPanel"},
                                           PlateClick{"shop", "BottomButtons/shop", "ShopPanel"},
                                           PlateClick{"exit", "BottomButtons/exit", "TryMoreApps"},
                                           PlateClick{"rules", "TopButtons/rules", "RulesPanel"},
                                           PlateClick{"settings", "TopButtons/settings", "SettingsPanel"},
                                           PlateClick{"profile", "ProfileHeader/header", "UserProfile"},
                                           PlateClick{"custom", "CustomTableButton", "CustomTablePanel"},
                                           PlateClick{"freeCoins", "Header/freeCoins", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game
