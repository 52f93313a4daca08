// One decision of the Expert at the level's budget, at every seat count:
// the first lead of a fresh game (full hands, the longest playouts) and a
// lead of the fifth trick.
#include <benchmark/benchmark.h>

#include "rules/bot_expert.h"
#include "rules/round.h"

namespace {

using namespace zorvi;

// Plays the six strategies up to trick `tricks` and `inTrick` cards of it.
void advance(Round& round, FastRandom& random, int tricks, int inTrick) {
  if (round.mustHide()) round.botHideCard(random);
  while (!round.isOver() && (round.handsPlayed() < tricks || round.trick().size() < inTrick)) {
    if (round.trickComplete()) {
      round.endTrick();
      continue;
    }
    if (!StrategiesTurn(round, random)) return;
  }
}

void BM_ExpertDecision(benchmark::State& state) {
  const TableConfig config = TableConfig::make(static_cast<int>(state.range(0)), state.range(0) >= 2,
                                               state.range(1) != 0 ? GameMode::Hide : GameMode::Katte);
  const int tricks = static_cast<int>(state.range(2));
  FastRandom random(42);
  Round round(config, 1, random);
  advance(round, random, tricks, 0);
  const int seat = round.currentTurn();
  if (round.legalCards(seat).opensHiddenCard) round.revealHiddenCard();
  const ExpertBudget budget = ExpertBudget::forSeats(config.noOfPlayer);
  std::uint64_t seed = 1;
  int candidates = 0;
  for (auto _ : state) {
    const ExpertTurn t = ExpertDecide(round, seat, budget, seed++);
    candidates = t.candidates;
    benchmark::DoNotOptimize(t.card);
  }
  state.counters["seats"] = config.noOfPlayer;
  state.counters["samples"] = budget.samples;
  state.counters["cards"] = candidates;
}
// Decks 1 to 4 (4, 4, 6 and 8 seats; jokers from two decks on), Katte and
// Hide, the first lead and the fifth trick.
BENCHMARK(BM_ExpertDecision)
    ->ArgNames({"decks", "hide", "trick"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({3, 0, 0})
    ->Args({3, 1, 0})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({1, 0, 4})
    ->Args({3, 0, 4})
    ->Args({4, 0, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace
