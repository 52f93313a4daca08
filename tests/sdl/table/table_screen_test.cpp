// The table as it is drawn: read back from the offscreen renderer while a
// real game runs. Where a check needs to know what an object puts on the
// screen, the frame is drawn once with it and once without, and the pixels
// that differ are where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <optional>
#include <vector>

#include "engine/headless_driver.h"
#include "engine/input.h"
#include "engine/keyboard_focus.h"
#include "engine/random.h"
#include "menu/game_settings.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/game_scene.h"
#include "sdl/art_textures.h"
#include "sdl/input.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"
#include "seats/bot.h"
#include "seats/draggable.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"
#include "table/seat.h"
#include "table/table_layout.h"
#include "table/trick_helper.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;
using engine::Vec2;
using game::BoardManager;
using game::Player;

class TableScreen : public ::testing::Test, protected OffscreenScreen, protected ScreenReading<TableScreen> {
  friend struct ScreenReading<TableScreen>;

 protected:
  void start_table(bool autoplay, std::uint64_t seed = 7, GameMode mode = GameMode::Katte, int dealer = 0) {
    start_table_scene(engine, driver, store, {.decks = 2, .mode = mode, .dealer = dealer, .autoplay = autoplay, .seed = seed});
  }
  ~TableScreen() override {
    UserPrefs::set_store(nullptr);
    game::Dealer::dealerPlyayerId = 0;
    BoardManager::gameMode = GameMode::Katte;
  }

  // The human's first turn, the hand of thirteen open: the last card raised
  // as legal (nullptr when none is, or the turn does not come).
  GameObject* first_turns_raised_card() {
    if (!driver.run_until([&] { return humans_turn() && Player::instance->handCards.size() == 13; }, 60)) return nullptr;
    driver.run_for(0.3);
    GameObject* chosen = nullptr;
    for (GameObject* g : Player::instance->handCards)
      if (Player::instance->raisesCard(g)) chosen = g;
    return chosen;
  }
  Vec2 pixel_of(engine::Vec3 canvas) const { return target.mapping().to_pixels({canvas.x, canvas.y}); }

  void press_escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    input.handle(e, engine, target);
  }

  bool humans_turn() {
    Player* p = Player::instance;
    return p && p->isMyTurn() && !p->isPlayed && !p->handCards.empty();
  }

  InputTranslator input;
};

TEST_F(TableScreen, CardsInTheTrickAreDrawnAtTheirSlots) {
  start_table(/*autoplay=*/true);
  bool decided = false;
  ASSERT_TRUE(driver.run_until(
      [&] {
        if (BoardManager::instance && !decided && BoardManager::instance->currentTrick.size() == 4) decided = true;
        return decided;
      },
      120));
  driver.run_for(0.8);  // every card has landed
  auto& slots = game::TrickHelper::instance->trickCards;
  ASSERT_EQ(slots.size(), 4u);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k + 1));
    GameObject* card = slots[k]->child(0);
    ASSERT_NE(card, nullptr);
    Box b = drawn_area(card);
    ASSERT_FALSE(b.empty());
    Vec2 at = pixel_of(slots[k]->transform().position());
    EXPECT_NEAR(b.centre().x, at.x, 2);
    EXPECT_NEAR(b.centre().y, at.y, 2);
    // Upright at the trick size (a slot's card is 126 x 193.3 canvas units),
    // which the table's layout scales for its seat count.
    const float scale = game::TableLayout::forSeats(4).trickScale;
    EXPECT_NEAR(b.x1 - b.x0 + 1, 126 * scale, 3);
    EXPECT_NEAR(b.y1 - b.y0 + 1, 193.3f * scale, 3);
  }
}

TEST_F(TableScreen, TrumpBadgeShowsInTheMiddleThenGoesToItsCorner) {
  start_table(/*autoplay=*/true);
  auto shown = [&] {
    auto* h = game::HakamManager::instance;
    return h && h->hakamDisplay && h->hakamDisplay->active_in_hierarchy() && BoardManager::instance->Hakam != 0;
  };
  ASSERT_TRUE(driver.run_until(shown, 200));
  GameObject* badge = game::HakamManager::instance->hakamDisplay;
  driver.run_for(0.4);  // growing in the middle of the table
  Box middle = drawn_area(badge);
  ASSERT_FALSE(middle.empty());
  EXPECT_NEAR(middle.centre().x, 960, 3);
  EXPECT_NEAR(middle.centre().y, 540, 3);
  EXPECT_GT(middle.x1 - middle.x0, 115) << "larger than at rest while it is shown";

  driver.run_for(2.0);  // back in its corner for the rest of the game
  Box corner = drawn_area(badge);
  ASSERT_FALSE(corner.empty());
  EXPECT_GT(corner.centre().x, 1700);
  EXPECT_LT(corner.centre().y, 200);
  EXPECT_NEAR(corner.x1 - corner.x0 + 1, 110, 3);
}

