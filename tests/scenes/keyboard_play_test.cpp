// A whole game by keyboard alone: the arrows move the focus over the cards
// that may be clicked, Enter plays the focused one, L shows the last trick.
#include "scenes/keyboard_play.h"

#include <gtest/gtest.h>

#include "scenes/last_trick_view.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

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
  int humanPlays = 0, hidden = 0, lastTrickOpened = 0;
  int lastHandsPlayed = -1;
  const bool done = driver.run_until(
      [&] {
        Player* human = Player::instance;
        BoardManager* board = BoardManager::instance;
        if (!human || !board || engine.input().pending() != 0) return board && board->isGameOver;
        const auto cards = KeyboardPlay::candidates(*human);
        if (!cards.empty()) {
          // Right twice, then Enter: the focus always lies on a candidate.
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Enter));
          if (human->hideCard) ++hidden; else ++humanPlays;
        }
        if (board->handsPlayed != lastHandsPlayed && board->handsPlayed > 0 && lastTrickOpened < 2) {
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::L));
          engine.push_input(engine::InputEvent::game_key(engine::KeyCode::L));
          ++lastTrickOpened;
        }
        lastHandsPlayed = board->handsPlayed;
        return board->isGameOver;
      },
      600);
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
  EXPECT_EQ(lastTrickOpened, 2);
  if (GetParam().table.mode == GameMode::Hide && BoardManager::instance->round()->hideCardPlayer() == 4) {
    EXPECT_GT(hidden, 0);
  }
}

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
        if (dealtRaised != 1 || !human || human->handCards.empty()) return false;
        for (auto* g : human->handCards)
          if (!cardOf(g)->isFaceUp) return false;  // the hand is still being turned up
        return !KeyboardPlay::candidates(*human).empty();
      },
      60));
  const auto cards = KeyboardPlay::candidates(*Player::instance);
  for (std::size_t i = 0; i < cards.size() + 2; ++i) {
    engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Right));
    driver.frame();
    EXPECT_EQ(KeyboardPlay::candidates(*Player::instance), cards);
    EXPECT_EQ(std::find(cards.begin(), cards.end(), k->focused()) - cards.begin(), static_cast<long>(i % cards.size())) << "press " << i;  // the first press takes the first card
    ASSERT_NE(k->focused()->find_child("KeyFocus"), nullptr);
  }
  engine.push_input(engine::InputEvent::game_key(engine::KeyCode::Left));
  driver.frame();
  EXPECT_EQ(k->focused(), cards[cards.size() % cards.size()]);
}

}  // namespace
}  // namespace zorvi::game::testing
