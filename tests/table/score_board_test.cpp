// Scoring on the table: the live labels, the flash of tens, the decision, the
// payout and the result texts.
#include <gtest/gtest.h>

#include "rewards/achievement_interface.h"
#include "scenes/seat_fixture.h"
#include "engine/ui.h"

namespace zorvi::game::testing {
using engine::first_label;
namespace {

class ScoreBoardTest : public SeatFixture {
 protected:
  void SetUp() override {
    SeatFixture::SetUp();
    for (const char* key : {"zorvikot", "won10", "welcome"}) store.set_string(key, AchievementInterface::record(0, false));
  }
  // One trick won by `winner`.
  void take(int winner, const std::string& moves) {
    board->currentTrick.clear();
    trickIs(moves);
    ScoreBoard::instance->updateScore(winner, board->currentTrick.moves());
  }
  static std::vector<std::string> coinTexts(engine::GameObject* rows) {
    std::vector<std::string> out;
    for (const auto& r : rows->children()) out.push_back(r->get_component<ScoreBoardPlayer>()->coins->text);
    return out;
  }
};

TEST_F(ScoreBoardTest, TeamOneTakingEveryTenIsAZorvikotThatPaysTwiceTheBoot) {
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  take(2, "1:10C 2:AC 3:2C 4:10D");
  EXPECT_EQ(sb->winnerTeam, 0);  // 2 : 0, a sweep is still possible
  EXPECT_EQ(first_label(sb->zorviTakenAnimation)->text, "2\nZORVI");
  EXPECT_EQ(sb->Team1ClubZorvi->text, "1");
  EXPECT_EQ(sb->Team1Hand->text, "1");
  take(4, "1:10H 2:10S 3:2S 4:AH");
  ASSERT_EQ(sb->winnerTeam, 1);
  EXPECT_TRUE(sb->isZorviKot);
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins + 1000);
  EXPECT_EQ(store.get_string("zorvikot"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(board->handsPlayed, 13);
  EXPECT_EQ(sb->team1WinnerText->text, "Winner");
  EXPECT_EQ(sb->team2WinnerText->text, "Loser");
  EXPECT_EQ(sb->team1InfoText->text, "Total Hands : 2\nTotal Zorvi : 4\n");
  EXPECT_EQ(coinTexts(sb->team1Player), (std::vector<std::string>{"+ 500", "+ 500"}));
  EXPECT_EQ(coinTexts(sb->team2Player), (std::vector<std::string>{"-500", "-500"}));
  EXPECT_EQ(sb->team1Player->child(0)->get_component<ScoreBoardPlayer>()->coins->color.g > 0.5f, true);
  EXPECT_EQ(sb->team2Player->child(0)->get_component<ScoreBoardPlayer>()->coins->color.r > 0.5f, true);
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "Zorvikot !!!!");
  EXPECT_EQ(sb->winAniInfoText->text, "You have taken  <style=H1> 4 zorvi</style> & <style=H1>2 hands</style> ");
  EXPECT_TRUE(sb->winnerAnimationPopup->active_self());
  driver.run_for(4.1);
  EXPECT_FALSE(sb->winnerAnimationPopup->active_self());
  EXPECT_TRUE(sb->scoreBoardPopup->active_self());
  EXPECT_EQ(UserPrefs::GamesWon(), 1);
}

TEST_F(ScoreBoardTest, TeamTwoSweepingShowsZorvikotWithTheLossAndPaysNothing) {
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  take(3, "1:10H 2:10H 3:AH 4:2H");
  EXPECT_EQ(sb->team2Score.heartZorvi, 2);
  EXPECT_EQ(first_label(sb->zorviTakenAnimation)->text, "2\nZORVI");
  driver.run_for(0.85);
  EXPECT_FALSE(sb->zorviTakenAnimation->active_self());  // the flash lasts 0.8 s
  take(1, "1:10C 2:10S 3:2S 4:2C");
  ASSERT_EQ(sb->winnerTeam, 2);
  EXPECT_TRUE(sb->isZorviKot);
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins);
  EXPECT_EQ(store.get_string("zorvikot"), R"({"progress":"0","isClaimed":"False"})");
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "Zorvikot !!!!");
  EXPECT_EQ(sb->winAniInfoText->text,
            "Oppenent Team have taken  <style=H1> 4 zorvi</style> & <style=H1>2 hands</style> ");
  EXPECT_FALSE(sb->explosionEffect1->active_self());
}

TEST_F(ScoreBoardTest, AMajorityWinsAtOnceOnlyAgainstATen) {
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  take(3, "1:10H 2:3H 3:AH 4:2H");
  take(2, "1:10C 2:AC 3:2C 4:10D");
  EXPECT_EQ(sb->winnerTeam, 0);  // 2 : 1
  take(4, "1:10S 2:2S 3:3S 4:AS");
  EXPECT_EQ(sb->winnerTeam, 1);  // 3 : 1
  EXPECT_FALSE(sb->isZorviKot);
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "You Won");
}

}  // namespace
}  // namespace zorvi::game::testing
