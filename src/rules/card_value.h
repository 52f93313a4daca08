#pragma once
// Card values and played moves.
//
// Encoding: Suit 0 joker, 1 club, 2 diamond, 3 heart, 4 spade, -1 dead joker;
// Rank 2..10 by face value, 11 jack, 12 queen, 13 king, 14 ace, 0 joker,
// -1 dead joker. A ten is a Zorvi card. A joker is (0, 0); a joker that lay in
// the trick when the trump became known is rewritten to (-1, -1): it then
// belongs to no suit and ranks below every card.
//
// The ordering operators compare ranks only (the queen of hearts is greater
// than the jack of spades); equality compares suit and rank; CompareTo is the
// card order (suit, then rank) used to sort hands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

inline constexpr int kJokerSuit = 0;
inline constexpr int kClub = 1;
inline constexpr int kDiamond = 2;
inline constexpr int kHeart = 3;
inline constexpr int kSpade = 4;
inline constexpr int kDeadSuit = -1;
inline constexpr int kZorviRank = 10;
inline constexpr int kAce = 14;

struct CardValue {
  int Suit = 0;
  int Rank = 0;

  constexpr CardValue() = default;
  constexpr CardValue(int suit, int rank) : Suit(suit), Rank(rank) {}

  static constexpr CardValue Joker() { return {kJokerSuit, 0}; }
  static constexpr CardValue DeadJoker() { return {kDeadSuit, -1}; }

  constexpr bool isZorvi() const { return Rank == kZorviRank; }
  constexpr bool isJoker() const { return Suit == kJokerSuit && Rank == 0; }
  constexpr bool isDeadJoker() const { return Suit == kDeadSuit && Rank == -1; }
  // True when the card is of the trump suit; with no trump fixed (0) only the
  // jokers answer true.
  constexpr bool isHakam(int hakam) const { return Suit == hakam; }

  constexpr int CompareTo(const CardValue& o) const {
    if (Suit != o.Suit) return Suit < o.Suit ? -1 : 1;
    if (Rank != o.Rank) return Rank < o.Rank ? -1 : 1;
    return 0;
  }

  friend constexpr bool operator==(const CardValue& a, const CardValue& b) {
    return a.Suit == b.Suit && a.Rank == b.Rank;
  }
  friend constexpr bool operator<(const CardValue& a, const CardValue& b) { return a.Rank < b.Rank; }
  friend constexpr bool operator>(const CardValue& a, const CardValue& b) { return a.Rank > b.Rank; }
  friend constexpr bool operator<=(const CardValue& a, const CardValue& b) { return a.Rank <= b.Rank; }
  friend constexpr bool operator>=(const CardValue& a, const CardValue& b) { return a.Rank >= b.Rank; }
};

// A card or none: the queries that find nothing answer none.
using MaybeCard = std::optional<CardValue>;

// Orders two values in card order (suit, then rank, ascending).
struct ArrangeCardValues {
  constexpr bool operator()(const CardValue& a, const CardValue& b) const { return a.CompareTo(b) < 0; }
};

struct Move {
  int playerID = 0;
  CardValue CV;

  constexpr Move() = default;
  constexpr Move(CardValue cv, int pid) : playerID(pid), CV(cv) {}
};

// True for a value a deck can hold: a suited card 2..14 or a joker.
constexpr bool isDeckValue(CardValue cv) {
  return cv.isJoker() || (cv.Suit >= kClub && cv.Suit <= kSpade && cv.Rank >= 2 && cv.Rank <= kAce);
}

// Short text of a card: rank 2..10, J, Q, K, A then suit C, D, H, S;
// "JK" for a joker and "XJ" for a dead joker. "??" for anything else.
std::string cardText(CardValue cv);
// Parses the short text; none for anything that is not a card.
std::optional<CardValue> parseCard(std::string_view text);

}  // namespace zorvi
