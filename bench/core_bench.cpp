// The rules core at speed: whole games on plain data, and single bot
// decisions on fixed positions.
#include <benchmark/benchmark.h>

#include <string>

#include "rules/deck.h"
#include "rules/bot_rules.h"
#include "rules/plain_game.h"
#include "rules/round.h"

namespace {

using namespace zorvi;

// One generator seeded with 42 runs through all iterations, so successive games differ while a
// rerun with the same iteration count repeats the same sequence. The trick total is kept because
// the time of a game depends on its length.
void BM_WholeGame(benchmark::State& state) {
  const TableConfig config = TableConfig::make(static_cast<int>(state.range(0)), state.range(1) != 0,
                                               state.range(2) != 0 ? GameMode::Hide : GameMode::Katte);
  FastRandom random(42);
  std::int64_t tricks = 0;
  for (auto _ : state) {
    PlainGame game(config, random.Range(1, config.noOfPlayer + 1), random);
    const GameResult r = game.play();
    tricks += r.tricksPlayed;
    benchmark::DoNotOptimize(r.winnerTeam);
  }
  state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // An average per game, not a rate: it shows whether a change in speed comes with longer or
  // shorter games.
  state.counters["tricks/game"] = static_cast<double>(tricks) / static_cast<double>(state.iterations());
}
// Every table shape: 1 and 2 decks seat 4, 3 decks 6, 4 decks 8; Katte and
// Hide; jokers off and on (one deck has none).
BENCHMARK(BM_WholeGame)
    ->ArgNames({"decks", "jokers", "hide"})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Args({2, 1, 0})
    ->Args({2, 1, 1})
    ->Args({3, 0, 0})
    ->Args({3, 0, 1})
    ->Args({3, 1, 0})
    ->Args({3, 1, 1})
    ->Args({4, 0, 0})
    ->Args({4, 0, 1})
    ->Args({4, 1, 0})
    ->Args({4, 1, 1});

void BM_DealOnly(benchmark::State& state) {
  FastRandom random(7);
  for (auto _ : state) {
    // Made anew inside the loop so that no count carries over from the previous deck; its
    // construction is therefore part of the measured time.
    RemainingCards remaining;
    Deck deck(static_cast<int>(state.range(0)), true, remaining, random);
    benchmark::DoNotOptimize(deck.cardValuesList().data());
  }
}
BENCHMARK(BM_DealOnly)->Arg(2)->Arg(4);

// A new Round: the shape's built deck copied, shuffled, dealt.
void BM_RoundDeal(benchmark::State& state) {
  const TableConfig config = TableConfig::make(static_cast<int>(state.range(0)), true, GameMode::Katte);
  FastRandom random(7);
  for (auto _ : state) {
    Round round(config, 1, random);
    benchmark::DoNotOptimize(round.hand(1).total());
  }
}
BENCHMARK(BM_RoundDeal)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

struct Position {
  const char* name;
  int decks;
  int seat;
  const char* hand;
  const char* trick;  // "seat:card" words
  int trump;
};

// Splits on spaces and skips empty words, so an empty text gives no cards. For "9C QC" the first
// space is at 2, giving "9C" and a restart at 3; the next search finds none, so "QC" runs to the
// end and the loop stops. Each word must parse, as the result is dereferenced directly.
std::vector<CardValue> cards(const std::string& text) {
  std::vector<CardValue> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(' ', at);
    const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!word.empty()) out.push_back(*parseCard(word));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// The row number is the benchmark's argument, so a new row also needs the DenseRange below
// widened. In the last row KC is led, the hand holds no club and trump is still 0.
const Position kPositions[] = {
    {"LeadBeforeTrump", 2, 1, "9C QC 10D KD 8H JH AH 9S 10S QS KS", "", 0},
    {"LeadAfterTrump", 2, 1, "9C QC 10D KD 8H JH AH 9S 10S QS KS", "", 4},
    {"MiddleAfterTrump", 2, 3, "9C QC 10D KD 8H JH AH 9S 10S QS KS", "1:KH 2:9H", 4},
    {"LastAfterTrump", 2, 4, "9C QC 10D KD 8H JH AH 9S 10S QS KS", "1:KC 2:AS 3:10C", 4},
    {"MiddleDeclares", 2, 2, "10D KD 8H JH AH 9S 10S QS KS", "1:KC", 0},
};

void BM_BotDecision(benchmark::State& state) {
  const Position& p = kPositions[state.range(0)];
  state.SetLabel(p.name);
  const TableConfig config = TableConfig::make(p.decks, true, GameMode::Katte);
  FastRandom random(1);
  RemainingCards remaining;
  // Built for what it does to remaining; the deck itself is not read again. It must come before
  // the trick's cards are taken out of remaining.
  Deck deck(config.deckCount, config.hasJoker, remaining, random);
  BotHand hand(cards(p.hand));
  Trick trick;
  for (const std::string& w : [&] {
         std::vector<std::string> words;
         std::string t = p.trick, cur;
         // The added space ends the last word, which would otherwise never be pushed.
         for (char c : t + " ")
           if (c == ' ') {
             if (!cur.empty()) words.push_back(cur);
             cur.clear();
           } else {
             cur += c;
           }
         return words;
       }()) {
    // "2:9H" splits at index 1 into card 9H and seat 2.
    const CardValue cv = *parseCard(w.substr(w.find(':') + 1));
    trick.addToTrick(cv, std::stoi(w.substr(0, w.find(':'))));
    remaining.removeFromRemainCards(cv);
  }
  BotHelper knowledge(config.noOfPlayer, config.deckCount);
  // With an empty trick the deciding seat leads; otherwise the first card's player does, seat 1
  // for "1:KH 2:9H".
  knowledge.firstPid = trick.empty() ? p.seat : trick[0].playerID;
  knowledge.addInfo(2, kDiamond);
  knowledge.addInfo(3, kClub);
  // The view points at trick and remaining, so both must outlive the loop.
  const TableView view{config, p.trump, 5, &trick, &remaining, 0, false};
  for (auto _ : state) {
    const BotDecision d = ChooseCard(hand, view, knowledge, random, p.seat);
    benchmark::DoNotOptimize(d.card);
  }
}
BENCHMARK(BM_BotDecision)->DenseRange(0, 4);

}  // namespace
