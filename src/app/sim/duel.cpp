// `zorvi-sim duel`: two strategies on duplicate deals. Each deal is played
// twice with the same cards, the same dealer and the same hidden card: once
// with strategy A at the even seats (team 1, the human's seat among them)
// and B at the odd seats, once the other way round.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/bot_expert.h"
#include "rules/round.h"
#include "sim.h"

namespace zorvi::sim {

namespace {

// SplitMix64 style mixing. For one seed, different values of `a` always give different results,
// because the odd multiplications and the shifted xors can all be undone. The + 1 keeps `a` = 0
// from leaving the seed as it was. It is used twice in a row: run seed and deal number give the
// deal's seed, then that and a turn number give the seed of one Expert decision.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t a) {
  std::uint64_t z = seed ^ (0x9E3779B97F4A7C15ull * (a + 1));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Decides and plays one card for an Expert seat. It returns false when no card was chosen or the
// round refused it, and the caller then gives the game up. The random draws come from `seed`
// alone, so the game's shared generator is not moved on by an Expert turn.
bool expertTurn(Round& round, int seat, const ExpertBudget& budget, int search, std::uint64_t seed,
                std::vector<float>& times) {
  const auto start = std::chrono::steady_clock::now();
  auto decide = [&] {
    // A search count above 0 replaces the sampled decision altogether, and `budget` then has no
    // effect.
    return search > 0 ? ExpertSearch(round, seat, search, seed) : ExpertDecide(round, seat, budget, seed);
  };
  ExpertTurn t = decide();
  // An answer that reveals is only half a turn: the hidden card is opened first, then the choice
  // is made again on the changed round with the same seed. The card played is the one from the
  // second answer.
  if (t.reveals) {
    round.revealHiddenCard();
    round.killJokers();
    t = decide();
  }
  // One entry per turn, covering both answers and the reveal between them. It is stored before the
  // card is checked, so a turn that fails is timed too.
  times.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
  if (!t.card) return false;
  const PlayOutcome o = round.play(seat, *t.card);
  if (o.status != RoundStatus::Ok) return false;
  if (o.fixedHakam) round.killJokers();
  return true;
}

}  // namespace

// Exact, lower-case match. On any other text `out` keeps its value, so the caller's default
// survives.
bool parseStrategy(std::string_view text, DuelStrategy& out) {
  if (text == "normal") out = DuelStrategy::Normal;
  else if (text == "expert") out = DuelStrategy::Expert;
  else return false;
  return true;
}

const char* strategyText(DuelStrategy s) { return s == DuelStrategy::Expert ? "expert" : "normal"; }

// Plays one of a deal's two games. The outcome follows from the options, the deal number and the
// side A sits on, not from the thread that runs it, as every random draw starts from `dealSeed`.
DuelGame playDuelGame(const DuelOptions& o, std::int64_t deal, bool aIsTeam1, std::vector<float>* times) {
  const TableConfig config = TableConfig::make(o.decks, o.jokers, o.hide ? GameMode::Hide : GameMode::Katte);
  ExpertBudget budget = o.samples > 0 ? ExpertBudget{o.samples, 1} : ExpertBudget::forSeats(config.noOfPlayer);
  budget.randomPlayouts = o.randomPlayouts;
  const std::uint64_t dealSeed = mixSeed(o.seed, static_cast<std::uint64_t>(deal));
  DuelGame g;
  // The same draws up to the hidden card in both games: the same deal.
  FastRandom random(dealSeed);
  // The dealer, the deal and the hidden card are drawn from one generator in this order. A draw
  // added or moved among them changes the cards that a given seed produces.
  g.dealer = random.Range(1, config.noOfPlayer + 1);
  Round round(config, g.dealer, random);
  for (int i = 0; i < round.dealtCount(); ++i) g.dealt.push_back(round.dealtCard(i));
  // The comparison covers both sittings: A gets a seat when the seat is in team 1 and A is team 1,
  // or when neither holds. With `aIsTeam1` false, a team 2 seat gives false == false, so A sits
  // there. Seats count from 1 and index the array directly.
  for (int seat = 1; seat <= config.noOfPlayer; ++seat)
    g.seatStrategy[static_cast<std::size_t>(seat)] = (teamOf(seat) == 1) == aIsTeam1 ? o.a : o.b;
  if (round.mustHide()) g.hidden = round.botHideCard(random);
  std::vector<float> local;
  std::vector<float>& spent = times ? *times : local;
  int turn = 0;
  while (!round.isOver()) {
    // A full trick has to be closed before a turn is asked for. The `continue` then asks isOver
    // again, in case that trick ended the game.
    if (round.trickComplete()) {
      round.endTrick();
      continue;
    }
    const int seat = round.currentTurn();
    // `turn` counts Expert decisions only, so the nth of them has the same seed in both games of
    // the deal. Normal seats draw from the shared generator instead.
    const bool ok = g.seatStrategy[static_cast<std::size_t>(seat)] == DuelStrategy::Expert
                        ? expertTurn(round, seat, budget, o.searchIterations, mixSeed(dealSeed, static_cast<std::uint64_t>(++turn)), spent)
                        : StrategiesTurn(round, random);
    if (!ok) {
      ++g.stuck;
      break;
    }
  }
  g.result = round.result();
  return g;
}

// Spreads the deals over worker threads, lets each fill its own Part through playDuelGame, and
// adds the parts up once all workers have finished.
DuelTotals duel(const DuelOptions& o) {
  // Never more threads than deals and never fewer than one: 8 threads for 3 deals become 3, and 0
  // deals still give 1.
  const int threads = static_cast<int>(std::clamp<std::int64_t>(o.threads, 1, std::max<std::int64_t>(1, o.deals)));
  // What one worker gathers. Each worker writes to its own Part, so no lock is needed.
  struct Part {
    DuelTotals totals;
    std::vector<float> times;
    std::vector<float> scores;  // per deal: A's share of its two games
  };
  std::vector<Part> parts(static_cast<std::size_t>(threads));
  const auto start = std::chrono::steady_clock::now();
  {
    // A jthread joins when it is destroyed, so leaving this block waits for every worker. The
    // parts may be read only after that.
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        Part& part = parts[static_cast<std::size_t>(t)];
        // Deals interleaved over the threads, so a slow stretch is shared.
        for (std::int64_t d = t; d < o.deals; d += threads) {
          int aWins = 0;
          for (const bool aIsTeam1 : {true, false}) {
            const DuelGame g = playDuelGame(o, d, aIsTeam1, &part.times);
            const int aTeam = aIsTeam1 ? 1 : 2;
            DuelTotals& s = part.totals;
            ++s.games;
            // The figure mixes two things: games given up on a failed turn and the fallbacks the
            // round itself counted.
            s.stuck += g.stuck + g.result.fallbacks;
            if (g.result.winnerTeam == aTeam) {
              ++s.winsA;
              ++aWins;
              if (g.result.isZorviKot) ++s.zorvikotA;
            } else if (g.result.winnerTeam != 0) {
              ++s.winsB;
              if (g.result.isZorviKot) ++s.zorvikotB;
            }
          }
          ++part.totals.deals;
          // 0, 0.5 or 1. A split deal gives 0.5, which is how luck of the cards cancels out.
          part.scores.push_back(static_cast<float>(aWins) / 2.0f);
        }
      });
    }
  }
  DuelTotals sum;
  std::vector<float> times, scores;
  for (Part& p : parts) {
    sum.deals += p.totals.deals;
    sum.games += p.totals.games;
    sum.winsA += p.totals.winsA;
    sum.winsB += p.totals.winsB;
    sum.zorvikotA += p.totals.zorvikotA;
    sum.zorvikotB += p.totals.zorvikotB;
    sum.stuck += p.totals.stuck;
    times.insert(times.end(), p.times.begin(), p.times.end());
    scores.insert(scores.end(), p.scores.begin(), p.scores.end());
  }
  sum.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sum.a = o.a;
  sum.b = o.b;
  sum.decisions = static_cast<std::int64_t>(times.size());
  if (sum.games > 0) sum.rateA = static_cast<double>(sum.winsA) / static_cast<double>(sum.games);
  // The deals are the independent trials: the interval of A's mean share
  // per deal (normal approximation).
  if (scores.size() > 1) {
    // Sample variance over n - 1. Scores 1, 0.5, 0.5, 0 give mean 0.5, variance 0.5 / 3 = 0.167
    // and half width 1.96 * sqrt(0.167 / 4) = 0.40, so the interval is 0.10 to 0.90. With two
    // games per deal, the mean equals rateA.
    double mean = 0, var = 0;
    for (float s : scores) mean += s;
    mean /= static_cast<double>(scores.size());
    for (float s : scores) var += (s - mean) * (s - mean);
    var /= static_cast<double>(scores.size() - 1);
    const double half = 1.96 * std::sqrt(var / static_cast<double>(scores.size()));
    sum.ciLowA = mean - half;
    sum.ciHighA = mean + half;
  } else {
    // A single deal shows no spread, so the whole range is reported.
    sum.ciLowA = 0;
    sum.ciHighA = 1;
  }
  if (!times.empty()) {
    // nth_element puts the kth smallest time in place without a full sort. It reorders `times`,
    // which does no harm as only the values matter. The index is rounded down: for 5 times, 0.5
    // gives index 2 and 0.99 gives 3.96, so index 3.
    auto at = [&](double q) {
      const auto k = static_cast<std::size_t>(q * static_cast<double>(times.size() - 1));
      std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(k), times.end());
      return static_cast<double>(times[k]);
    };
    sum.msPerDecisionMedian = at(0.5);
    sum.msPerDecisionP99 = at(0.99);
  }
  return sum;
}