TEST_F(TableScreen, GreyedCardTakesNoClickAndALegalOneIsPlayed) {
  start_table(/*autoplay=*/false, 11);
  // Play the first enabled card on each turn until a turn greys some cards.
  GameObject* greyed = nullptr;
  for (int turn = 0; turn < 13 && !greyed; ++turn) {
    ASSERT_TRUE(driver.run_until([&] { return humans_turn(); }, 120));
    driver.frame();
    auto& hand = Player::instance->handCards;
    for (GameObject* g : hand)
      if (!Player::looksEnabled(g)) greyed = g;
    if (!greyed) {
      driver.click(game::cardOf(hand.front())->button);
      driver.run_until([&] { return !humans_turn(); }, 5);
    }
  }
  ASSERT_NE(greyed, nullptr) << "no turn with a card the rules forbid";
  EXPECT_EQ(greyed->get_component<engine::Image>()->tint, game::kDisabledTint);

  // The part of a hand card that is seen: up to where the next card covers it.
  auto visible_point = [&](GameObject* g) {
    auto& hand = Player::instance->handCards;
    draw();
    const DrawItem* it = list.find(g);
    auto pos = std::find(hand.begin(), hand.end(), g);
    float left = it->corners[0].x, right = it->corners[1].x;
    if (pos + 1 != hand.end()) right = list.find(*(pos + 1))->corners[0].x;
    return engine::Vec3{(left + right) / 2, it->centre().y, 0};
  };
  engine::Vec3 grey_at = visible_point(greyed);
  ASSERT_EQ(engine::InputSystem::hit_test(engine, {grey_at.x, grey_at.y}).object, greyed);

  std::size_t before = Player::instance->handCards.size();
  click_pixel(pixel_of(grey_at));
  driver.frames(3);
  EXPECT_EQ(Player::instance->handCards.size(), before);
  EXPECT_TRUE(humans_turn()) << "the turn still waits";

  GameObject* legal = nullptr;
  for (GameObject* g : Player::instance->handCards)
    if (Player::looksEnabled(g)) legal = g;
  ASSERT_NE(legal, nullptr);
  click_pixel(pixel_of(visible_point(legal)));
  driver.frames(3);
  EXPECT_EQ(Player::instance->handCards.size(), before - 1);
  EXPECT_EQ(std::count(Player::instance->handCards.begin(), Player::instance->handCards.end(), legal), 0);
}

TEST_F(TableScreen, BackKeyAsksBeforeQuittingAndStopsTheTable) {
  start_table(/*autoplay=*/true);
  driver.run_for(8);
  auto* menu = engine.find("GameMenu")->get_component<game::GameSettings>();
  GameObject* question = menu->exit.get();
  ASSERT_FALSE(question->active_self());

  press_escape();
  driver.frame();
  EXPECT_TRUE(question->active_self());
  EXPECT_EQ(menu->warningText->text, "Are You Sure You Want To Quit!");
  EXPECT_EQ(engine.time().time_scale, 0);
  double t = engine.time().time;
  int tricks = BoardManager::instance->handsPlayed;
  driver.run_for(5);
  EXPECT_EQ(engine.time().time, t);
  EXPECT_EQ(BoardManager::instance->handsPlayed, tricks);
  // It is on the screen, over the middle of the table.
  Box b = drawn_area(question);
  ASSERT_FALSE(b.empty());
  EXPECT_LE(b.x0, 960);
  EXPECT_GE(b.x1, 960);
}

}  // namespace
}  // namespace zorvi::sdl

