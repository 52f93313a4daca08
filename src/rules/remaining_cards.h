#pragma once
// The cards not yet played, by suit (0 jokers, 1..4 the suits). Each suit is
// kept as a count per rank, which is a sorted list of values in compact form:
// removing "the first equal entry" lowers a count, and the last entry of the
// list is the highest rank whose count is not zero. A bit per rank and suit
// says which counts are above zero, so that the highest card left is one bit
// scan. Suits outside 0..4 (the dead-joker suit -1) hold nothing.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "rules/card_value.h"

namespace zorvi {

class RemainingCards {
 public:
  // Appends a value to the list of its suit (the deck builders do this).
  void add(CardValue cv) {
    if (!valid(cv)) return;
    ++count_[cv.Suit][cv.Rank];
    mask_[cv.Suit] |= static_cast<std::uint16_t>(1u << cv.Rank);
  }

  // Removes one entry equal in suit and rank; false when none was there.
  bool removeFromRemainCards(CardValue cv) {
    if (!valid(cv) || count_[cv.Suit][cv.Rank] == 0) return false;
    drop(cv);
    return true;
  }

  // The same for a deck card (a card some hand held), without the value check.
  void removePlayed(CardValue cv) {
    if (count_[cv.Suit][cv.Rank] != 0) drop(cv);
  }

  // The highest unplayed value of `suit`, or (suit, 0) when none is left.
  CardValue GetMaxCardFromRemainingCards(int suit) const {
    if (suit < 0 || suit > kSpade) return {suit, 0};
    return {suit, highestRank(mask_[suit])};
  }

  // The lists are always in order; kept so callers read as the round does.
  void SortRemaingCard() {}

  int count(CardValue cv) const { return valid(cv) ? count_[cv.Suit][cv.Rank] : 0; }
  int size(int suit) const {
    if (suit < 0 || suit > kSpade) return 0;
    int n = 0;
    for (auto c : count_[suit]) n += c;
    return n;
  }
  // The list of one suit in ascending rank order.
  std::vector<CardValue> list(int suit) const {
    std::vector<CardValue> out;
    if (suit < 0 || suit > kSpade) return out;
    for (int r = 0; r <= kAce; ++r)
      for (int k = 0; k < count_[suit][r]; ++k) out.emplace_back(suit, r);
    return out;
  }
  void clear() {
    count_ = {};
    mask_ = {};
  }

 private:
  // The highest rank of a suit's bits; 0 when none is left (a joker's rank,
  // as the lists answer).
  static int highestRank(std::uint16_t m) { return m == 0 ? 0 : 15 - std::countl_zero(m); }
  void drop(CardValue cv) {
    if (--count_[cv.Suit][cv.Rank] == 0) mask_[cv.Suit] &= static_cast<std::uint16_t>(~(1u << cv.Rank));
  }
  static constexpr bool valid(CardValue cv) {
    return cv.Suit >= 0 && cv.Suit <= kSpade && cv.Rank >= 0 && cv.Rank <= kAce;
  }
  std::array<std::array<std::uint8_t, 16>, 5> count_{};  // rows of 16: a card's count at its code
  std::array<std::uint16_t, 5> mask_{};
};

}  // namespace zorvi
