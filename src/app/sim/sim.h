#pragma once
// zorvi-sim: whole tables in bulk through the rules core, and single
// positions answered by the bots.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zorvi::sim {

struct PlayOptions {
  std::int64_t games = 0;
  int decks = 0;
  bool jokers = false;
  bool hide = false;
  std::uint64_t seed = 0;
  int threads = 1;
  bool json = false;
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
int decide(const std::string& text, std::uint64_t seed, std::ostream& out, std::ostream& err);

}  // namespace zorvi::sim