namespace zorvi::sdl {
namespace {

TEST_F(TableScreen, ABotsHiddenCardLiesSpinningBesideItsSeat) {
  start_table(/*autoplay=*/true, 7, GameMode::Hide, /*dealer=*/4);  // seat 1 leads, so it hides
  game::Bot* bot = nullptr;
  ASSERT_TRUE(driver.run_until(
      [&] {
        BoardManager* b = BoardManager::instance;
        if (!b || b->Players.empty()) return false;
        bot = b->Players[0]->get_component<game::Bot>();
        return bot && bot->hiddenCard;
      },
      40));
  driver.run_for(0.4);
  ASSERT_EQ(BoardManager::instance->Hakam, 0) << "the card must still lie hidden";
  keep_frame("bot_hidden_card");
  GameObject* card = bot->hiddenCard;
  const Box drawn = drawn_area(card);
  ASSERT_FALSE(drawn.empty()) << "nothing of the hidden card is drawn";
  // Face down: the card's picture is the back.
  const game::Card* c = card->get_component<game::Card>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isFaceUp);
  // Beside the seat: within a card's reach of the seat, not over its picture.
  const Vec2 seat = pixel_of(bot->game_object()->transform().position());
  const Vec2 at = drawn.centre();
  EXPECT_LT(std::abs(at.y - seat.y), 200) << "drawn at " << at.x << "," << at.y << ", seat at " << seat.x << "," << seat.y;
  EXPECT_LT(std::abs(at.x - seat.x), 300) << "drawn at " << at.x << "," << at.y << ", seat at " << seat.x << "," << seat.y;
  EXPECT_GT(std::abs(at.x - seat.x) + std::abs(at.y - seat.y), 60) << "hidden under the seat's picture";
  // Big enough to be seen as a card: at least half the trick card's height.
  EXPECT_GT(drawn.y1 - drawn.y0, 90);
  // It spins: a moment later it covers another area.
  driver.run_for(0.5);
  const Box later = drawn_area(card);
  EXPECT_TRUE(later.x0 != drawn.x0 || later.y0 != drawn.y0 || later.x1 != drawn.x1 || later.y1 != drawn.y1);
}

}  // namespace
}  // namespace zorvi::sdl

namespace zorvi::sdl {
namespace {

TEST_F(TableScreen, TheRateUsPopupShowsItsButtonsAndALaterClickClosesIt) {
  UserPrefs::set_store(&store);
  UserPrefs::set_GamesPlayed(4);  // the game about to be played is the fifth
  start_table(/*autoplay=*/true);
  ASSERT_TRUE(driver.run_until(
      [] { return BoardManager::instance && BoardManager::instance->rateUsPopup->active_in_hierarchy(); }, 400));
  driver.run_for(4.5);  // the score board is up under it
  keep_frame("rate_us");
  GameObject* popup = BoardManager::instance->rateUsPopup;
  const Box panel = drawn_area(popup);
  ASSERT_FALSE(panel.empty());
  GameObject* later = nullptr;
  for (const char* name : {"Rate", "Later"}) {
    GameObject* b = popup->find_child(name);
    ASSERT_NE(b, nullptr) << name;
    const Box drawn = drawn_area(b);
    ASSERT_FALSE(drawn.empty()) << name << " is not drawn";
    EXPECT_TRUE(drawn.x0 >= panel.x0 && drawn.x1 <= panel.x1 && drawn.y0 >= panel.y0 && drawn.y1 <= panel.y1)
        << name << " lies outside the panel";
    if (std::string(name) == "Later") later = b;
  }
  // A pointer's click on "Later", where it is drawn, closes the popup.
  click_pixel(drawn_area(later).centre());
  driver.frames(2);
  EXPECT_FALSE(popup->active_in_hierarchy());
  EXPECT_EQ(UserPrefs::RateUs(), 0);
  keep_frame("rate_us_closed");
}

}  // namespace
}  // namespace zorvi::sdl

