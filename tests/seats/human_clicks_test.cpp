// The human's clicks on the real path (a Button's click reaching
// Card::OnCardClick) at the moments where a card used to go astray: while
// the hand turns face up, while a hidden card's hand is still face down, and
// while the table is paused.
#include <gtest/gtest.h>

#include <functional>

#include "rules/round.h"
#include "scenes/seat_fixture.h"

namespace zorvi::game::testing {
namespace {

using engine::GameObject;

class HumanClicks : public SeatFixture {
 protected:
  // A seed whose deal, with the human dealt first, gives it a joker.
  static std::uint64_t seedWithJoker(int human) {
    for (std::uint64_t seed = 1;; ++seed) {
      FastRandom random(seed);
      Round r(Dealer::tableConfig(), human, random);
      if (r.hand(human).size(kJokerSuit) > 0) return seed;
    }
  }
  GameObject* joker() const {
    for (GameObject* g : human->handCards)
      if (cardOf(g)->isJoker()) return g;
    return nullptr;
  }
  // The table starts as after the deal: the board and the seats hear the
  // card-dealt event, the human leading.
  void dealtWithHumanLeading(GameMode mode) {
    seat({2, true, mode, 100, 0});
    dealt(4, seedWithJoker(4));
    Dealer::OnCardDealt.raise();
  }
  // Clicks `pick()` every frame for `seconds`; returns how many frames had a
  // card to click.
  int keepClicking(const std::function<GameObject*()>& pick, double seconds) {
    int clicked = 0;
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until) {
      if (GameObject* g = pick()) {
        driver.click(cardOf(g)->button);
        ++clicked;
      }
      driver.frame();
    }
    return clicked;
  }
};

TEST_F(HumanClicks, ALockedJokerClickedWhileTheHandOpensIsNeverLed) {
  dealtWithHumanLeading(GameMode::Katte);
  ASSERT_NE(joker(), nullptr);
  // The lead is under way from the card-dealt event; the thirteen cards turn
  // face up one every 0.02 s.
  ASSERT_TRUE(human->isMyTurn());
  ASSERT_FALSE(human->isPlayed);
  // (one card a frame at the driver's step: about 0.55 s)
  EXPECT_GT(keepClicking([&] { return joker(); }, 0.8), 10);
  EXPECT_TRUE(board->currentTrick.empty());
  EXPECT_FALSE(Player::looksEnabled(joker()));
  for (GameObject* g : human->handCards) {
    EXPECT_TRUE(cardOf(g)->isFaceUp);
    if (g != joker()) {
      EXPECT_TRUE(Player::looksEnabled(g));
    }
  }
}

TEST_F(HumanClicks, WhileTheHandOpensOnlyItsFaceUpLegalCardsTakeClicks) {
  dealtWithHumanLeading(GameMode::Katte);
  // Every frame of the opening, each card's look is what the Round allows.
  const double until = engine::Time::time() + 0.8;
  while (engine::Time::time() < until) {
    const LegalPlay legal = board->round()->legalCards(4);
    for (GameObject* g : human->handCards) {
      const bool may = cardOf(g)->isFaceUp && legal.allows(cardOf(g)->CV);
      EXPECT_EQ(Player::looksEnabled(g), may) << cardText(cardOf(g)->CV) << " at " << engine::Time::time();
    }
    driver.frame();
  }
}

TEST_F(HumanClicks, TheOwnHiddenCardTakesClicksOnceBackWhenTheRoundAllowsIt) {
  seat({2, false, GameMode::Hide, 100, 0});
  humanHolds("9C 4C 9H");
  GameObject* hidden = human->handCards[1];  // the nine of clubs, hidden before the first trick
  human->hiddenCard = hidden;
  cardOf(hidden)->isFaceUp = false;
  human->handCards.erase(human->handCards.begin() + 1);
  human->start_sequence(human->animateHiddenCard(hidden));
  driver.run_for(1);
  held[4] = cards("4C 9H");
  trickIs("3:7S");
  turnOf(4, 0, 4, "9C");
  human->start_sequence(human->turnHandler());
  EXPECT_EQ(board->Hakam, kClub);  // the void opened the human's own card
  bool landed = false;
  const double until = engine::Time::time() + 2.5;
  while (engine::Time::time() < until) {
    const LegalPlay legal = board->round()->legalCards(4);
    for (GameObject* g : human->handCards)
      EXPECT_EQ(Player::looksEnabled(g), cardOf(g)->isFaceUp && legal.allows(cardOf(g)->CV))
          << cardText(cardOf(g)->CV) << " at " << engine::Time::time();
    landed = landed || human->handCards.size() == 3;
    // On its way back it takes no click.
    if (!landed) driver.click(cardOf(hidden)->button);
    driver.frame();
    EXPECT_TRUE(board->currentTrick.size() == 1) << "played before it was back";
  }
  ASSERT_TRUE(landed);
  EXPECT_TRUE(Player::looksEnabled(hidden));
  EXPECT_FALSE(Player::looksEnabled(human->handCards.back()));  // the heart: clubs or a joker only
  driver.click(cardOf(hidden)->button);
  driver.frame();
  ASSERT_EQ(board->currentTrick.size(), 2);
  EXPECT_EQ(cardText(board->currentTrick[1].CV), "9C");
}

TEST_F(HumanClicks, ADoubleClickWhileHidingHidesOneCardAndLeadsNothingUnseen) {
  dealtWithHumanLeading(GameMode::Hide);
  driver.frame();  // the board asks the leader to hide at the end of the frame
  ASSERT_TRUE(human->hideCard);
  GameObject* first = nullptr;
  for (GameObject* g : human->handCards)
    if (!cardOf(g)->isJoker()) first = g;
  GameObject* second = human->handCards.front() == first ? human->handCards.back() : human->handCards.front();
  driver.click(cardOf(first)->button);
  driver.run_for(0.12);
  driver.click(cardOf(second)->button);  // 120 ms later: the lead has begun, the hand still face down
  driver.run_for(0.12);
  EXPECT_EQ(human->hiddenCard, first);
  EXPECT_EQ(board->round()->hiddenCard(), cardOf(first)->CV);
  EXPECT_TRUE(board->currentTrick.empty());
  EXPECT_EQ(human->handCards.size(), 12u);
  // Clicking anything all through the hidden card's flight and the opening
  // leads nothing face down and never the locked joker.
  keepClicking([&]() -> GameObject* {
    for (GameObject* g : human->handCards)
      if (!cardOf(g)->isFaceUp || cardOf(g)->isJoker()) return g;
    return nullptr;
  }, 1.0);
  EXPECT_TRUE(board->currentTrick.empty());
  // Once seen, a card is led face up.
  GameObject* lead = nullptr;
  for (GameObject* g : human->handCards)
    if (Player::looksEnabled(g)) lead = g;
  ASSERT_NE(lead, nullptr);
  driver.click(cardOf(lead)->button);
  driver.frame();
  ASSERT_EQ(board->currentTrick.size(), 1);
  EXPECT_EQ(board->currentTrick[0].CV, cardOf(lead)->CV);
  EXPECT_TRUE(cardOf(lead)->isFaceUp);
}

TEST_F(HumanClicks, WhilePausedNoCardIsPlayedAndAfterwardsOneIs) {
  seat({2, true, GameMode::Katte, 100, 0});
  humanHolds("4C 9S KS");
  trickIs("3:7S");
  turnOf(4);
  auto h = human->start_sequence(human->turnHandler());
  GameObject* king = human->handCards[2];
  board->PauseGame();
  ASSERT_TRUE(BoardManager::isPaused());
  driver.click(cardOf(king)->button);
  driver.frames(10);
  EXPECT_EQ(board->currentTrick.size(), 1);
  EXPECT_EQ(human->handCards.size(), 3u);
  EXPECT_EQ(king->parent(), human->handTransform);  // still in the hand, where it shows
  EXPECT_FALSE(human->isPlayed);
  board->PauseGame();
  driver.click(cardOf(king)->button);
  driver.frame();
  ASSERT_EQ(board->currentTrick.size(), 2);
  EXPECT_EQ(cardText(board->currentTrick[1].CV), "KS");
  driver.frame();
  EXPECT_FALSE(h.running());
}

}  // namespace
}  // namespace zorvi::game::testing
