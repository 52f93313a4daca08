/*
 * Plays many whole games through the rules core and prints the totals. playCore splits the game
 * indexes into one contiguous range per thread, playRange plays each range into a PlayTotals of
 * its own, and the parts are added once the threads have ended. As no counter or random state is
 * shared between workers, no locking is needed.
 */
#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim.h"
#include "rules/plain_game.h"

namespace zorvi::sim {

namespace {

// The seed of one game: a mix of the run's seed and the game's index, so a
// game plays the same whichever thread runs it.
std::uint64_t gameSeed(std::uint64_t seed, std::int64_t index) {
  // The + 1 keeps game 0 from multiplying to zero: with seed 0 it would otherwise pass through
  // every step below as 0. The unsigned product wraps on overflow.
  std::uint64_t z = seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Plays games first up to but not including last, so neighbouring ranges can share a bound. It
// adds to totals rather than resetting it.
void playRange(const TableConfig& config, std::uint64_t seed, std::int64_t first, std::int64_t last,
               PlayTotals& totals) {
  FastRandom random;
  for (std::int64_t i = first; i < last; ++i) {
    // Reseeding comes before the dealer is drawn, so nothing carries over from the game before.
    random.reseed(gameSeed(seed, i));
    const int dealer = random.Range(1, config.noOfPlayer + 1);
    PlainGame game(config, dealer, random);
    const GameResult r = game.play();
    ++totals.games;
    // A result with any other winnerTeam counts as a game but as a win for neither team.
    if (r.winnerTeam == 1) {
      ++totals.team1Wins;
      if (r.isZorviKot) ++totals.zorvikot1;
    } else if (r.winnerTeam == 2) {
      ++totals.team2Wins;
      if (r.isZorviKot) ++totals.zorvikot2;
    }
    totals.tricksPlayed += r.tricksPlayed;
    if (r.decidedEarly) ++totals.decidedEarly;
    totals.fallbacks += r.fallbacks;
  }
}

}  // namespace

EngineRunner& engineRunner() {
  static EngineRunner runner = nullptr;
  return runner;
}

PlayTotals playCore(const PlayOptions& o) {
  const TableConfig config = TableConfig::make(o.decks, o.jokers, o.hide ? GameMode::Hide : GameMode::Katte);
  // No more threads than games, and at least one: 8 threads for 3 games become 3, and 0 games
  // still give 1.
  const int threads = static_cast<int>(std::clamp<std::int64_t>(o.threads, 1, std::max<std::int64_t>(1, o.games)));
  // Sized before the workers start and never resized, since they hold references into it.
  std::vector<PlayTotals> parts(static_cast<std::size_t>(threads));
  const auto start = std::chrono::steady_clock::now();
  {
    // The jthreads join when this block closes, so the parts are complete before they are summed.
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
      // Multiplying before dividing spreads the remainder: 10 games on 4 threads give the bounds
      // 0, 2, 5, 7, 10.
      const std::int64_t first = o.games * t / threads;
      const std::int64_t last = o.games * (t + 1) / threads;
      // t, first and last are copied because they change or end while the worker runs.
      workers.emplace_back([&, t, first, last] { playRange(config, o.seed, first, last, parts[t]); });
    }
  }
  PlayTotals sum;
  for (const PlayTotals& p : parts) {
    sum.games += p.games;
    sum.team1Wins += p.team1Wins;
    sum.team2Wins += p.team2Wins;
    sum.zorvikot1 += p.zorvikot1;
    sum.zorvikot2 += p.zorvikot2;
    sum.tricksPlayed += p.tricksPlayed;
    sum.decidedEarly += p.decidedEarly;
    sum.fallbacks += p.fallbacks;
  }
  sum.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return sum;
}

void printTotals(const PlayTotals& t, bool json, std::ostream& out) {
  // A run with no measured time gets a rate of 0 instead of a division by zero.
  const double rate = t.seconds > 0 ? static_cast<double>(t.games) / t.seconds : 0.0;
  if (json) {
    nlohmann::ordered_json j = {{"games", t.games},         {"team1Wins", t.team1Wins},
                        {"team2Wins", t.team2Wins}, {"zorvikot1", t.zorvikot1},
                        {"zorvikot2", t.zorvikot2}, {"tricksPlayed", t.tricksPlayed},
                        {"decidedEarly", t.decidedEarly}, {"fallbacks", t.fallbacks},
                        {"seconds", t.seconds},     {"gamesPerSecond", rate}};
    out << j.dump() << '\n';
    return;
  }
  out << "games          " << t.games << '\n'
      << "team 1 wins    " << t.team1Wins << " (zorvikot " << t.zorvikot1 << ")\n"
      << "team 2 wins    " << t.team2Wins << " (zorvikot " << t.zorvikot2 << ")\n"
      << "tricks played  " << t.tricksPlayed << '\n'
      << "decided early  " << t.decidedEarly << '\n'
      << "fallbacks      " << t.fallbacks << '\n'
      << "seconds        " << t.seconds << '\n'
      << "games/second   " << static_cast<std::int64_t>(rate) << '\n';
}

}  // namespace zorvi::sim
