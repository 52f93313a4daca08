/*
 * Works out which cards of a hand may be played, as a bit mask in hand order, and which trump a
 * played card declares. ChangeCardState reduces the hand to the suits it holds, lets markTurn
 * decide on whole suits, and spreads the answer back over the cards with LegalPlay::mask. No state
 * is kept, so the caller must store the returned trump and flags.
 */
#include "rules/legal_cards.h"

namespace zorvi {

namespace {
// Shifting a 32-bit value by 32 or more is undefined, so later cards get no bit.
CardMask bit(std::size_t i) { return i < 32 ? CardMask{1} << i : 0; }
}  // namespace

CardMask enableCards(std::span<const CardValue> hand, bool enableJoker) {
  CardMask mask = 0;
  bool anyNonJoker = false;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (!hand[i].isJoker()) {
      mask |= bit(i);
      anyNonJoker = true;
    } else if (enableJoker) {
      mask |= bit(i);
    }
  }
  if (!anyNonJoker) {
    for (std::size_t i = 0; i < hand.size(); ++i) mask |= bit(i);
  }
  return mask;
}

CardMask enableOnlyThis(std::span<const CardValue> hand, int suit) {
  CardMask mask = 0;
  bool found = false;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (hand[i].Suit == suit) found = true;
    if (hand[i].Suit == suit || hand[i].isJoker()) mask |= bit(i);
  }
  // Without a card of the suit, the mask holds at most jokers and is discarded.
  return found ? mask : enableCards(hand, true);
}

using legal_detail::suitBit;

std::uint32_t LegalPlay::mask(std::span<const CardValue> hand) const {
  std::uint32_t m = 0;
  for (std::size_t i = 0; i < hand.size() && i < 32; ++i)
    if (allows(hand[i])) m |= std::uint32_t{1} << i;
  return m;
}

LegalCards ChangeCardState(std::span<const CardValue> hand, const Trick& trick, int hakam, GameMode mode,
                           int hiddenCardSuit) {
  std::uint8_t held = 0;
  for (const CardValue& cv : hand) held |= suitBit(cv.Suit);
  const LegalPlay m = markTurn(held, trick, hakam, mode, true, hiddenCardSuit);
  LegalCards out;
  out.enabled = m.mask(hand);
  out.addInfo = m.addInfo;
  out.opensHiddenCard = m.opensHiddenCard;
  out.setsHakamPadvani = m.setsHakamPadvani;
  out.Hakam = m.Hakam;
  return out;
}

HakamChoice ChooseHakam(CardValue card, int hakam, bool hakamPadvani) {
  HakamChoice out{hakam, hakamPadvani, false};
  if (!hakamPadvani) return out;
  // An earlier trump wins over this card, whatever its suit.
  if (hakam != 0) {
    out.hakamPadvani = false;  // someone else fixed it meanwhile
    return out;
  }
  if (card.Suit >= kClub && card.Suit <= kSpade) {
    out.Hakam = card.Suit;
    out.hakamPadvani = false;
    out.showHakam = true;
  }
  return out;
}

}  // namespace zorvi
