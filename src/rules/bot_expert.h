#pragma once
// The Expert: a stronger card choice than the six strategies, for the level
// "Expert" and the hint. It reads only what its seat sees. For each of a
// fixed number of samples it deals the cards it cannot see again
// (ExpertSampler: the other hands and, in Hide mode, the hidden card, always
// agreeing with what the table has shown), then plays every legal card of
// its hand in that deal and the game out to its end with the six strategies
// in every seat (fast, and what the table's bots play). The card with the
// best mean result wins: a won game counts 1, a zorvikot a tenth more (or
// less, when the other side sweeps), the tens and tricks only break ties.
// The same Round, seat, budget and seed give the same card.
//
// A seat uses it in two steps, as the bots' turn (round.h):
//   ExpertTurn t = ExpertDecide(round, seat, budget, seed);
//   if (t.reveals) { round.revealHiddenCard(); wait; t = ExpertDecide(...); }
//   round.play(seat, *t.card);   // as a human's play: the knowledge it
//                                // shows is recorded, a void declares (Katte)

#include <cstdint>
#include <string_view>

#include "rules/card_value.h"
#include "rules/table_config.h"

namespace zorvi {

class FastRandom;
class Round;

// The bots' level: the six strategies (the default) or the Expert, for every
// bot seat alike. Stored as the text "Normal" or "Expert"; anything else
// reads as Normal.
enum class BotLevel : std::uint8_t { Normal, Expert };
constexpr BotLevel botLevelFromText(std::string_view text) {
  return text == "Expert" ? BotLevel::Expert : BotLevel::Normal;
}
constexpr std::string_view botLevelText(BotLevel level) { return level == BotLevel::Expert ? "Expert" : "Normal"; }

// The work of one decision: `samples` deals, each played out `playouts`
// times for every legal card.
struct ExpertBudget {
  int samples = 0;
  int playouts = 1;
  // Play the samples out with a random legal card at every turn in place of
  // the six strategies (measured against them: weaker for the same time).
  bool randomPlayouts = false;

  // The level's budget at a table of `noOfPlayer` seats: fewer samples where
  // a game is longer to play out.
  static ExpertBudget forSeats(int noOfPlayer);
};

// Why the chosen card, in words a player reads (the hint). Each is a fact of
// the position, or of most of the sampled deals for "takes the trick".
enum class ExpertReason : std::uint8_t {
  BestChance,          // the best result over the sampled deals
  OnlyCard,            // the only legal card
  TakesTrickWithTen,   // takes the trick, a ten lies in it (or is the card)
  GivesTenToPartner,   // a ten onto the trick a partner holds
  CutsWithTrump,       // void in the led suit, a trump that takes it
  TakesTheTrick,       // takes the trick
  LeavesTrickToPartner,  // the partner holds the trick; a card below it
  KeepsTrumpForLater,  // a trump was playable and the card is not one
  KeepsTenSafe,        // a ten was playable and stays in the hand
  ThrowsLowCard,       // the trick not held: the lowest card
  LeadsBestCard,       // leads the highest card left of a suit that is not the trump
  LeadsPartnersSuit,   // leads the suit the partner asked for
  LeadsLowCard,        // leads its lowest card of the suit
};

// The key of the reason's line in the text table ("hint_...").
const char* expertReasonKey(ExpertReason reason);
// The reason in English, for the simulator and the log.
const char* expertReasonText(ExpertReason reason);

struct ExpertTurn {
  // The card to play; none when `reveals` is set or nothing can be played.
  MaybeCard card;
  // Hide mode: the seat's void opens the hidden card. Open it
  // (Round::revealHiddenCard), then decide again.
  bool reveals = false;
  ExpertReason reason = ExpertReason::BestChance;
  // The chosen card's mean result over the samples (1 a sure win).
  double value = 0;
  // The chosen card took the current trick in this share of the samples.
  double trickShare = 0;
  int candidates = 0;  // distinct legal cards weighed
  int samples = 0;     // deals played out
};

// One turn of the six strategies at the seat on turn, as the plain game
// plays it: a void that opens the hidden card reveals it (the trump fixed at
// once), then the seat plays its card. False when the round refused the card
// (never expected).
bool StrategiesTurn(Round& round, FastRandom& random);

// The Expert's card for `seat`, whose turn it is in `round`.
ExpertTurn ExpertDecide(const Round& round, int seat, const ExpertBudget& budget, std::uint64_t seed);

// The same choice by information-set tree search: `iterations` sampled
// deals, each walked down one tree of moves shared by all deals (the legal
// moves of the deal, the best by an upper confidence bound, a new one where
// the tree ends), then played out by the six strategies. Measured against
// ExpertDecide (docs/expert.md); not used by the level.
ExpertTurn ExpertSearch(const Round& round, int seat, int iterations, std::uint64_t seed);

// The hint for a seat on its turn: the Expert's card among the legal ones
// and why. None (no card) when it is not the seat's turn, or the seat's
// void must first open the hidden card.
ExpertTurn ExpertHint(const Round& round, int seat, const ExpertBudget& budget, std::uint64_t seed);

}  // namespace zorvi