// What a player must read stays readable: names are never under a card,
// panels hide what lies under their text, the played card flies over the
// hand, a paused table says so.
namespace zorvi::sdl {
namespace {

TEST_F(TableScreen, TheFirstDealerDrawPutsNoCardOverAName) {
  start_table(/*autoplay=*/true, /*seed=*/7, GameMode::Katte, /*dealer=*/0);
  // The drawn cards have landed face up once the winner's marker shows.
  ASSERT_TRUE(driver.run_until([] { return game::Dealer::dealerPlyayerId != 0; }, 20));
  driver.run_for(0.6);
  keep_frame("first_dealer_draw");
  std::vector<GameObject*> drawn;
  for (const auto& c : game::Dealer::instance->deckTransform->children())
    if (!c->is_destroyed() && game::cardOf(c.get())) drawn.push_back(c.get());
  ASSERT_EQ(drawn.size(), 4u);
  for (GameObject* seat : BoardManager::instance->Players) {
    engine::Label* label = game::Seat::of(seat)->playerName;
    if (label->text.empty()) label->text = "Guest";  // the human's name, from a profile this store lacks
    const Box name = drawn_area(label->game_object());
    ASSERT_FALSE(name.empty());
    for (GameObject* card : drawn) EXPECT_FALSE(drawn_area(card).overlaps(name)) << seat->name();
  }
}

TEST_F(TableScreen, TheScoreBoardIsOpaqueAndItsButtonsLieInside) {
  start_table(/*autoplay=*/true);
  ASSERT_TRUE(run_until_score_board(driver));
  keep_frame("score_board");
  GameObject* panel = game::ScoreBoard::instance->scoreBoardPopup->find_child("Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_in_hierarchy());
  const Box board = drawn_area(panel);
  ASSERT_FALSE(board.empty());
  // Nothing of the table shows through the panel: the table top, the seats and
  // the pot change no pixel inside it (a margin for the rounded corners).
  std::vector<GameObject*> under = BoardManager::instance->Players;
  under.push_back(engine.find("TableTop"));
  under.push_back(engine.find("Pot"));
  const int m = 30;
  for (GameObject* g : under) {
    ASSERT_NE(g, nullptr);
    std::vector<Uint32> with = pixels();
    g->set_active(false);
    std::vector<Uint32> without = pixels();
    g->set_active(true);
    const int w = target.surface()->w;
    int seen = 0;
    for (int y = board.y0 + m; y <= board.y1 - m; ++y)
      for (int x = board.x0 + m; x <= board.x1 - m; ++x)
        if (with[static_cast<std::size_t>(y) * w + x] != without[static_cast<std::size_t>(y) * w + x]) ++seen;
    EXPECT_EQ(seen, 0) << g->name() << " shows through the score board";
  }
  for (const char* name : {"NextRound", "MainMenu"}) {
    GameObject* b = panel->find_child(name);
    ASSERT_NE(b, nullptr) << name;
    const Box drawn = drawn_area(b);
    EXPECT_TRUE(drawn.x0 >= board.x0 && drawn.x1 <= board.x1 && drawn.y0 >= board.y0 && drawn.y1 <= board.y1)
        << name << " crosses the board's border";
  }
}

TEST_F(TableScreen, TheHumansPlayedCardFliesOverTheHand) {
  start_table(/*autoplay=*/false);
  GameObject* chosen = first_turns_raised_card();
  ASSERT_NE(chosen, nullptr);
  // A legal card stands above the row.
  EXPECT_GT(chosen->transform().local_position().y, 0);
  chosen->get_component<engine::Button>()->click();
  driver.run_for(0.1);  // still low over the hand
  keep_frame("played_card_over_hand");
  GameObject* hand = Player::instance->handTransform;
  const Box card = drawn_area(chosen);
  ASSERT_FALSE(card.empty());
  // Hiding the hand changes nothing where the flying card is drawn.
  std::vector<Uint32> with = pixels();
  hand->set_active(false);
  std::vector<Uint32> without = pixels();
  hand->set_active(true);
  const int w = target.surface()->w;
  const Vec2 c = card.centre();
  int changed = 0;
  for (int y = static_cast<int>(c.y) - 20; y <= static_cast<int>(c.y) + 20; ++y)
    for (int x = static_cast<int>(c.x) - 20; x <= static_cast<int>(c.x) + 20; ++x)
      if (with[static_cast<std::size_t>(y) * w + x] != without[static_cast<std::size_t>(y) * w + x]) ++changed;
  EXPECT_EQ(changed, 0) << "the hand is drawn over the played card";
}

TEST_F(TableScreen, APausedTableSaysSoAndItsButtonIsLit) {
  start_table(/*autoplay=*/true);
  driver.run_for(3);
  GameObject* pause = engine.find("PauseGame");
  ASSERT_NE(pause, nullptr);
  GameObject* banner = pause->parent()->find_child("PausedBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->active_in_hierarchy());
  ASSERT_NE(pause, nullptr);
  click_pixel(drawn_area(pause).centre());
  driver.frames(2);
  keep_frame("paused");
  EXPECT_TRUE(banner->active_in_hierarchy());
  EXPECT_FALSE(drawn_area(banner).empty());
  EXPECT_EQ(pause->get_component<engine::Image>()->picture, "ui/button_gold");
  EXPECT_TRUE(BoardManager::isPaused());
  click_pixel(drawn_area(pause).centre());
  driver.frames(2);
  EXPECT_FALSE(banner->active_in_hierarchy());
}

}  // namespace
}  // namespace zorvi::sdl

namespace zorvi::sdl {
namespace {

// At the table: a legal card dragged onto the trick is not played and goes
// back to the hand; the same card clicked is played.
TEST_F(TableScreen, ADraggedCardIsNotPlayedAndAClickStillPlaysIt) {
  start_table(/*autoplay=*/false);
  GameObject* chosen = first_turns_raised_card();
  ASSERT_NE(chosen, nullptr);
  const engine::Vec3 place = chosen->transform().local_position();
  const engine::Vec3 at = chosen->transform().position();
  // Pressed on its visible top edge, which no later card covers.
  const Vec2 from{at.x - 50, at.y + 90};
  engine.push_input(engine::InputEvent::down(from));
  driver.frame();
  for (Vec2 p : {Vec2{from.x, from.y + 100}, Vec2{0, 40}}) {
    engine.push_input(engine::InputEvent::move(p));
    driver.frame();
  }
  EXPECT_NEAR(chosen->transform().position().y, 40, 1) << "the card follows the pointer";
  engine.push_input(engine::InputEvent::up({0, 40}));
  driver.frames(3);
  EXPECT_FALSE(Player::instance->isPlayed) << "a drag never plays";
  EXPECT_TRUE(humans_turn());
  EXPECT_EQ(chosen->parent(), Player::instance->handTransform);
  EXPECT_NEAR(chosen->transform().local_position().x, place.x, 0.01f);
  EXPECT_NEAR(chosen->transform().local_position().y, place.y, 0.01f);
  auto* drag = chosen->get_component<game::Draggable>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->canDrop()) << "let go over the trick";
  engine.push_input(engine::InputEvent::click(from));
  driver.frames(2);
  EXPECT_TRUE(Player::instance->isPlayed) << "a click plays it";
}

// By keyboard through the front-end: Tab puts the gold ring around the
// table's buttons; a close of the window mid-game asks first, and Tab then
// reaches the question's buttons; a second close quits.
TEST_F(TableScreen, TabRingsTheTablesButtonsAndAWindowCloseAsksFirst) {
  start_table(/*autoplay=*/false);
  ASSERT_TRUE(driver.run_until([&] { return humans_turn(); }, 120));
  auto* ring = engine.find("KeyboardFocus")->get_component<engine::KeyboardFocus>();
  auto send = [&](SDL_Event e) {
    input.handle(e, engine, target);
    driver.frame();
  };
  SDL_Event tab{};
  tab.type = SDL_KEYDOWN;
  tab.key.keysym.sym = SDLK_TAB;
  auto tab_to = [&](const char* name) {
    for (int i = 0; i < 20; ++i) {
      send(tab);
      if (ring->focused() && ring->focused()->game_object()->name() == name) return true;
    }
    return false;
  };
  auto gold = [](SDL_Color c) { return c.r > 230 && c.g > 190 && c.g < 235 && c.b > 60 && c.b < 120; };
  // The ring's middle on the four sides of a control, kept on the canvas.
  auto ringed = [&](const GameObject* control) {
    draw();
    const engine::Vec3 c = control->transform().position();
    const Vec2 size = control->transform().size();
    const float gap = 8 + 3, edge_x = 960 - 3, edge_y = 540 - 3;
    for (Vec2 p : {Vec2{c.x, std::min(c.y + size.y / 2 + gap, edge_y)}, Vec2{c.x, std::max(c.y - size.y / 2 - gap, -edge_y)},
                   Vec2{std::max(c.x - size.x / 2 - gap, -edge_x), c.y}, Vec2{std::min(c.x + size.x / 2 + gap, edge_x), c.y}}) {
      const Vec2 px = pixel_of({p.x, p.y, 0});
      if (!gold(target.pixel(static_cast<int>(px.x), static_cast<int>(px.y)))) return false;
    }
    return true;
  };
  ASSERT_TRUE(tab_to("PauseGame"));
  EXPECT_TRUE(ringed(ring->focused()->game_object()));
  keep_frame("keyboard-ring-pause");

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(input.handle(close, engine, target), EventResult::None);
  driver.frame();
  auto* menu = engine.find("GameMenu")->get_component<game::GameSettings>();
  ASSERT_TRUE(menu->exit->active_self());
  EXPECT_FALSE(engine.application().quit_requested);
  ASSERT_TRUE(tab_to("No"));
  EXPECT_TRUE(ringed(ring->focused()->game_object()));
  keep_frame("keyboard-ring-quit-question");
  input.handle(close, engine, target);
  driver.frame();
  EXPECT_TRUE(engine.application().quit_requested);
}

}  // namespace
}  // namespace zorvi::sdl
