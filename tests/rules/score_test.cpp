#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixture_cards.h"
#include "rules/score.h"

namespace zorvi {
namespace {

struct RuleCase {
  const char* name;
  int decks;
  int t1Tens, t1Hands, t2Tens, t2Hands;
  int winner;
  bool kot;
};

Score scoreOf(int tens, int hands) {
  Score s;
  s.hand = hands;
  for (int i = 0; i < tens; ++i) s.addZorvi(1 + i % 4);
  return s;
}

class ScoreDecide : public testing::TestWithParam<RuleCase> {};

TEST_P(ScoreDecide, FirstRuleThatHolds) {
  const RuleCase& c = GetParam();
  const ScoreRules rules(c.decks);
  const ScoreDecision d =
      ScoreRules::decide(scoreOf(c.t1Tens, c.t1Hands), scoreOf(c.t2Tens, c.t2Hands), rules.totalZorvi, rules.reqWinZorvi);
  EXPECT_EQ(d.winnerTeam, c.winner);
  EXPECT_EQ(d.isZorviKot, c.kot);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScoreDecide,
    testing::Values(RuleCase{"MajorityWinsWhenOtherHasATen", 1, 3, 4, 1, 2, 1, false},
                    RuleCase{"MajorityWaitsWhileOtherHasNone", 1, 3, 5, 0, 2, 0, false},
                    RuleCase{"TeamTwoMajority", 2, 1, 3, 5, 4, 2, false},
                    RuleCase{"EvenSplitSevenHandsTeamOne", 2, 4, 7, 4, 2, 1, false},
                    RuleCase{"EvenSplitSixHandsUndecided", 2, 4, 6, 4, 5, 0, false},
                    RuleCase{"EvenSplitTeamTwoSeven", 2, 4, 6, 4, 7, 2, false},
                    RuleCase{"HalfAndSevenHandsBeforeTheRest", 2, 4, 7, 2, 3, 1, false},
                    RuleCase{"HalfWithoutSevenWaits", 2, 4, 6, 2, 3, 0, false},
                    RuleCase{"TeamTwoHalfAndSeven", 3, 1, 2, 6, 7, 2, false},
                    RuleCase{"ZorvikotTeamOne", 1, 4, 6, 0, 3, 1, true},
                    RuleCase{"ZorvikotTeamTwo", 4, 0, 5, 16, 8, 2, true},
                    RuleCase{"NothingYet", 4, 0, 1, 0, 1, 0, false},
                    RuleCase{"OneDeckTwoTwoSplitSevenHands", 1, 2, 7, 2, 6, 1, false}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(ScoreRules, RequiredTensPerDeckCount) {
  EXPECT_EQ(ScoreRules(1).reqWinZorvi, 3);
  EXPECT_EQ(ScoreRules(2).reqWinZorvi, 5);
  EXPECT_EQ(ScoreRules(3).reqWinZorvi, 7);
  EXPECT_EQ(ScoreRules(4).reqWinZorvi, 9);
  EXPECT_EQ(ScoreRules(3).totalZorvi, 12);
}

TEST(ScoreRules, TricksGoToTheWinnersTeamAndDecideOnce) {
  using testing_support::trickOf;
  ScoreRules s(1);
  EXPECT_EQ(s.updateScore(3, trickOf("1:10H 2:10H 3:AH 4:2H").moves()), 2);  // odd seat: team 2
  EXPECT_EQ(s.team2Score.heartZorvi, 2);
  EXPECT_EQ(s.team2Score.hand, 1);
  EXPECT_EQ(s.winnerTeam, 0);
  s.updateScore(4, trickOf("1:10C 2:2C 3:3C 4:AC").moves());
  EXPECT_EQ(s.team1Score.clubZorvi, 1);
  EXPECT_EQ(s.winnerTeam, 0);
  s.updateScore(1, trickOf("1:10S 2:2S 3:3S 4:4S").moves());  // team 2 holds 3 of 4, team 1 one
  EXPECT_EQ(s.winnerTeam, 2);
  s.updateScore(2, trickOf("1:10D 2:2D 3:3D 4:4D").moves());
  EXPECT_EQ(s.winnerTeam, 2);  // set once
}

// Tricks as the round ends them (their tens counted as they were laid): a
// trick without tens is not read and decides only through the tricks of a
// team holding half the tens.
struct TrickRun {
  const char* name;
  int decks;
  std::vector<std::pair<int, const char*>> tricks;  // the winner and the trick
  int winner;    // after the last trick
  int decidedAt;  // the trick (0-based) that decided, -1 for none
};

class ScoreTrickRun : public testing::TestWithParam<TrickRun> {};

TEST_P(ScoreTrickRun, DecidesAtTheRightTrick) {
  using testing_support::trickOf;
  const TrickRun& c = GetParam();
  ScoreRules s(c.decks);
  int decidedAt = -1;
  for (std::size_t i = 0; i < c.tricks.size(); ++i) {
    const Trick t = trickOf(c.tricks[i].second);
    EXPECT_EQ(s.updateScore(c.tricks[i].first, t.moves(), t.tens()), t.tens()) << "trick " << i;
    if (decidedAt < 0 && s.winnerTeam != 0) decidedAt = static_cast<int>(i);
  }
  EXPECT_EQ(s.winnerTeam, c.winner);
  EXPECT_EQ(decidedAt, c.decidedAt);
  EXPECT_EQ(s.team1Score.hand + s.team2Score.hand, static_cast<int>(c.tricks.size()));  // every trick counted
}

constexpr const char* kPlain = "1:2C 2:3C 3:4C 4:5C";  // no ten

INSTANTIATE_TEST_SUITE_P(
    Tricks, ScoreTrickRun,
    testing::Values(
        // Two tens each (one deck): the seventh trick, without a ten, decides.
        TrickRun{"EvenSplitSeventhPlainTrick", 1,
                 {{2, "1:10C 2:10D 3:2C 4:3C"}, {1, "1:10H 2:10S 3:2H 4:3H"}, {2, kPlain}, {2, kPlain}, {4, kPlain},
                  {4, kPlain}, {2, kPlain}, {4, kPlain}},
                 1, 7},
        // Half the tens and the other side one: seven tricks decide.
        TrickRun{"HalfAgainstOneSeventhPlainTrick", 1,
                 {{2, "1:10C 2:10D 3:2C 4:3C"}, {1, "1:10H 2:2H 3:3H 4:4H"}, {2, kPlain}, {4, kPlain}, {2, kPlain},
                  {4, kPlain}, {2, kPlain}, {4, kPlain}},
                 1, 7},
        // Nobody at half the tens: tricks alone never decide.
        TrickRun{"BelowHalfTricksNeverDecide", 2,
                 {{2, "1:10C 2:2C 3:3C 4:4C"}, {1, "1:10H 2:2H 3:3H 4:4H"}, {2, kPlain}, {4, kPlain}, {2, kPlain},
                  {4, kPlain}, {2, kPlain}, {4, kPlain}, {2, kPlain}, {4, kPlain}},
                 0, -1},
        // Decided by the tens; later tricks count but change nothing.
        TrickRun{"DecidedStaysDecided", 1,
                 {{1, "1:10C 2:10D 3:10H 4:3C"}, {2, "1:10S 2:2S 3:3S 4:4S"}, {2, kPlain}, {2, kPlain}, {2, kPlain},
                  {2, kPlain}, {2, kPlain}, {2, kPlain}},
                 2, 1}),
    [](const testing::TestParamInfo<TrickRun>& info) { return info.param.name; });

TEST(ScoreRules, PayoutIsTwiceTheBootForTeamOne) {
  EXPECT_EQ(ScoreRules::payout(500, 1), 1000);
  EXPECT_EQ(ScoreRules::payout(500, 2), 0);
  EXPECT_EQ(ScoreRules::payout(5'000'000'000, 1), 10'000'000'000);
}

}  // namespace
}  // namespace zorvi
