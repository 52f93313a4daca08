// The scene path of zorvi-sim play --engine against its record: every game of
// a fixed set of seeds at 4, 6 and 8 seats, Hide and Katte, with and without
// jokers, trick by trick (each card with its seat, the winner, the trump, the
// frame and virtual time at which the trick was decided), the result and the
// run's totals. The same seed gives the same game at the same virtual times;
// a change of the runtime or of the simulator's driving must keep it so.
//
// The record is tests/fixtures/engine_path_golden.txt. Only a change that is
// meant to change the games rewrites it: ZORVI_UPDATE_GOLDEN=1 game_tests
// --gtest_filter='EnginePathGolden*'.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_path_table.h"
#include "app/sim/engine_path.h"
#include "engine/runtime.h"
#include "profile/user_prefs.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"

namespace zorvi::sim {
namespace {

using game::BoardManager;
using game::Dealer;
using game::ScoreBoard;

const std::string kRecord = std::string(ZORVI_TEST_FIXTURES) + "/engine_path_golden.txt";

// Writes what each game does, one line per trick.
class Digest final : public EngineGameWatch {
 public:
  std::ostringstream out;

  void gameStarted(std::int64_t index) override {
    out << "game " << index << " dealer " << Dealer::dealerPlyayerId << "\n";
    BoardManager* board = BoardManager::instance;
    ASSERT_NE(board, nullptr);
    token_ = board->onTrickEvaluated.subscribe([this](const Trick& trick, int winner) {
      const engine::TimeState& t = engine::Engine::current()->time();
      out << "  f=" << t.frame_count << " t=" << fixed(t.time) << " trump=" << BoardManager::instance->Hakam
          << " win=" << winner << " |";
      for (const Move& m : trick.moves()) out << " " << m.playerID << ":" << cardText(m.CV);
      out << "\n";
    });
  }

  void gameFinished(std::int64_t, bool ended) override {
    const engine::TimeState& t = engine::Engine::current()->time();
    const ScoreBoard* sb = ScoreBoard::instance;
    out << "  end ended=" << ended << " f=" << t.frame_count << " t=" << fixed(t.time);
    if (sb)
      out << " winner=" << sb->winnerTeam << " kot=" << sb->isZorviKot << " hands=" << sb->team1Score.hand << "-"
          << sb->team2Score.hand << " zorvi=" << sb->team1Score.zorvi() << "-" << sb->team2Score.zorvi();
    out << " coins=" << UserPrefs::Coins() << "\n";
    if (BoardManager* board = BoardManager::instance) board->onTrickEvaluated.unsubscribe(token_);
  }

 private:
  static std::string fixed(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
  }
  engine::Event<const Trick&, int>::Token token_ = 0;
};

struct GoldenCase {
  const char* name;
  int decks;
  bool jokers;
  bool hide;
  std::uint64_t seed;
};

// The recorded sections by case name.
std::map<std::string, std::string> readRecord() {
  std::map<std::string, std::string> sections;
  std::ifstream in(kRecord);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0)
      name = line.substr(3);
    else if (!name.empty())
      sections[name] += line + "\n";
  }
  return sections;
}

void writeRecord(const std::map<std::string, std::string>& sections) {
  std::ofstream out(kRecord);
  for (const auto& [name, text] : sections) out << "== " << name << "\n" << text;
}

bool updating() {
  const char* v = std::getenv("ZORVI_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

// Line number and both texts of the first line that differs.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "no difference";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(n) + "\n  recorded: " + (ha ? la : "<end>") + "\n  played:   " + (hb ? lb : "<end>");
  }
}

class EnginePathGolden : public EnginePathTable<GoldenCase> {};

TEST_P(EnginePathGolden, PlaysTheRecordedGamesTrickByTrick) {
  const GoldenCase c = GetParam();
  const PlayOptions o = gamesAt(3, c.decks, c.jokers, c.hide, c.seed);
  Digest digest;
  const PlayTotals totals = playEngineGames(o, &digest);
  digest.out << "totals games=" << totals.games << " team1Wins=" << totals.team1Wins
             << " team2Wins=" << totals.team2Wins << " zorvikot1=" << totals.zorvikot1
             << " zorvikot2=" << totals.zorvikot2 << " tricksPlayed=" << totals.tricksPlayed
             << " decidedEarly=" << totals.decidedEarly << " fallbacks=" << totals.fallbacks << "\n";
  const std::string played = digest.out.str();

  std::map<std::string, std::string> record = readRecord();
  if (updating()) {
    record[c.name] = played;
    writeRecord(record);
    GTEST_SKIP() << "record rewritten for " << c.name;
  }
  ASSERT_TRUE(record.count(c.name)) << "no record for " << c.name << " in " << kRecord;
  EXPECT_EQ(totals.fallbacks, 0);
  const std::string& want = record[c.name];
  EXPECT_TRUE(want == played) << c.name << " differs from its record at " << firstDifference(want, played);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EnginePathGolden,
    ::testing::Values(GoldenCase{"FourSeatsKatteJokers", 2, true, false, 11},
                      GoldenCase{"FourSeatsKatteNoJokers", 2, false, false, 12},
                      GoldenCase{"FourSeatsHideJokers", 2, true, true, 13},
                      GoldenCase{"FourSeatsHideNoJokers", 2, false, true, 14},
                      GoldenCase{"FourSeatsOneDeckHide", 1, false, true, 15},
                      GoldenCase{"SixSeatsKatteJokers", 3, true, false, 21},
                      GoldenCase{"SixSeatsKatteNoJokers", 3, false, false, 22},
                      GoldenCase{"SixSeatsHideJokers", 3, true, true, 23},
                      GoldenCase{"SixSeatsHideNoJokers", 3, false, true, 24},
                      GoldenCase{"EightSeatsKatteJokers", 4, true, false, 31},
                      GoldenCase{"EightSeatsKatteNoJokers", 4, false, false, 32},
                      GoldenCase{"EightSeatsHideJokers", 4, true, true, 33},
                      GoldenCase{"EightSeatsHideNoJokers", 4, false, true, 34}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sim
