// A whole game by keyboard alone: the arrows move the focus over the cards
// that may be clicked, Enter plays the focused one, L shows the last trick.
#include "scenes/keyboard_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/keyboard_focus.h"
#include "menu/game_settings.h"
#include "scenes/last_trick_view.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

// Looks the component up afresh from the current engine, so call it once build() has made the
// table. A missing Game object, child or component gives null rather than a crash.
KeyboardPlay* keyboard() {
  engine::GameObject* game = engine::Engine::current()->find("Game");
  engine::GameObject* k = game ? game->find_child("KeyboardPlay") : nullptr;
  return k ? k->get_component<KeyboardPlay>() : nullptr;
}

struct KeyboardCase {
  const char* name;
  TableSetup table;
};

class KeyboardGame : public TableFixture, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardGame, IsPlayedToTheEndWithTheArrowsAndEnter) {
  configure(GetParam().table);
  build(false);  // no auto-player: only the keys play the human's seat
  KeyboardPlay* k = keyboard();
  ASSERT_NE(k, nullptr);
  // These counters live outside the predicate because it runs many times. Starting lastHandsPlayed
  // at -1 makes it differ from any real count at the first pass; the handsPlayed > 0 test then
  // keeps L back until a trick has been played.
  int humanPlays = 0, hidden = 0, lastTrickOpened = 0;
  int lastHandsPlayed = -1;
  const bool done = driver.run_until(
      [&] {
        Player* human = Player::instance;
        BoardManager* board = BoardManager::instance;
        // One batch of keys at a time: while input is still pending nothing more is queued, and
        // only the end of the game is reported. Without this wait every pass would pile further
        // keys on the same turn.
        if (!human || !board || engine.input().pending() != 0) return board && board->isGameOver;
        const auto cards = KeyboardPlay::candidates(*human);
        if (!cards.empty()) {
          // Right twice, then Enter: the focus always lies on a candidate.
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Enter));
          // Counts batches of keys sent, not cards seen to leave the hand. hideCard is read here,
          // before the queued Enter is handled, so it tells which kind of play the keys were meant
          // for.
          if (human->hideCard) ++hidden; else ++humanPlays;
        }
        if (board->handsPlayed != lastHandsPlayed && board->handsPlayed > 0 && lastTrickOpened < 2) {
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::L));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::L));
          ++lastTrickOpened;
        }
        // Updated only on passes that got beyond the pending check, so a trick that ends while
        // keys are waiting is still noticed on the next free pass.
        lastHandsPlayed = board->handsPlayed;
        return board->isGameOver;
      },
      600);
  // A stalled game is described before the fatal check below ends the test. The counts tell a hand
  // that was never turned up or has no buttons from one where the keys had no effect.
  if (!done) {
    describe();
    Player* human = Player::instance;
    int faceUp = 0, withButton = 0;
    for (auto* g : human->handCards) {
      faceUp += cardOf(g)->isFaceUp;
      withButton += cardOf(g)->button != nullptr;
    }
    ADD_FAILURE() << "hideCard " << human->hideCard << " myTurn " << human->isMyTurn() << " candidates "
                  << KeyboardPlay::candidates(*human).size() << " faceUp " << faceUp << " buttons " << withButton
                  << " plays " << humanPlays << " hidden " << hidden;
  }
  ASSERT_TRUE(done);
  EXPECT_GT(humanPlays, 0);
  // The cap of two in the predicate makes this exact: fewer means the hand count was not seen to
  // change twice.
  EXPECT_EQ(lastTrickOpened, 2);
  if (GetParam().table.mode == GameMode::Hide && BoardManager::instance->round()->hideCardPlayer() == 4) {
    EXPECT_GT(hidden, 0);
  }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Tables, KeyboardGame,
                         ::testing::Values(KeyboardCase{"FourSeatsKatte", {2, true, GameMode::Katte, 100, 2}},
                                           KeyboardCase{"FourSeatsHideHumanLeads", {1, false, GameMode::Hide, 100, 3}},
                                           KeyboardCase{"EightSeats", {4, true, GameMode::Katte, 100, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFixture, TheFocusMovesOnlyOverTheCardsThatMayBeClicked) {
  configure({2, true, GameMode::Katte, 100, 3});  // the human leads the first trick
  build(false);
  KeyboardPlay* k = keyboard();
  ASSERT_TRUE(driver.run_until(
      [&] {
        Player* human = Player::instance;
        // An empty hand is refused before the loop, which would find no card face down in it and
        // so take it for turned up.
        if (dealtRaised != 1 || !human || human->handCards.empty()) return false;
        for (auto* g : human->handCards)
          if (!cardOf(g)->isFaceUp) return false;  // the hand is still being turned up
        return !KeyboardPlay::candidates(*human).empty();
      },
      60));
  const auto cards = KeyboardPlay::candidates(*Player::instance);
  // Two presses more than there are cards, to go past the end. With 5 cards the seven presses land
  // on 0, 1, 2, 3, 4, 0, 1.
  for (std::size_t i = 0; i < cards.size() + 2; ++i) {
    engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
    driver.frame();
    // The list must stay as it was taken before the loop, since the expected positions below are
    // indexes into it.
    EXPECT_EQ(KeyboardPlay::candidates(*Player::instance), cards);
    // A focus outside the candidates fails here too: find then returns the end, whose offset is
    // cards.size(), a value i % cards.size() can never reach.
    EXPECT_EQ(std::find(cards.begin(), cards.end(), k->focused()) - cards.begin(), static_cast<long>(i % cards.size())) << "press " << i;  // the first press takes the first card
    ASSERT_NE(k->focused()->find_child("KeyFocus"), nullptr);
  }
  // The last press had i = cards.size() + 1, which is index 1, or 0 with a single card. One step
  // left from there is index 0, and that is what the modulo below comes to.
  engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Left));
  driver.frame();
  EXPECT_EQ(k->focused(), cards[cards.size() % cards.size()]);
}

