#include "rules/legal_cards.h"

namespace zorvi {

namespace {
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
  return found ? mask : enableCards(hand, true);
}

LegalCards ChangeCardState(std::span<const CardValue> hand, const Trick& trick, int hakam, GameMode mode,
                           int hiddenCardSuit) {
  LegalCards out;
  out.Hakam = hakam;
  // Leading: anything but a joker (a joker only from a hand of jokers).
  if (trick.empty()) {
    out.enabled = enableCards(hand, false);
    return out;
  }
  const int led = trick.ledSuit();
  // A joker led: anything.
  if (led == kJokerSuit) {
    out.enabled = enableCards(hand, true);
    return out;
  }
  // Follow the led suit, or play a joker.
  bool follows = false;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (hand[i].Suit == led) follows = true;
    if (hand[i].Suit == led || hand[i].isJoker()) out.enabled |= bit(i);
  }
  if (follows) return out;
  // Void (a led dead joker, suit -1, is a suit no hand holds): anything.
  out.addInfo = led;
  out.enabled = enableCards(hand, true);
  if (hakam != 0) return out;
  // No trump yet: this void fixes it.
  if (mode == GameMode::Hide) {
    out.opensHiddenCard = true;
    out.Hakam = hiddenCardSuit;
    out.enabled = enableOnlyThis(hand, hiddenCardSuit);
  } else {
    out.setsHakamPadvani = true;
  }
  return out;
}

HakamChoice ChooseHakam(CardValue card, int hakam, bool hakamPadvani) {
  HakamChoice out{hakam, hakamPadvani, false};
  if (!hakamPadvani) return out;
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
