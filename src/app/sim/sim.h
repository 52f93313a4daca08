#pragma once
// zorvi-sim: whole tables in bulk through the rules core, and single
// positions answered by the bots.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "rules/round.h"

namespace zorvi::sim {

// What every table of `play` and `duel` is dealt with, and how the figures
// are printed.
struct TableOptions {
  int decks = 0;
  bool jokers = false;
  bool hide = false;
  std::uint64_t seed = 0;
  int threads = 1;
  bool json = false;
};

struct PlayOptions : TableOptions {
  std::int64_t games = 0;
};

struct PlayTotals {
  std::int64_t games = 0;
  std::int64_t team1Wins = 0;
  std::int64_t team2Wins = 0;
  std::int64_t zorvikot1 = 0;
  std::int64_t zorvikot2 = 0;
  std::int64_t tricksPlayed = 0;
  std::int64_t decidedEarly = 0;
  std::int64_t fallbacks = 0;
  double seconds = 0;
};

// The games through the rules core, split over the threads; the figures do
// not depend on the thread count.
PlayTotals playCore(const PlayOptions& options);

// The scene path: filled in by the build that links the scene `Game`. Until
// then it stays empty and `--engine` says so.
using EngineRunner = PlayTotals (*)(const PlayOptions& options);
EngineRunner& engineRunner();

void printTotals(const PlayTotals& totals, bool json, std::ostream& out);

// Reads a position (JSON) and prints the bot's choice as one JSON line.
// Returns the exit code; a bad position gets one line on `err` and 2.
// `expert`: the Expert answers (with `samples` deals, 0 for the level's
// budget) in place of the six strategies.
int decide(const std::string& text, std::uint64_t seed, std::ostream& out, std::ostream& err, bool expert = false,
           int samples = 0);

// --- duel: two strategies on duplicate deals ----------------------------------

enum class DuelStrategy { Normal, Expert };
bool parseStrategy(std::string_view text, DuelStrategy& out);
const char* strategyText(DuelStrategy s);

struct DuelOptions : TableOptions {
  std::int64_t deals = 0;
  DuelStrategy a = DuelStrategy::Expert;
  DuelStrategy b = DuelStrategy::Normal;
  int samples = 0;  // the Expert's deals per decision; 0: the level's budget
  bool randomPlayouts = false;  // the Expert plays its samples out at random
  int searchIterations = 0;     // > 0: the Expert searches a tree (ExpertSearch) instead
};

struct DuelTotals {
  DuelStrategy a = DuelStrategy::Expert;
  DuelStrategy b = DuelStrategy::Normal;
  std::int64_t deals = 0;
  std::int64_t games = 0;
  std::int64_t winsA = 0;
  std::int64_t winsB = 0;
  std::int64_t zorvikotA = 0;
  std::int64_t zorvikotB = 0;
  double rateA = 0;
  double ciLowA = 0;  // 95% interval of A's share of the games, over the deals
  double ciHighA = 0;
  std::int64_t decisions = 0;  // the Expert's decisions, timed
  double msPerDecisionMedian = 0;
  double msPerDecisionP99 = 0;
  std::int64_t stuck = 0;  // games the round refused a card in (must stay zero)
  double seconds = 0;
};

// One game of a deal: the strategy of each seat (index seat), the deal.
struct DuelGame {
  int dealer = 0;
  std::vector<CardValue> dealt;  // in the order dealt, from the dealer's seat
  MaybeCard hidden;              // Hide mode: the card the leader hid
  std::array<DuelStrategy, 9> seatStrategy{};
  RoundResult result;
  int stuck = 0;
};

// Game `aIsTeam1 ? 1 : 2` of deal `deal`; the Expert's decision times are
// appended to `times` when given.
DuelGame playDuelGame(const DuelOptions& options, std::int64_t deal, bool aIsTeam1, std::vector<float>* times = nullptr);
// Every deal, both games, over the threads; the figures do not depend on
// the thread count (the times do).
DuelTotals duel(const DuelOptions& options);
void printDuel(const DuelTotals& totals, bool json, std::ostream& out);

}  // namespace zorvi::sim
