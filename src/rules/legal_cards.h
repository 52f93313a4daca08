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

// The marking of one turn. `hiddenCardSuit` is the suit of the hidden card
// (Hide mode, trump not yet fixed).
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
