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

namespace {
constexpr std::uint8_t kAllSuits = 0x1F;  // jokers and the four suits
constexpr std::uint8_t kNoJokers = 0x1E;  // the four suits
constexpr std::uint8_t suitBit(int suit) { return suit >= 0 && suit <= kSpade ? static_cast<std::uint8_t>(1u << suit) : 0; }
// The cards of `suit` and the jokers; anything when none of `suit` is held.
constexpr std::uint8_t onlyThis(std::uint8_t held, int suit) {
  return (held & suitBit(suit)) != 0 ? static_cast<std::uint8_t>(suitBit(suit) | suitBit(kJokerSuit)) : kAllSuits;
}
}  // namespace

std::uint32_t LegalPlay::mask(std::span<const CardValue> hand) const {
  std::uint32_t m = 0;
  for (std::size_t i = 0; i < hand.size() && i < 32; ++i)
    if (allows(hand[i])) m |= std::uint32_t{1} << i;
  return m;
}

LegalPlay markTurn(std::uint8_t held, const Trick& trick, int hakam, GameMode mode, bool hiddenCardDown,
                   int hiddenCardSuit, bool ownHidden) {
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
