// Scoring on the table: the live labels, the flash of tens, the decision, the
// payout and the result texts, all as the Round scored and decided the game.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui.h"
#include "ads/ad_manager.h"
#include "rewards/achievement_interface.h"
#include "rules/round.h"
#include "scenes/seat_fixture.h"

namespace zorvi::game::testing {
using engine::first_label;
namespace {

// Plays `round` by the bots' turns to its end, calling `afterTrick` with
// each trick as it lay and its outcome.
void playOut(Round& round, FastRandom& random, const std::function<void(const Trick&, const TrickOutcome&)>& afterTrick,
             const std::function<TrickOutcome()>& endTrick) {
  // Jokers are dealt with after each card, before the next seat decides. A failed ASSERT in here
  // leaves only playOut(), so the caller goes on with an unfinished round.
  while (!round.isOver()) {
    while (!round.trickComplete()) {
      const int seat = round.currentTurn();
      const BotDecision d = round.decideBotTurn(seat, random);
      ASSERT_TRUE(d.card.has_value());
      ASSERT_EQ(round.play(seat, *d.card).status, RoundStatus::Ok);
      round.killJokers();
    }
    // The trick is copied before endTrick() runs. Since the outcome is an argument, the trick has
    // already ended when afterTrick starts: the callback sees the updated score together with the
    // cards as they lay.
    const Trick t = round.trick();
    afterTrick(t, endTrick());
  }
}

// The first seed (from 1) whose one-deck Katte game ends as `wanted` says.
std::uint64_t seedWhere(const std::function<bool(const RoundResult&)>& wanted) {
  // play() must use the same table, the same second argument to the round and a generator seeded
  // alike. The deal and the bots draw from that one generator, so any difference in the draws
  // turns the found seed into another game.
  const TableConfig config = TableConfig::make(1, false, GameMode::Katte);
  for (std::uint64_t seed = 1; seed < 5000; ++seed) {
    FastRandom random(seed);
    Round r(config, 1, random);
    playOut(r, random, [](const Trick&, const TrickOutcome&) {}, [&] { return r.endTrick(); });
    if (wanted(r.result())) return seed;
  }
  // Reports the failure but still returns a usable seed, because this function has to return a
  // value.
  ADD_FAILURE() << "no such game";
  return 1;
}

// play() scores a whole game in one call without stepping frames itself, so a test needs the
// driver only for what happens over time, such as the popups closing.
class ScoreBoardTest : public SeatFixture {
 protected:
  // Each achievement starts at progress 0 and unclaimed, so the tests can compare the stored texts
  // exactly.
  void SetUp() override {
    SeatFixture::SetUp();
    for (const char* key : {"zorvikot", "won10", "won500", "welcome"})
      store.set_string(key, AchievementInterface::record(0, false));
  }
  // The game of `seed` played on the board, the score board shown each
  // trick; returns the flash texts of the tricks that carried tens.
  std::vector<std::string> play(std::uint64_t seed) {
    FastRandom random(seed);
    Round& r = board->newRound(Dealer::tableConfig(), 1, random);
    std::vector<std::string> flashes;
    // The order matters: the board takes the trick's score first, and only then does decide() act
    // on a decided game. The flash is read right after its own trick, before a later one can
    // replace the text.
    playOut(r, random, [&](const Trick& t, const TrickOutcome& o) {
      ScoreBoard::instance->updateScore(o.winner, t.moves());
      if (o.decided) board->decide();
      if (o.tens > 0) flashes.push_back(first_label(ScoreBoard::instance->zorviTakenAnimation)->text);
      // Checked after each trick, so a winner shown too early fails as well as one shown too late.
      EXPECT_EQ(ScoreBoard::instance->winnerTeam, r.score().winnerTeam) << "decided with the trick that decides";
    }, [&] { return board->endTrick(); });
    return flashes;
  }
  static std::vector<std::string> coinTexts(engine::GameObject* rows) {
    std::vector<std::string> out;
    for (const auto& r : rows->children()) out.push_back(r->get_component<ScoreBoardPlayer>()->coins->text);
    return out;
  }
};

TEST_F(ScoreBoardTest, TeamOneTakingEveryTenIsAZorvikotThatPaysTwiceTheBoot) {
  // The seed is searched for and not written down, so the test still finds a fitting game if the
  // deal or the bots' choices change.
  const std::uint64_t seed = seedWhere([](const RoundResult& r) { return r.winnerTeam == 1 && r.isZorviKot; });
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  const std::vector<std::string> flashes = play(seed);
  const RoundResult r = board->round()->result();
  ASSERT_EQ(sb->winnerTeam, 1);
  EXPECT_TRUE(sb->isZorviKot);
  // Only the text after the first character is compared, so the number of tens in the trick does
  // not matter here.
  for (const std::string& f : flashes) EXPECT_EQ(f.substr(1), "\nZORVI");
  EXPECT_EQ(sb->Team1Hand->text, std::to_string(r.team1Score.hand));
  EXPECT_EQ(sb->Team1ClubZorvi->text, "1");
  EXPECT_EQ(sb->Team2SpadeZorvi->text, "0");
  // Twice the boot of 500 is 1000, and no boot was taken from this balance. The rows further down
  // show the net result instead: 1000 less the boot gives "+ 500" for a winner, and a loser shows
  // "-500".
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins + 1000);
  EXPECT_EQ(store.get_string("zorvikot"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("won500"), R"({"progress":"1","isClaimed":"False"})");
  // 52 cards among four seats make 13 tricks, so this sweep was played to the last one.
  EXPECT_EQ(board->handsPlayed, 13);
  EXPECT_EQ(sb->team1WinnerText->text, "Winner");
  EXPECT_EQ(sb->team2WinnerText->text, "Loser");
  EXPECT_EQ(sb->team1InfoText->text, "Total Hands : " + std::to_string(r.team1Score.hand) + "\nTotal Zorvi : 4\n");
  EXPECT_EQ(coinTexts(sb->team1Player), (std::vector<std::string>{"+ 500", "+ 500"}));
  EXPECT_EQ(coinTexts(sb->team2Player), (std::vector<std::string>{"-500", "-500"}));
  EXPECT_GT(sb->team1Player->child(0)->get_component<ScoreBoardPlayer>()->coins->color.g, 0.5f);
  EXPECT_GT(sb->team2Player->child(0)->get_component<ScoreBoardPlayer>()->coins->color.r, 0.5f);
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "Zorvikot !!!!");
  EXPECT_EQ(sb->winAniInfoText->text, "You have taken  <style=H1> 4 zorvi</style> & <style=H1>" +
                                          std::to_string(r.team1Score.hand) + " hands</style> ");
  EXPECT_TRUE(sb->winnerAnimationPopup->active_self());
  EXPECT_EQ(UserPrefs::GamesWon(), 1);
  EXPECT_EQ(AdManager::instance->interstitialRequests(), 1);
  // The winner popup gives way to the score board by itself; 4.1 seconds is enough for the change
  // to have happened.
  driver.run_for(4.1);
  EXPECT_FALSE(sb->winnerAnimationPopup->active_self());
  EXPECT_TRUE(sb->scoreBoardPopup->active_self());
  EXPECT_EQ(store.get_string("welcome"), R"({"progress":"0","isClaimed":"False"})");  // the round's game over
}

TEST_F(ScoreBoardTest, TeamTwoSweepingShowsZorvikotWithTheLossAndPaysNothing) {
  // The same sweep by the other team: the heading stays the same, while the coins, the games won
  // and the achievements must not move.
  const std::uint64_t seed = seedWhere([](const RoundResult& r) { return r.winnerTeam == 2 && r.isZorviKot; });
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  play(seed);
  ASSERT_EQ(sb->winnerTeam, 2);
  EXPECT_TRUE(sb->isZorviKot);
  EXPECT_EQ(sb->team2Score.zorvi(), 4);
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins);
  EXPECT_EQ(UserPrefs::GamesWon(), 0);
  EXPECT_EQ(store.get_string("zorvikot"), R"({"progress":"0","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"0","isClaimed":"False"})");
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "Zorvikot !!!!");
  // The spelling is part of the text shown, so the expectation has to match it letter for letter.
  EXPECT_EQ(sb->winAniInfoText->text, "Oppenent Team have taken  <style=H1> 4 zorvi</style> & <style=H1>" +
                                          std::to_string(sb->team2Score.hand) + " hands</style> ");
  EXPECT_FALSE(sb->explosionEffect1->active_self());
}

TEST_F(ScoreBoardTest, AMajorityWinsAtOnceOnlyAgainstATen) {
  // One deck has four tens, so at least three against at least one means exactly 3 to 1. The other
  // side's ten rules out a sweep, and the game ends there.
  const std::uint64_t seed =
      seedWhere([](const RoundResult& r) { return r.winnerTeam == 1 && !r.isZorviKot && r.decidedEarly; });
  seat({1, false, GameMode::Katte, 500, 0});
  ScoreBoard* sb = ScoreBoard::instance;
  play(seed);
  EXPECT_EQ(sb->winnerTeam, 1);
  EXPECT_GE(sb->team1Score.zorvi(), 3);
  EXPECT_GE(sb->team2Score.zorvi(), 1);
  // Fewer than 13 hands scored between the teams shows that the remaining tricks were not played.
  EXPECT_LT(sb->team1Score.hand + sb->team2Score.hand, 13);
  EXPECT_FALSE(sb->isZorviKot);
  EXPECT_EQ(sb->winnerAnimationPanelText->text, "You Won");
}

}  // namespace
}  // namespace zorvi::game::testing
