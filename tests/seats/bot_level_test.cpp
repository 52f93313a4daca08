// The bots' level: read from the stored key when the cards are dealt, the
// Expert at every bot seat when it says "Expert", the six strategies
// otherwise; a whole game at the Expert level with a hint asked on every
// turn of the human.
#include <gtest/gtest.h>

#include "scenes/hint_control.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

struct LevelCase {
  const char* name;
  const char* stored;  // nullptr: the key is absent
  BotLevel level;
};

class BotLevelRead : public TableFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BotLevelRead, EveryBotSeatPlaysAtTheStoredLevel) {
  const LevelCase c = GetParam();
  if (c.stored) store.set_string(Bot::kLevelKey, c.stored);
  EXPECT_EQ(Bot::storedLevel(), c.level);
  configure({2, true, GameMode::Katte, 100, 0});
  build();
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance && BoardManager::instance->handsPlayed >= 1; }, 60));
  for (int s = 1; s < Dealer::noOfPlayer; ++s) EXPECT_EQ(bot(s)->level, c.level) << "seat " << s;
}

INSTANTIATE_TEST_SUITE_P(Levels, BotLevelRead,
                         ::testing::Values(LevelCase{"Absent", nullptr, BotLevel::Normal},
                                           LevelCase{"Normal", "Normal", BotLevel::Normal},
                                           LevelCase{"Expert", "Expert", BotLevel::Expert},
                                           LevelCase{"Unknown", "Grandmaster", BotLevel::Normal}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

struct ExpertTable {
  const char* name;
  TableSetup table;
};

class ExpertGame : public TableFixture, public ::testing::WithParamInterface<ExpertTable> {};

// The whole game at the Expert level: it ends with one winner, no seat
// falls back, and every hint marks a card the human may play and is counted
// once a turn.
TEST_P(ExpertGame, PlaysToTheEndWithALegalHintEveryTurn) {
  store.set_string(Bot::kLevelKey, "Expert");
  configure(GetParam().table);
  Bot::fallbackCount = 0;
  build();
  int hinted = 0, pressesThisTurn = 0;
  int lastTurn = -1;
  engine.set_render_callback([&](engine::Engine&) {
    HintControl* hint = HintControl::instance;
    const BoardManager* board = BoardManager::instance;
    if (!hint || !board || !board->round() || !hint->humanWaits()) return;
    const int turn = board->round()->handsPlayed();
    if (turn != lastTurn) pressesThisTurn = 0;
    lastTurn = turn;
    // Twice a turn: the second press is not counted again.
    if (pressesThisTurn == 2) return;
    ++pressesThisTurn;
    hint->OnHint();
    ASSERT_NE(hint->marked(), nullptr);
    const Card* card = cardOf(hint->marked());
    EXPECT_TRUE(board->round()->legalCards(Player::instance->playerId).allows(card->CV)) << cardText(card->CV);
    EXPECT_TRUE(hint->reasonBox->active_self());
    if (pressesThisTurn == 1) ++hinted;
  });
  ASSERT_TRUE(runGame()) << "the game did not end";
  ASSERT_TRUE(ScoreBoard::instance->winnerTeam == 1 || ScoreBoard::instance->winnerTeam == 2);
  EXPECT_EQ(Bot::fallbackCount, 0);
  EXPECT_GT(hinted, 0);
  EXPECT_EQ(store.get_int(HintControl::kCountKey), hinted);
  for (int s = 1; s < Dealer::noOfPlayer; ++s) EXPECT_EQ(bot(s)->level, BotLevel::Expert);
}

INSTANTIATE_TEST_SUITE_P(Tables, ExpertGame,
                         ::testing::Values(ExpertTable{"OneDeckKatte", {1, false, GameMode::Katte, 100, 0}},
                                           ExpertTable{"TwoDecksJokersHide", {2, true, GameMode::Hide, 100, 0}},
                                           ExpertTable{"SixSeatsHide", {3, true, GameMode::Hide, 100, 0}}),
                         [](const ::testing::TestParamInfo<ExpertTable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
