// `zorvi-sim duel`: each deal is played twice with the same cards, the two
// strategies changing seats; the figures do not depend on the threads; the
// command line and the Expert's answer to a position.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/sim.h"
#include "app/sim_run.h"

namespace zorvi::sim {
namespace {

struct Shape {
  int decks;
  bool jokers;
  bool hide;
};

class DuelDeals : public testing::TestWithParam<Shape> {
 protected:
  // Builds the options from the shape under test. The seed is fixed so that failures repeat, and
  // the few samples and deals keep the Expert's share of the work small.
  DuelOptions options() const {
    DuelOptions o;
    o.decks = GetParam().decks;
    o.jokers = GetParam().jokers;
    o.hide = GetParam().hide;
    o.seed = 7;
    o.samples = 3;
    o.deals = 4;
    return o;
  }
};

// Plays each deal number twice, changing only the last argument. Dealer, dealt cards and hidden
// card must match, while the strategy at each seat must differ, so that neither side gains from
// better cards.
TEST_P(DuelDeals, TheSameCardsWithTheStrategiesSwapped) {
  const DuelOptions o = options();
  for (std::int64_t d = 0; d < 3; ++d) {
    const DuelGame first = playDuelGame(o, d, true);
    const DuelGame second = playDuelGame(o, d, false);
    EXPECT_EQ(first.dealer, second.dealer);
    ASSERT_EQ(first.dealt.size(), second.dealt.size());
    for (std::size_t i = 0; i < first.dealt.size(); ++i) EXPECT_EQ(first.dealt[i], second.dealt[i]) << i;
    EXPECT_EQ(first.hidden, second.hidden);
    // A hidden card exists exactly when the shape asks for hide mode; the equality above would
    // also hold if both games lacked one.
    EXPECT_EQ(first.hidden.has_value(), o.hide);
    const int seats = TableConfig::make(o.decks, o.jokers, GameMode::Katte).noOfPlayer;
    for (int seat = 1; seat <= seats; ++seat) {
      // seatStrategy is indexed by the seat number itself, starting at 1, so entry 0 is not looked
      // at.
      const auto s = static_cast<std::size_t>(seat);
      // Game one: A (the Expert) at the even seats, the human's among them.
      EXPECT_EQ(first.seatStrategy[s], teamOf(seat) == 1 ? DuelStrategy::Expert : DuelStrategy::Normal) << seat;
      EXPECT_NE(first.seatStrategy[s], second.seatStrategy[s]) << seat;
    }
    EXPECT_EQ(first.stuck + second.stuck, 0);
    // A winner of 0 would mean a game that ended without a winning team.
    EXPECT_NE(first.result.winnerTeam, 0);
    EXPECT_NE(second.result.winnerTeam, 0);
  }
  // A deal differs from the next.
  EXPECT_NE(playDuelGame(o, 0, true).dealt, playDuelGame(o, 1, true).dealt);
}

// Runs the same duel with the default thread setting and then with three threads. Only figures
// that follow from the seed are compared; the times per decision vary from run to run and are left
// out.
TEST_P(DuelDeals, SameFiguresWhateverTheThreads) {
  DuelOptions o = options();
  const DuelTotals one = duel(o);
  o.threads = 3;
  const DuelTotals three = duel(o);
  // Four deals, each played twice, make 8 games.
  EXPECT_EQ(one.games, 8);
  // Each game counts for one side or the other, so there are no draws to account for.
  EXPECT_EQ(one.winsA + one.winsB, one.games);
  EXPECT_EQ(one.winsA, three.winsA);
  EXPECT_EQ(one.zorvikotA, three.zorvikotA);
  EXPECT_EQ(one.decisions, three.decisions);
  EXPECT_DOUBLE_EQ(one.ciLowA, three.ciLowA);
  // The interval must enclose the rate it was worked out for.
  EXPECT_LE(one.ciLowA, one.rateA);
  EXPECT_GE(one.ciHighA, one.rateA);
  EXPECT_EQ(one.stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DuelDeals,
                         testing::Values(Shape{1, false, false}, Shape{2, true, true}, Shape{3, true, false},
                                         Shape{4, false, true}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           // Gives names such as 2decksJokersHide and 1decksKatte.
                           return std::to_string(info.param.decks) + "decks" + (info.param.jokers ? "Jokers" : "") +
                                  (info.param.hide ? "Hide" : "Katte");
                         });

#ifdef ZORVI_SIM_PATH

using testing_support::runSim;
using testing_support::SimRun;

TEST(SimDuel, PrintsTheFiguresAsJson) {
  const SimRun r = runSim("duel --deals 3 --decks 2 --jokers --mode hide --seed 5 --samples 3 --threads 2 --json");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  // Only the presence of these keys is checked here, since timings cannot be predicted; the counts
  // that can be are compared below.
  for (const char* k : {"deals", "games", "winsA", "winsB", "rateA", "ciLowA", "ciHighA", "msPerDecisionMedian",
                        "msPerDecisionP99"})
    EXPECT_TRUE(j.contains(k)) << k;
  EXPECT_EQ(j["deals"], 3);
  // Three deals at two games each.
  EXPECT_EQ(j["games"], 6);
  EXPECT_EQ(j["winsA"].get<int>() + j["winsB"].get<int>(), 6);
  EXPECT_EQ(j["strategyA"], "expert");
}

TEST(SimDuel, BadUsageExitsTwoWithOneLine) {
  // The rows cover missing options, zero deals, an unknown strategy for either command, a missing
  // seed and zero samples.
  for (const char* args : {"duel", "duel --deals 0 --decks 1 --mode hide --seed 1",
                           "duel --deals 2 --decks 1 --mode hide --seed 1 --a clever",
                           "duel --deals 2 --decks 1 --mode hide", "duel --deals 2 --decks 1 --mode hide --seed 1 --samples 0",
                           "decide - --strategy clever"}) {
    const SimRun r = runSim(args);
    EXPECT_EQ(r.code, 2) << args;
    // Counting line ends holds the message to a single finished line, so a usage text printed
    // after it would fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

// Asks about one stored position with and without the Expert. Without the option, another strategy
// must answer, which shows that the Expert is used only on request here.
TEST(SimDecide, TheExpertAnswersAPosition) {
  const std::string file = std::string(ZORVI_TEST_FIXTURES) + "/positions/last_after.json";
  const SimRun normal = runSim("decide " + file + " --seed 3");
  const SimRun expert = runSim("decide " + file + " --seed 3 --strategy expert --samples 20");
  ASSERT_EQ(normal.code, 0) << normal.err;
  ASSERT_EQ(expert.code, 0) << expert.err;
  const auto n = nlohmann::json::parse(normal.out), e = nlohmann::json::parse(expert.out);
  EXPECT_NE(n["strategy"], "Expert");
  EXPECT_EQ(e["strategy"], "Expert");
  EXPECT_TRUE(e.contains("reason"));
  // The same seed, the same answer.
  EXPECT_EQ(runSim("decide " + file + " --seed 3 --strategy expert --samples 20").out, expert.out);
}

#endif

}  // namespace
}  // namespace zorvi::sim