// Tab over the table's controls: the ring of the table's KeyboardFocus.
class TableTabTest : public TableFixture {
 protected:
  // A failed ASSERT in here keeps GoogleTest from running the test body, so the tests may use ring
  // and handSize without checking them again.
  void SetUp() override {
    TableFixture::SetUp();
    GameSettings::slideIn = false;
    configure({2, true, GameMode::Katte, 100, 3});  // the human leads the first trick
    build(false);
    engine::GameObject* f = engine.find("KeyboardFocus");
    ASSERT_TRUE(f);
    ring = f->get_component<engine::KeyboardFocus>();
    ASSERT_TRUE(ring);
    // The human's turn, the hand turned up.
    ASSERT_TRUE(driver.run_until(
        [&] {
          Player* human = Player::instance;
          if (dealtRaised != 1 || !human || human->handCards.empty()) return false;
          for (auto* g : human->handCards)
            if (!cardOf(g)->isFaceUp) return false;
          return !KeyboardPlay::candidates(*human).empty();
        },
        60));
    // Taken only now, with the hand dealt and turned up, as humanPlayed() measures against it.
    handSize = Player::instance->handCards.size();
  }
  // slideIn is static and would carry over into the next test, and a test stopped by a failed
  // ASSERT may leave it set. It runs before the base's TearDown, the reverse of SetUp.
  void TearDown() override {
    GameSettings::slideIn = false;
    engine.set_time_scale(1);
    TableFixture::TearDown();
  }
  // The key is queued before the first frame, and the second frame gives what it set off time to
  // show, so a check may follow directly.
  void key(engine::KeyCode k) {
    engine.push_input(engine::InputEvent::game_key(k));
    driver.frame();
    driver.frame();
  }
  std::string focusedName() const {
    engine::Selectable* s = ring->focused();
    return s ? s->game_object()->name() : "";
  }
  // Tab until the control named `name` has the ring; false after a whole round.
  bool tabTo(const std::string& name) {
    // The bound turns a control that is absent into false instead of an endless loop. Tab is
    // pressed before the first look, so a control that already has the ring is found only after
    // going all the way round.
    for (int i = 0; i < 40; ++i) {
      key(engine::KeyCode::Tab);
      if (focusedName() == name) return true;
    }
    return false;
  }
  // The names the ring visits over one round of Tab, from where it is.
  std::vector<std::string> round() {
    // Stops when the first name comes up again, leaving the ring on that first control, which
    // callers rely on. Stops at Resume, Speaker, Quit, Resume return three names with the ring on
    // Resume. Names are compared, so the first one must be unique in the round.
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
      key(engine::KeyCode::Tab);
      if (!seen.empty() && focusedName() == seen.front()) break;
      seen.push_back(focusedName());
    }
    return seen;
  }
  bool humanPlayed() const { return Player::instance->handCards.size() < handSize; }

  engine::KeyboardFocus* ring = nullptr;
  std::size_t handSize = 0;
};

TEST_F(TableTabTest, TabWalksTheTablesButtonsNeverTheCards) {
  const std::vector<std::string> seen = round();
  for (const char* want : {"PauseGame", "MenuButton", "HideBotsCard", "LastTrickButton"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), want), seen.end()) << want;
  EXPECT_TRUE(ring->ring()->active_in_hierarchy());
  key(engine::KeyCode::BackTab);  // from the first, back to the last
  EXPECT_EQ(focusedName(), seen.back());
  // The BackTab left the ring on the last control, so the first Tab here wraps to the first and
  // the loop visits the whole round once.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    key(engine::KeyCode::Tab);
    ASSERT_TRUE(ring->focused());
    EXPECT_EQ(ring->focused()->game_object()->get_component<Card>(), nullptr) << focusedName();
  }
  EXPECT_EQ(KeyboardPlay::candidates(*Player::instance).empty(), false) << "Tab plays nothing";
  EXPECT_FALSE(humanPlayed());
}