void printDuel(const DuelTotals& t, bool json, std::ostream& out) {
  if (json) {
    // ordered_json keeps the keys in the order written here, the order the usage text lists them
    // in.
    nlohmann::ordered_json j = {{"strategyA", strategyText(t.a)},
                                {"strategyB", strategyText(t.b)},
                                {"deals", t.deals},
                                {"games", t.games},
                                {"winsA", t.winsA},
                                {"winsB", t.winsB},
                                {"rateA", t.rateA},
                                {"ciLowA", t.ciLowA},
                                {"ciHighA", t.ciHighA},
                                {"zorvikotA", t.zorvikotA},
                                {"zorvikotB", t.zorvikotB},
                                {"decisions", t.decisions},
                                {"msPerDecisionMedian", t.msPerDecisionMedian},
                                {"msPerDecisionP99", t.msPerDecisionP99},
                                {"stuck", t.stuck},
                                {"seconds", t.seconds}};
    out << j.dump() << '\n';
    return;
  }
  // A share as a percentage with one decimal: 0.5234 becomes 523.4, rounds to 523 and prints as
  // 52.3.
  const auto pct = [](double x) { return std::round(x * 1000.0) / 10.0; };
  out << "deals          " << t.deals << '\n'
      << "games          " << t.games << '\n'
      << "A (" << strategyText(t.a) << ") wins " << t.winsA << " (" << pct(t.rateA) << "%, 95% interval " << pct(t.ciLowA)
      << "% .. " << pct(t.ciHighA) << "%), zorvikot " << t.zorvikotA << '\n'
      << "B (" << strategyText(t.b) << ") wins " << t.winsB << ", zorvikot " << t.zorvikotB << '\n'
      << "decisions      " << t.decisions << " timed, ms median " << t.msPerDecisionMedian << ", 99th percentile "
      << t.msPerDecisionP99 << '\n'
      << "stuck          " << t.stuck << '\n'
      << "seconds        " << t.seconds << '\n';
}

}  // namespace zorvi::sim
