// The main menu's deck buttons and the shop in a tall 1080 x 1350 window
// (a 1920 x 2400 canvas), by their rectangles on the canvas: the buttons
// stand in two lines and fill the room, a deck's options open beside its
// button, the shop's rows fill the window's width, nothing overlaps, every
// text stays inside its plate, and a click where each is drawn reaches it.
// On the landscape canvas both stay where they always were.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "menu/menu_fixture.h"
#include "scenes/layout_rects.h"
#include "scenes/panel_fit.h"
#include "scenes/rewards_panels.h"
#include "shop/theme_manager.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {
namespace {

using engine::GameObject;
using engine::Vec2;

using testing::labels_under;
using testing::Rect;
using testing::rect_of;

void expect_texts_inside(GameObject* plate) {
  std::vector<GameObject*> labels;
  labels_under(plate, labels);
  EXPECT_FALSE(labels.empty()) << plate->name();
  for (GameObject* l : labels)
    EXPECT_TRUE(rect_of(l).inside(rect_of(plate)))
        << l->name() << " (" << l->get_component<engine::Label>()->text << ") " << rect_of(l) << " leaves "
        << plate->name() << " " << rect_of(plate);
}

class MenuOnCanvas : public testing_support::MainMenuTest {
 protected:
  void use_canvas(Vec2 size) { canvas.emplace(size); }
  GameObject* deck(int d) { return find(("Tables/menuContent/deck" + std::to_string(d)).c_str()); }
  GameObject* options(int d) { return find(("Tables/menuContent/deck" + std::to_string(d) + "Options").c_str()); }
  Rect canvas_rect() const {
    const Vec2 c = engine::canvas_size();
    return {-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
  }
  Rect room_rect() const {
    const Vec2 r = panel_fit::room();
    return {-r.x / 2, -r.y / 2, r.x / 2, r.y / 2};
  }
  std::optional<engine::CanvasSizeScope> canvas;
};

// The canvas of a 1080 x 1350 window.
class TallTables : public MenuOnCanvas {
 protected:
  void SetUp() override {
    MenuOnCanvas::SetUp();
    use_canvas(engine::canvas_for_window(1080, 1350));
  }
};

TEST_F(TallTables, DeckButtonsStandInTwoLinesThatFillTheRoom) {
  ASSERT_TRUE(panel_fit::tall());
  start_menu();
  driver.run_for(0.2);
  std::vector<Rect> plates;
  for (int d = 1; d <= 4; ++d) {
    const Rect r = rect_of(deck(d));
    EXPECT_TRUE(r.inside(room_rect())) << "deck " << d << " " << r;
    EXPECT_GE(r.width(), panel_fit::kDeckButton.x * 1.4f) << "deck " << d << " is as small as in a landscape window";
    expect_texts_inside(deck(d));
    plates.push_back(r);
  }
  plates.push_back(rect_of(find("CustomTableButton")));
  expect_texts_inside(find("CustomTableButton"));
  for (std::size_t i = 0; i < plates.size(); ++i)
    for (std::size_t j = i + 1; j < plates.size(); ++j)
      EXPECT_FALSE(plates[i].overlaps(plates[j])) << i << " and " << j << ": " << plates[i] << " " << plates[j];
  // Decks 1 and 2 side by side above decks 3 and 4, in reading order.
  EXPECT_LT(plates[0].x1, plates[1].x0);
  EXPECT_LT(plates[2].x1, plates[3].x0);
  EXPECT_LT(plates[2].y1, plates[0].y0);
  EXPECT_FLOAT_EQ(plates[0].y0, plates[1].y0);
  EXPECT_LT(plates[4].y1, plates[2].y0) << "the custom table button below the decks";
  // Together they take most of the height between the header and the
  // bottom row, clear of both.
  EXPECT_GE(plates[0].y1 - plates[4].y0,
            rect_of(find("ProfileHeader/header")).y0 - rect_of(find("BottomButtons/achievements")).y1 - 150);
  for (const char* bar : {"Header/title", "TopButtons/rules", "BottomButtons/shop", "BottomButtons/exit"})
    for (const Rect& p : plates) EXPECT_FALSE(rect_of(find(bar)).overlaps(p)) << bar;
}

// A deck's options open beside its button in place of the other button of
// its line; the other line stays as it was; a click on a mode starts the
// table.
class TallDeckOptions : public TallTables, public ::testing::WithParamInterface<int> {};

TEST_P(TallDeckOptions, OpenBesideTheirButtonAndStartTheTable) {
  const int d = GetParam();
  start_menu();
  driver.run_for(0.2);
  const int partner = d % 2 == 1 ? d + 1 : d - 1;
  const int other_line[2] = {d <= 2 ? 3 : 1, d <= 2 ? 4 : 2};
  const Rect before[2] = {rect_of(deck(other_line[0])), rect_of(deck(other_line[1]))};

  driver.tap(deck(d));  // hit-tested where it is drawn
  driver.run_for(MenuBehavior::kScrollSeconds + 0.2);
  ASSERT_TRUE(options(d)->active_self()) << "the click did not reach deck " << d;
  EXPECT_EQ(menu->menuContent->transform().local_position().x, 0) << "the tall tables do not scroll";
  const Rect button = rect_of(deck(d)), opts = rect_of(options(d));
  EXPECT_TRUE(button.inside(room_rect())) << button;
  EXPECT_TRUE(opts.inside(room_rect())) << opts;
  EXPECT_FALSE(button.overlaps(opts));
  EXPECT_LT(button.x1, opts.x0) << "the options beside their button";
  EXPECT_FLOAT_EQ(button.y0, opts.y0);
  expect_texts_inside(options(d));
  for (const char* mode : {"katte", "hide"}) expect_texts_inside(options(d)->find_child(mode));
  EXPECT_FALSE(rect_of(deck(partner)).overlaps(canvas_rect())) << "the other deck of the line is still in sight";
  for (int i = 0; i < 2; ++i) {
    const Rect now = rect_of(deck(other_line[i]));
    EXPECT_EQ(now.x0, before[i].x0);
    EXPECT_EQ(now.y0, before[i].y0);
    EXPECT_FALSE(now.overlaps(opts));
  }

  Dealer::deckCount = 0;
  driver.tap(options(d)->find_child("katte"));
  EXPECT_TRUE(driver.run_until([&] { return game_loaded(); }, 5))
      << "the click on Katte of deck " << d << " did not start its table";
  EXPECT_EQ(Dealer::deckCount, d);
  EXPECT_EQ(BoardManager::gameMode, GameMode::Katte);
}

TEST_P(TallDeckOptions, CloseAndBringTheOtherDeckBack) {
  const int d = GetParam();
  start_menu();
  driver.run_for(0.2);
  const int partner = d % 2 == 1 ? d + 1 : d - 1;
  const Rect rest = rect_of(deck(partner));
  driver.tap(deck(d));
  driver.run_for(0.8);
  driver.tap(deck(d));
  driver.run_for(0.8);
  EXPECT_FALSE(options(d)->active_self());
  EXPECT_EQ(rect_of(deck(partner)).x0, rest.x0);
}

INSTANTIATE_TEST_SUITE_P(Decks, TallDeckOptions, ::testing::Range(1, 5),
                         [](const auto& info) { return "deck" + std::to_string(info.param); });

// The shop: four rows, one above the other, each as wide as the window
// allows, every tile and its price inside the window, a click on a tile
// for sale asking the purchase question.
TEST_F(TallTables, ShopRowsFillTheWindow) {
  start_menu();
  ThemeManager* shop = open_shop_panel(root);
  driver.run_for(0.3);
  GameObject* window = find("ShopPanel/panel");
  ASSERT_TRUE(window && window->active_in_hierarchy());
  const Rect panel = rect_of(window);
  EXPECT_GE(panel.y1 - panel.y0, room_rect().y1 - room_rect().y0 - 1) << "the shop takes the room's height";
  std::vector<Rect> tiles;
  float widest = 0, last_bottom = panel.y1;
  GameObject* for_sale = nullptr;
  for (GameObject* content : {shop->CardFaceContent.get(), shop->CardBackContent.get(), shop->BackContent.get(),
                              shop->TableContent.get()}) {
    ASSERT_TRUE(content);
    Rect row{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& t : content->children()) {
      GameObject* frame = t->find_child("frame");
      const Rect r = rect_of(frame);
      EXPECT_TRUE(r.inside(panel)) << content->name() << " " << r;
      for (const Rect& o : tiles) EXPECT_FALSE(r.overlaps(o)) << content->name() << " " << r << " over " << o;
      tiles.push_back(r);
      GameObject* tag = frame->find_child("PriceTag");
      if (tag->active_self()) {
        expect_texts_inside(tag);
        if (!for_sale) for_sale = frame;
      }
      row = {std::min(row.x0, r.x0), std::min(row.y0, r.y0), std::max(row.x1, r.x1), std::max(row.y1, r.y1)};
    }
    GameObject* title = content->parent()->find_child("title");
    const Rect heading = rect_of(title);
    EXPECT_TRUE(heading.inside(panel)) << title->name();
    EXPECT_GT(heading.y0, row.y1) << content->name() << ": its title above its tiles";
    EXPECT_LT(heading.y1, last_bottom) << content->name() << ": below the row before it";
    EXPECT_NEAR(heading.x0, row.x0, 1) << content->name() << ": its title over its first tile";
    last_bottom = row.y0;
    widest = std::max(widest, row.width());
    EXPECT_GE(row.y1 - row.y0, 150 * 1.4f) << content->name() << " as small as in a landscape window";
  }
  EXPECT_GE(widest, (panel.x1 - panel.x0) * 0.85f) << "the rows leave much of the window's width empty";
  EXPECT_GT(last_bottom, panel.y0);
  ASSERT_TRUE(for_sale);
  driver.tap(for_sale);
  driver.run_for(0.3);
  EXPECT_TRUE(find("ShopPanel/BuyItemPopup")->active_self()) << "the click on a tile for sale asked nothing";
}

// The bottom row and the header's buttons at the top right. Their plates,
// the titles and the tables, by name, with the captions that must stay on
// one line.
const char* const kBarPlates[] = {"ChestButtons/TimerButon", "BottomButtons/achievements", "BottomButtons/quests",
                                  "BottomButtons/daily",     "BottomButtons/wheel",        "BottomButtons/shop",
                                  "BottomButtons/exit",      "TopButtons/rules",           "TopButtons/settings",
                                  "Header/freeCoins"};
const char* const kOtherPlates[] = {"Header/title", "ProfileHeader/header", "Tables/menuContent/deck1",
                                    "Tables/menuContent/deck2", "Tables/menuContent/deck3", "Tables/menuContent/deck4",
                                    "CustomTableButton"};

// Window pixels per canvas unit.
float pixels_per_unit(int window_width) { return static_cast<float>(window_width) / engine::kBaseCanvasWidth; }

// In a tall window each plate lies inside the window and clear of every
// other plate, the header's and the tables' included.
struct TallWindow {
  const char* name;
  int width, height;
};
void PrintTo(const TallWindow& w, std::ostream* os) { *os << w.name; }
class TallBars : public MenuOnCanvas, public ::testing::WithParamInterface<TallWindow> {};

TEST_P(TallBars, StandInsideTheWindowClearOfEachOther) {
  use_canvas(engine::canvas_for_window(GetParam().width, GetParam().height));
  ASSERT_TRUE(panel_fit::bars_in_lines());
  MenuBehavior::isInternetAvailabel = [] { return true; };  // the free coins shown
  start_menu();
  driver.run_for(0.2);
  std::vector<std::pair<const char*, Rect>> plates;
  for (const char* path : kBarPlates) {
    GameObject* o = find(path);
    ASSERT_TRUE(o && o->active_in_hierarchy()) << path;
    const Rect r = rect_of(o);
    EXPECT_TRUE(r.inside(canvas_rect())) << path << " " << r;
    expect_texts_inside(o);
    plates.emplace_back(path, r);
  }
  for (const char* path : kOtherPlates) plates.emplace_back(path, rect_of(find(path)));
  for (std::size_t i = 0; i < plates.size(); ++i)
    for (std::size_t j = i + 1; j < plates.size(); ++j)
      EXPECT_FALSE(plates[i].second.overlaps(plates[j].second))
          << plates[i].first << " " << plates[i].second << " over " << plates[j].first << " " << plates[j].second;
  // The bottom row in two lines: the timer and the blue buttons above the
  // wheel, the shop and exit.
  EXPECT_LT(rect_of(find("BottomButtons/wheel")).y1, rect_of(find("BottomButtons/achievements")).y0);
  EXPECT_LT(rect_of(find("BottomButtons/exit")).y1, rect_of(find("ChestButtons/TimerButon")).y0);
}

INSTANTIATE_TEST_SUITE_P(Windows, TallBars,
                         ::testing::Values(TallWindow{"w1080x1350", 1080, 1350}, TallWindow{"w1080x1250", 1080, 1250},
                                           TallWindow{"w1080x1920", 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 1080 x 1350 every caption of the bottom row and the top buttons is
// drawn at least as large, in window pixels, as in a 1280 x 720 window, in a
// box at least as wide for its text as there (a tenth wider in the bottom
// row): a caption that stands on one line there does here.
// (Before, the row was squeezed into the narrow window and "Daily Quests"
// broke into two lines of tiny text in Hindi.)
TEST_F(TallTables, BarCaptionsAreAsLargeAsInALandscapeWindow) {
  ASSERT_TRUE(panel_fit::bars_in_lines());
  MenuBehavior::isInternetAvailabel = [] { return true; };
  start_menu();
  driver.run_for(0.2);
  struct Caption {
    float pixels;  // the font's size in window pixels
    float box;     // the caption's width in window pixels
    bool widened;  // a button of the bottom row, wider in the two lines
  };
  auto captions = [&](int window_width) {
    std::vector<Caption> out;
    for (const char* path : kBarPlates) {
      std::vector<GameObject*> labels;
      labels_under(find(path), labels);
      for (GameObject* l : labels) {
        const float scale = l->transform().lossy_scale().x * pixels_per_unit(window_width);
        out.push_back({l->get_component<engine::Label>()->font_size * scale, l->transform().size().x * scale,
                       std::string_view(path).starts_with("BottomButtons/")});
      }
    }
    return out;
  };
  const std::vector<Caption> tall = captions(1080);
  // The same plates on the 1280 x 720 window's canvas.
  canvas.reset();
  use_canvas(engine::canvas_for_window(1280, 720));
  driver.run_for(0.1);
  engine.scenes().load_scene(SceneController::MAINMENU);
  driver.frame();
  driver.frame();
  root = engine.find("MainMenu");
  ASSERT_TRUE(root && !panel_fit::tall());
  const std::vector<Caption> landscape = captions(1280);
  ASSERT_EQ(tall.size(), landscape.size());
  ASSERT_FALSE(tall.empty());
  for (std::size_t i = 0; i < tall.size(); ++i) {
    EXPECT_GE(tall[i].pixels, landscape[i].pixels) << "caption " << i;
    // The bottom row's buttons give their text a tenth more room than
    // there: a caption's width does not shrink quite as fast as its font's
    // size ("Daily Reward" in Hindi broke into two lines at 0.52 window pixels
    // a unit without it).
    const float room = tall[i].widened ? 1.1f : 1.0f;
    EXPECT_GE(tall[i].box / tall[i].pixels, landscape[i].box / landscape[i].pixels * room - 1e-4f) << "caption " << i;
  }
}

// A click where each moved plate is drawn reaches it and opens what it opens.
struct BarClick {
  const char* name;
  const char* plate;
  const char* opens;  // nullptr: only the click is checked (an ad)
  bool online = false;
};
void PrintTo(const BarClick& c, std::ostream* os) { *os << c.name; }
class TallBarClicks : public TallTables, public ::testing::WithParamInterface<BarClick> {};

TEST_P(TallBarClicks, OpenWhatTheyOpen) {
  if (GetParam().online) MenuBehavior::isInternetAvailabel = [] { return true; };
  start_menu();
  driver.run_for(0.2);
  expect_tap_opens(GetParam().plate, GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Plates, TallBarClicks,
                         ::testing::Values(BarClick{"timer", "ChestButtons/TimerButon", "ChestPanel"},
                                           BarClick{"achievements", "BottomButtons/achievements", "AchievementsPanel"},
                                           BarClick{"quests", "BottomButtons/quests", "QuestsPanel"},
                                           BarClick{"daily", "BottomButtons/daily", "CalendarPanel"},
                                           BarClick{"wheel", "BottomButtons/wheel", "WheelPanel"},
                                           BarClick{"shop", "BottomButtons/shop", "ShopPanel"},
                                           BarClick{"exit", "BottomButtons/exit", "TryMoreApps"},
                                           BarClick{"rules", "TopButtons/rules", "RulesPanel"},
                                           BarClick{"settings", "TopButtons/settings", "SettingsPanel"},
                                           BarClick{"freeCoins", "Header/freeCoins", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the landscape canvases, and on one too little taller for the two
// lines and the shop's tall rows (a 4:3 window), the deck row and the shop
// are where they always were.
struct Window {
  const char* name;
  int width, height;
  bool tall;
};
class LandscapeTables : public MenuOnCanvas, public ::testing::WithParamInterface<Window> {};

TEST_P(LandscapeTables, StayWhereTheyWere) {
  use_canvas(engine::canvas_for_window(GetParam().width, GetParam().height));
  ASSERT_EQ(panel_fit::tall(), GetParam().tall);
  start_menu();
  driver.run_for(0.2);
  struct Place {
    const char* path;
    Rect at;
  };
  const Place places[] = {
      {"Tables/menuContent/deck1", {-945, -230, -545, 310}},
      {"Tables/menuContent/deck4", {555, -230, 955, 310}},
      {"CustomTableButton", {-240, -348, 240, -252}},
  };
  for (const Place& p : places) {
    const Rect r = rect_of(find(p.path));
    EXPECT_TRUE(r.x0 == p.at.x0 && r.y0 == p.at.y0 && r.x1 == p.at.x1 && r.y1 == p.at.y1) << p.path << " " << r;
  }
  // The bottom row and the header's buttons in one line each, kept to the
  // window's edges.
  const float extra = (engine::canvas_size().y - engine::kBaseCanvasHeight) / 2;
  const Place bars[] = {
      {"ChestButtons/TimerButon", {-870, -475 - extra, -570, -365 - extra}},
      {"BottomButtons/achievements", {-565, -495 - extra, -315, -395 - extra}},
      {"BottomButtons/exit", {710, -495 - extra, 960, -395 - extra}},
      {"TopButtons/settings", {750, 429 + extra, 950, 519 + extra}},
      {"Header/freeCoins", {280, 429 + extra, 540, 519 + extra}},
      {"Header/title", {-260, 387 + extra, 260, 537 + extra}},
  };
  for (const Place& p : bars) {
    const Rect r = rect_of(find(p.path));
    EXPECT_TRUE(r.x0 == p.at.x0 && r.y0 == p.at.y0 && r.x1 == p.at.x1 && r.y1 == p.at.y1) << p.path << " " << r;
  }
  driver.tap(deck(2));
  driver.run_for(0.8);
  EXPECT_EQ(menu->menuContent->transform().local_position().x, MenuBehavior::kDeckScroll[1]);
  EXPECT_EQ(rect_of(options(2)).x0, -587 - 850 + 400 + 100 + 400 + 20);

  ThemeManager* shop = open_shop_panel(root);
  driver.run_for(0.3);
  const Rect window = rect_of(find("ShopPanel/panel"));
  EXPECT_EQ(window.y1 - window.y0, 1020);
  const Rect first = rect_of(shop->CardFaceContent->child(0)->find_child("frame"));
  EXPECT_EQ(first.x0, -470);
  EXPECT_EQ(first.y1, 300 + 98);
  const Rect last_table = rect_of(shop->TableContent->child(3)->find_child("frame"));
  EXPECT_EQ(last_table.x1, -470 + 4 * 250 + 3 * 24);
  EXPECT_EQ(last_table.y0, -330 - 75);
  EXPECT_EQ(rect_of(find("ShopPanel/panel/row_CardFaceContent/title")).x0, -670 - 185);
}

INSTANTIATE_TEST_SUITE_P(Windows, LandscapeTables,
                         ::testing::Values(Window{"w1280x720", 1280, 720, false}, Window{"w1920x1080", 1920, 1080, false},
                                           Window{"w1280x960", 1280, 960, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game