TEST_F(TableTabTest, EnterClicksPauseAndMenu) {
  ASSERT_TRUE(tabTo("PauseGame"));
  key(engine::KeyCode::Enter);
  EXPECT_TRUE(BoardManager::isPaused());
  key(engine::KeyCode::Space);  // the ring stays: pressed again, the table goes on
  EXPECT_FALSE(BoardManager::isPaused());
  ASSERT_TRUE(tabTo("MenuButton"));
  key(engine::KeyCode::Enter);
  EXPECT_TRUE(GameSettings::slideIn);
  driver.run_for(1);  // slid in over its dimming
  // The exact list also shows that the table's own buttons are out of the ring while the menu is
  // in.
  EXPECT_EQ(round(), (std::vector<std::string>{"Resume", "Speaker", "Quit"}));
  ASSERT_EQ(focusedName(), "Resume");
  key(engine::KeyCode::Enter);
  EXPECT_FALSE(GameSettings::slideIn);
  EXPECT_FALSE(humanPlayed());
}

TEST_F(TableTabTest, EnterOnAControlPlaysNoCardAndAnArrowBringsTheCardsBack) {
  ASSERT_TRUE(tabTo("HideBotsCard"));
  key(engine::KeyCode::Enter);
  key(engine::KeyCode::Enter);
  // A card wrongly played by these Enters gets time to leave the hand before the hand is counted.
  driver.run_for(1);
  EXPECT_FALSE(humanPlayed());
  // The arrow takes the focus from the ring and hides it, so the same Enter that clicked the
  // control now plays a card.
  key(engine::KeyCode::Right);
  EXPECT_FALSE(ring->focused());
  EXPECT_FALSE(ring->ring()->active_in_hierarchy());
  key(engine::KeyCode::Enter);
  EXPECT_TRUE(driver.run_until([&] { return humanPlayed(); }, 3));
}

TEST_F(TableTabTest, TheQuitQuestionTakesTheRingToItsButtons) {
  ASSERT_TRUE(tabTo("MenuButton"));
  // The ring stands on a table button when the question opens, so the round below shows it being
  // moved to the question.
  driver.press_back();
  driver.frame();
  ASSERT_TRUE(BoardManager::isPaused());
  const std::vector<std::string> seen = round();
  EXPECT_EQ(seen, (std::vector<std::string>{"Yes", "No"}));
  ASSERT_EQ(focusedName(), "Yes");
  // round() ended on Yes, so a single Tab reaches No.
  key(engine::KeyCode::Tab);
  key(engine::KeyCode::Enter);  // No: the table goes on
  EXPECT_FALSE(BoardManager::isPaused());
  EXPECT_FALSE(engine.find("Game")->find_child("GameMenu/Exit")->active_self());
  EXPECT_FALSE(humanPlayed());
}

TEST_F(TableFixture, AfterTheGameTabReachesTheScoreBoardsButtonsAndTheRateUsPanels) {
  UserPrefs::set_GamesPlayed(4);  // the fifth game asks for a rating
  configure({2, true, GameMode::Katte, 100, 0});
  build(true);
  ASSERT_TRUE(runGame());
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->rateUsPopup->active_self(); }, 5));
  driver.run_for(4);  // the score board's buttons come in
  auto* ring = engine.find("KeyboardFocus")->get_component<engine::KeyboardFocus>();
  std::vector<std::string> seen;
  // Five presses for four controls: the fifth shows the wrap back to NextRound.
  for (int i = 0; i < 5; ++i) {
    engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Tab));
    driver.frame();
    ASSERT_TRUE(ring->focused());
    seen.push_back(ring->focused()->game_object()->name());
  }
  // The score board's buttons lie below the panel, still in reach.
  EXPECT_EQ(seen, (std::vector<std::string>{"NextRound", "MainMenu", "Rate", "Later", "NextRound"}));
  // From NextRound, BackTab wraps back to Later. Both keys are queued together and depend on being
  // handled in that order.
  engine.push_input(engine::InputEvent::game_key(engine::KeyCode::BackTab));
  engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Enter));  // Later
  driver.frame();
  driver.frame();
  EXPECT_FALSE(BoardManager::instance->rateUsPopup->active_self());
}

}  // namespace
}  // namespace zorvi::game::testing
