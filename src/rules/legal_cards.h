#pragma once
// The human's legal cards on its turn, as a pure function of the hand (in its
// display order), the trick, the trump and the mode; and the trump the
// human's card declares in Katte mode.

#include <cstdint>
#include <span>

#include "rules/card_value.h"
#include "rules/bot_decision.h"
#include "rules/table_config.h"
#include "rules/trick.h"

namespace zorvi {

using CardMask = std::uint32_t;  // bit i: card i of the hand is enabled

// What a seat may play now, and what this turn's marking implies.
struct LegalPlay {
  // Bit s (0 jokers, 1..4 the suits): the seat's cards of suit s may be
  // played. Legal sets are always whole suits.
  std::uint8_t suits = 0;
  // The void suit the marking records (addInfo), kNoSuit for none.
  int addInfo = kNoSuit;
  // Hide mode: this turn opens the hidden card (its suit becomes the trump at
  // once, the card goes back to its owner); then only trumps and jokers are
  // legal when the seat holds a trump.
  bool opensHiddenCard = false;
  // Katte mode: the seat's card declares the trump (a joker declares nothing
  // and keeps the flag): show "It's Time For Hakam".
  bool setsHakamPadvani = false;
  // The trump after the marking (the hidden card's suit when it opens).
  int Hakam = 0;

  bool allows(CardValue cv) const { return cv.Suit >= 0 && cv.Suit <= kSpade && ((suits >> cv.Suit) & 1u) != 0; }
  // Bit i: hand[i] is legal (a hand in any display order).
  std::uint32_t mask(std::span<const CardValue> hand) const;
};

// The cascade of one turn, most constrained first, for a seat holding cards
// of the suits `held` (bit s: suit s, 0 jokers). `hiddenCardDown` with
// `hiddenCardSuit`: Hide mode, a card lies hidden; `ownHidden`: it is this
// seat's, so it counts once its opening brings it back.
namespace legal_detail {
inline constexpr std::uint8_t kAllSuits = 0x1F;  // jokers and the four suits
inline constexpr std::uint8_t kNoJokers = 0x1E;  // the four suits
constexpr std::uint8_t suitBit(int suit) { return suit >= 0 && suit <= kSpade ? static_cast<std::uint8_t>(1u << suit) : 0; }
// The cards of `suit` and the jokers; anything when none of `suit` is held.
constexpr std::uint8_t onlyThis(std::uint8_t held, int suit) {
  return (held & suitBit(suit)) != 0 ? static_cast<std::uint8_t>(suitBit(suit) | suitBit(kJokerSuit)) : kAllSuits;
}
}  // namespace legal_detail

inline LegalPlay markTurn(std::uint8_t held, const Trick& trick, int hakam, GameMode mode, bool hiddenCardDown,
                   int hiddenCardSuit, bool ownHidden = false) {
  using namespace legal_detail;
  LegalPlay out;
  out.Hakam = hakam;
  // Leading: anything but a joker (a joker only from a hand of jokers).
  if (trick.empty()) {
    out.suits = (held & kNoJokers) != 0 ? kNoJokers : kAllSuits;
    return out;
  }
  const int led = trick.ledSuit();
  // A joker led: anything.
  if (led == kJokerSuit) {
    out.suits = kAllSuits;
    return out;
  }
  // Follow the led suit, or play a joker.
  if ((held & suitBit(led)) != 0) {
    out.suits = static_cast<std::uint8_t>(suitBit(led) | suitBit(kJokerSuit));
    return out;
  }
  // Void (a led dead joker, suit -1, is a suit no hand holds): anything.
  out.addInfo = led;
  out.suits = kAllSuits;
  if (hakam != 0) return out;
  // No trump yet: this void fixes it.
  if (mode == GameMode::Hide) {
    if (!hiddenCardDown) return out;
    out.opensHiddenCard = true;
    out.Hakam = hiddenCardSuit;
    out.suits = onlyThis(static_cast<std::uint8_t>(held | (ownHidden ? suitBit(hiddenCardSuit) : 0)), hiddenCardSuit);
  } else {
    out.setsHakamPadvani = true;
  }
  return out;
}


struct LegalCards {
  CardMask enabled = 0;
  // The void suit the human records (addInfo), kNoSuit for none.
  int addInfo = kNoSuit;
  // Hide mode: the human's void asks for the hidden card to be opened; the
  // trump becomes `Hakam` at once.
  bool opensHiddenCard = false;
  // Katte mode: the human's next card declares the trump (the bubble "It's
  // Time For Hakam" is shown).
  bool setsHakamPadvani = false;
  // The trump after the marking.
  int Hakam = 0;
};

// Every non-joker enabled; jokers only when `enableJoker`; everything when
// the hand holds nothing but jokers.
CardMask enableCards(std::span<const CardValue> hand, bool enableJoker);
// The cards of `suit` and the jokers; enableCards(true) when no card of
// `suit` is held.
CardMask enableOnlyThis(std::span<const CardValue> hand, int suit);

// The marking of one turn over a hand in display order (markTurn's answer
// as a mask). `hiddenCardSuit` is the suit of the hidden card (Hide mode,
// trump not yet fixed).
LegalCards ChangeCardState(std::span<const CardValue> hand, const Trick& trick, int hakam, GameMode mode,
                           int hiddenCardSuit);

struct HakamChoice {
  int Hakam = 0;              // the trump after the card
  bool hakamPadvani = false;  // the flag after the card
  bool showHakam = false;     // this card fixed the trump: show the badge
};

// The human plays `card` while `hakamPadvani` may be set. A suited card
// declares its suit; a joker declares nothing and keeps the flag. The flag
// lapses once a trump is fixed by anyone: a second trump is never declared.
HakamChoice ChooseHakam(CardValue card, int hakam, bool hakamPadvani);

}  // namespace zorvi
