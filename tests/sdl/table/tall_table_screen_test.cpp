// The table in a tall 1080 x 1350 window, read back from the offscreen
// renderer while a real game runs: the hand whole on the window and
// clickable, no name under a trick card, the quit question opaque and inside
// the window. As in table_screen_test.cpp, what an object puts on the screen
// is the pixels that change when it is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/canvas_size.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "menu/game_settings.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "scenes/game_scene.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/input.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/window.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"
#include "table/seat.h"
#include "table/trick_helper.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;
using engine::Vec2;
using game::BoardManager;
using game::Player;

constexpr int kWidth = 1080, kHeight = 1350;

// The seat counts by their deck counts: two decks seat four, three six, four eight.
struct SeatsCase {
  const char* name;
  int decks, seats;
};
constexpr SeatsCase kSeats[] = {{"FourSeats", 2, 4}, {"SixSeats", 3, 6}, {"EightSeats", 4, 8}};

class TallTableScreen : public ::testing::TestWithParam<SeatsCase>, protected ScreenReading<TallTableScreen> {
  friend struct ScreenReading<TallTableScreen>;

 protected:
  void start_table(bool autoplay, std::uint64_t seed = 7) {
    // Dealer 1: no first-dealer draw.
    start_table_scene(engine, driver, store, {.decks = GetParam().decks, .dealer = 1, .autoplay = autoplay, .seed = seed});
  }
  ~TallTableScreen() override {
    UserPrefs::set_store(nullptr);
    game::Dealer::dealerPlyayerId = 0;
    game::Dealer::deckCount = 2;
  }

  void draw() {
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
  }
  static bool inside_window(const Box& b) { return b.x0 >= 0 && b.y0 >= 0 && b.x1 < kWidth && b.y1 < kHeight; }
  bool humans_turn() {
    Player* p = Player::instance;
    return p && p->isMyTurn() && !p->isPlayed && !p->handCards.empty();
  }

  // The canvas of the tall window, before anything is laid out or mapped.
  engine::CanvasSizeScope canvas{engine::canvas_for_window(kWidth, kHeight)};
  TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  OffscreenTarget target{kWidth, kHeight};
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  DrawList list;
  InputTranslator input;
};

TEST_P(TallTableScreen, TheWholeHandIsOnTheWindowAndAClickOnACardPlaysIt) {
  start_table(/*autoplay=*/false);
  ASSERT_TRUE(driver.run_until([&] { return humans_turn() && Player::instance->handCards.size() == 13; }, 120));
  driver.run_for(0.3);  // the playable cards have risen
  keep_frame("tall_hand_" + std::to_string(GetParam().seats));
  const std::vector<GameObject*> hand = Player::instance->handCards;
  for (GameObject* card : hand) EXPECT_TRUE(inside_window(placed(card))) << card->name() << " leaves the window";
  // A playable card, clicked on the strip of it that shows (the next card
  // covers the rest), is played.
  GameObject* chosen = nullptr;
  std::size_t at = 0;
  for (std::size_t i = 0; i < hand.size() && !chosen; ++i)
    if (Player::instance->raisesCard(hand[i])) chosen = hand[i], at = i;
  ASSERT_NE(chosen, nullptr);
  const Box whole = placed(chosen);
  const int strip = at + 1 < hand.size() ? placed(hand[at + 1]).x0 : whole.x1;
  click_pixel({(whole.x0 + strip) / 2.0f, (whole.y0 + whole.y1) / 2.0f});
  driver.frame();
  EXPECT_TRUE(Player::instance->isPlayed) << "the click did not reach the card";
  EXPECT_EQ(Player::instance->handCards.size(), 12u);
}

TEST_P(TallTableScreen, NoTrickCardCoversAName) {
  start_table(/*autoplay=*/true);
  // Every slot holds its card.
  auto full = [] {
    auto* helper = game::TrickHelper::instance;
    if (!helper || helper->trickCards.empty()) return false;
    for (GameObject* slot : helper->trickCards)
      if (!slot || slot->child_count() == 0) return false;
    return true;
  };
  ASSERT_TRUE(driver.run_until(full, 200));
  driver.run_for(0.1);  // the last card has landed
  keep_frame("tall_trick_" + std::to_string(GetParam().seats));
  std::vector<Box> cards;
  for (GameObject* slot : game::TrickHelper::instance->trickCards) cards.push_back(drawn_area(slot->child(0)));
  for (GameObject* seat : BoardManager::instance->Players) {
    engine::Label* label = game::Seat::of(seat)->playerName;
    if (label->text.empty()) label->text = "Guest";  // the human's name, from a profile this store lacks
    const Box name = drawn_area(label->game_object());
    ASSERT_FALSE(name.empty()) << seat->name();
    EXPECT_TRUE(inside_window(name)) << seat->name();
    for (const Box& card : cards) EXPECT_FALSE(card.overlaps(name)) << "a trick card on the name of " << seat->name();
  }
}

