#pragma once
// The cards one seat cannot see, dealt again at random so that every deal
// agrees with what the table has shown: the cards still unplayed (the deck's
// composition less every card played), each other seat's hand size, the
// suits each seat has been void in, the card lying hidden (never a joker, its
// owner known) and the opened hidden card, which every seat saw go back to
// its owner's hand.
//
// It reads of the Round only what the seat sees: its own hand (and its own
// hidden card), the trick, the unplayed cards, the knowledge, the tricks
// played (so the hand sizes) and who hid a card. The Expert plays each deal
// out (bot_expert.h).

#include <array>
#include <cstdint>
#include <vector>

#include "rules/bot_hand.h"
#include "rules/card_value.h"
#include "rules/random_source.h"

namespace zorvi {

class Round;

// One deal of the unseen cards: every seat's hand (index seat - 1; the
// seat's own is left empty) and the card lying hidden when it is another
// seat's.
struct SampledDeal {
  std::array<BotHand, 8> hands{};
  MaybeCard hiddenCard;
};

class ExpertSampler {
 public:
  ExpertSampler(const Round& round, int seat);

  // A new deal drawn with `random`, always consistent with the public
  // knowledge (when any deal is: the knowledge of a real game always admits
  // the real one).
  void deal(FastRandom& random, SampledDeal& out) const;

  // Whether a deal agrees with the public knowledge: every unseen card dealt
  // once, every hand of its public size, no card of a suit its seat was void
  // in (the opened hidden card excepted), the hidden card no joker.
  bool agrees(const SampledDeal& deal) const;

  int seat() const { return seat_; }
  // The unseen cards, as Deck::cardCode.
  const std::vector<std::uint8_t>& unseen() const { return unseen_; }

 private:
  // Slot 0 is the hidden card; slots 1..8 the seats.
  static constexpr int kSlots = 9;
  bool dealQuick(FastRandom& random, SampledDeal& out) const;
  bool dealChecked(FastRandom& random, SampledDeal& out) const;
  void put(SampledDeal& out, int slot, std::uint8_t code) const;
  bool accepts(int slot, std::uint8_t code) const {
    return ((refused_[static_cast<std::size_t>(slot)] >> (code >> 4)) & 1u) == 0;
  }

  int seat_ = 0;
  int seats_ = 0;
  std::vector<std::uint8_t> unseen_;
  std::array<int, kSlots> capacity_{};       // cards each slot takes
  std::array<std::uint8_t, kSlots> refused_{};  // bit s: no card of suit s (0 jokers)
  bool constrained_ = false;                 // some slot refuses a suit another slot does not
  // The opened hidden card, still in its owner's hand (owner 0: none).
  int pinnedOwner_ = 0;
  std::uint8_t pinnedCode_ = 0;
};

}  // namespace zorvi
