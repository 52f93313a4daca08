// Whole games of scene Game on the headless runtime, every seat count and
// mode, with and without jokers, the human seat clicked by the auto-player.
#include <gtest/gtest.h>

#include <string>

#include "scenes/autoplay.h"
#include "engine/ui.h"
#include "seats/bot_helper.h"
#include "table/trick_helper.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

struct GameCase {
  const char* name;
  TableSetup table;
};

class WholeGameTest : public TableFixture, public ::testing::WithParamInterface<GameCase> {};

TEST_P(WholeGameTest, PlaysToOneWinnerWithEveryInvariantKept) {
  const GameCase c = GetParam();
  configure(c.table);
  Bot::fallbackCount = 0;
  build();
  const int seats = Dealer::noOfPlayer;

  // Each seat holds thirteen cards when the deal is announced.
  std::vector<int> heldAtDeal;
  Dealer::OnCardDealt.subscribe([&heldAtDeal, seats] {
    for (int s = 1; s < seats; ++s)
      heldAtDeal.push_back(BoardManager::instance->Players[static_cast<std::size_t>(s - 1)]->get_component<Bot>()->cardCount());
    heldAtDeal.push_back(static_cast<int>(Player::instance->handCards.size()));
  });
  // The trump is fixed once and never changes.
  std::vector<int> trumps;
  engine.set_render_callback([&trumps](engine::Engine&) {
    if (!BoardManager::instance) return;
    const int h = BoardManager::instance->Hakam;
    if (trumps.empty() || trumps.back() != h) trumps.push_back(h);
  });

  ASSERT_TRUE(runGame()) << "the game did not end";
  Dealer::OnCardDealt.clear();
  EXPECT_EQ(dealtRaised, 1);
  EXPECT_EQ(heldAtDeal, std::vector<int>(static_cast<std::size_t>(seats), 13));

  // Tricks: every seat once, the winner leads the next, the winner is the
  // trick rule's, and no card is played twice.
  std::map<std::string, int> played;
  int leader = Dealer::dealerPlyayerId;
  for (std::size_t t = 0; t < tricks.size(); ++t) {
    const Trick& trick = tricks[t];
    ASSERT_EQ(trick.size(), seats) << "trick " << t;
    for (int k = 0; k < seats; ++k) {
      EXPECT_EQ(trick[k].playerID, MathUtil::getNextPlayerId(leader + k - 1 == 0 ? seats : leader + k - 1)) << "trick " << t;
      const CardValue cv = trick[k].CV.isDeadJoker() ? CardValue::Joker() : trick[k].CV;
      ++played[cardText(cv)];
    }
    EXPECT_EQ(winners[t], trick.getTrickWinner(Dealer::hasJoker, trumps.back())) << "trick " << t;
    leader = winners[t];
  }
  const auto deck = deckCards(Dealer::deckCount, Dealer::hasJoker);
  for (const auto& [card, n] : played) EXPECT_LE(n, deck.at(card)) << card << " played too often";
  if (tricks.size() == 13) {
    EXPECT_EQ(played, deck);
  }

  // One winner, the coins moved by exactly the boot, the round closed.
  ScoreBoard* sb = ScoreBoard::instance;
  ASSERT_TRUE(sb->winnerTeam == 1 || sb->winnerTeam == 2);
  EXPECT_EQ(sb->team1Score.hand + sb->team2Score.hand, static_cast<int>(tricks.size()));
  EXPECT_EQ(BoardManager::instance->handsPlayed, 13);
  const std::int64_t expected = kStartCoins - c.table.bet + (sb->winnerTeam == 1 ? 2 * c.table.bet : 0);
  EXPECT_EQ(UserPrefs::Coins(), expected);
  EXPECT_EQ(UserPrefs::GamesPlayed(), 1);

  // The trump: fixed once, from 0 to a suit (a game may end with none fixed
  // only if no seat was ever void, which every whole game here shows not).
  ASSERT_FALSE(trumps.empty());
  EXPECT_EQ(trumps.front(), 0);
  EXPECT_LE(trumps.size(), 2u);
  if (trumps.size() == 2) {
    EXPECT_TRUE(trumps[1] >= 1 && trumps[1] <= 4);
  }
  EXPECT_EQ(Bot::fallbackCount, 0);

  // The result shows after the winner animation.
  driver.run_for(5);
  EXPECT_TRUE(sb->scoreBoardPopup->active_self());
  EXPECT_FALSE(sb->winnerAnimationPopup->active_self());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WholeGameTest,
    ::testing::Values(GameCase{"FourSeatsOneDeckKatte", {1, false, GameMode::Katte, 500, 0}},
                      GameCase{"FourSeatsOneDeckHide", {1, false, GameMode::Hide, 500, 0}},
                      GameCase{"FourSeatsKatteJokers", {2, true, GameMode::Katte, 1000, 0}},
                      GameCase{"FourSeatsKatteNoJokers", {2, false, GameMode::Katte, 1000, 3}},
                      GameCase{"FourSeatsHideJokers", {2, true, GameMode::Hide, 1000, 4}},
                      GameCase{"FourSeatsHideNoJokers", {2, false, GameMode::Hide, 1000, 2}},
                      GameCase{"SixSeatsKatteJokers", {3, true, GameMode::Katte, 250, 0}},
                      GameCase{"SixSeatsKatteNoJokers", {3, false, GameMode::Katte, 250, 5}},
                      GameCase{"SixSeatsHideJokers", {3, true, GameMode::Hide, 250, 6}},
                      GameCase{"SixSeatsHideNoJokers", {3, false, GameMode::Hide, 250, 1}},
                      GameCase{"EightSeatsKatteJokers", {4, true, GameMode::Katte, 100, 0}},
                      GameCase{"EightSeatsKatteNoJokers", {4, false, GameMode::Katte, 100, 8}},
                      GameCase{"EightSeatsHideJokers", {4, true, GameMode::Hide, 100, 7}},
                      GameCase{"EightSeatsHideNoJokers", {4, false, GameMode::Hide, 100, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