// The score board is as tall as its rows: no band of it, from its top border
// down to its bottom one, is empty for more than a row's height, its rows
// are the table's seats, and its buttons lie inside its border.
TEST_P(TallTableScreen, TheScoreBoardIsSizedForItsRows) {
  start_table(/*autoplay=*/true);
  ASSERT_TRUE(run_until_score_board(driver));
  keep_frame("tall_score_board_" + std::to_string(GetParam().seats));
  GameObject* panel = game::ScoreBoard::instance->scoreBoardPopup->find_child("Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_in_hierarchy());
  const Box board = placed(panel);
  EXPECT_TRUE(inside_window(board));
  // What the panel shows, as bands of pixel rows.
  std::vector<std::pair<int, int>> bands;
  int rows = 0;
  auto add = [&](GameObject* g) {
    const Box b = placed(g);
    EXPECT_TRUE(b.x0 >= board.x0 && b.x1 <= board.x1 && b.y0 >= board.y0 && b.y1 <= board.y1)
        << g->name() << " crosses the board's border";
    bands.emplace_back(b.y0, b.y1);
  };
  for (const auto& child : panel->children()) {
    if (!child->active_self() || child->name() == "Divider") continue;
    if (child->name() == "Team1Rows" || child->name() == "Team2Rows") {
      for (const auto& row : child->children())
        if (row->active_self()) add(row->find_child("RowPlate")), ++rows;
    } else if (!engine::first_label(child.get()) || !engine::first_label(child.get())->text.empty()) {
      add(child.get());
    }
  }
  EXPECT_EQ(rows, GetParam().seats);
  std::sort(bands.begin(), bands.end());
  const int row_height = placed(panel->find_child("Team1Rows")->child(0)->find_child("RowPlate")).y1 -
                         placed(panel->find_child("Team1Rows")->child(0)->find_child("RowPlate")).y0;
  int reached = board.y0, widest = 0;
  for (const auto& [top, bottom] : bands) {
    widest = std::max(widest, top - reached);
    reached = std::max(reached, bottom);
  }
  widest = std::max(widest, board.y1 - reached);
  EXPECT_LT(widest, row_height) << "an empty band of " << widest << " px in a board " << board.y1 - board.y0 << " px tall";
}

INSTANTIATE_TEST_SUITE_P(Seats, TallTableScreen, ::testing::ValuesIn(kSeats),
                         [](const auto& info) { return std::string(info.param.name); });

using TallTableAlone = TallTableScreen;

// The quit question asked during play lies inside the window, and nothing of
// the table shows through its panel.
TEST_P(TallTableAlone, TheQuitQuestionIsOpaqueAndInsideTheWindow) {
  start_table(/*autoplay=*/true);
  driver.run_for(8);
  auto* menu = engine.find("GameMenu")->get_component<game::GameSettings>();
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;  // the back key asks
  input.handle(escape, engine, target);
  driver.frame();
  GameObject* question = menu->exit.get();
  ASSERT_TRUE(question->active_self());
  keep_frame("tall_quit");
  GameObject* panel = question->find_child("panel");
  ASSERT_NE(panel, nullptr);
  const Box box = drawn_area(panel);
  ASSERT_FALSE(box.empty());
  EXPECT_TRUE(inside_window(box));
  const std::vector<Uint32> with = pixels();
  engine.find("TableTop")->set_active(false);
  const std::vector<Uint32> without = pixels();
  const int m = 20;  // the rounded corners
  int seen = 0;
  for (int y = box.y0 + m; y <= box.y1 - m; ++y)
    for (int x = box.x0 + m; x <= box.x1 - m; ++x)
      if (with[static_cast<std::size_t>(y) * kWidth + x] != without[static_cast<std::size_t>(y) * kWidth + x]) ++seen;
  EXPECT_EQ(seen, 0) << "the table top shows through the quit question";
}

INSTANTIATE_TEST_SUITE_P(FourSeats, TallTableAlone, ::testing::Values(kSeats[0]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sdl
