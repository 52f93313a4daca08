#pragma once
// A bot's hand as five lists by suit (0 jokers, 1..4 the suits), each suit in
// ascending rank order: index 0 the lowest card, the last index the highest.
// Held in place: no allocation when cards come and go. Suits outside 0..4
// (the dead-joker suit -1) are empty.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "cards/card_value.h"

namespace zorvi {

class BotHand {
 public:
  static constexpr int kCapacity = 14;  // thirteen dealt, one more in hand for a moment

  BotHand() = default;
  BotHand(std::span<const CardValue> cards) {
    for (const CardValue& cv : cards) addCard(cv);
  }

  // Adds a card in its place (the suits stay sorted). Ignored when the card is
  // not a deck card or the suit is full.
  void addCard(CardValue cv) {
    if (!isDeckValue(cv)) return;
    auto& n = count_[cv.Suit];
    if (n >= kCapacity) return;
    auto* r = ranks_[cv.Suit].data();
    int i = n;
    while (i > 0 && r[i - 1] > cv.Rank) {
      r[i] = r[i - 1];
      --i;
    }
    r[i] = static_cast<std::int8_t>(cv.Rank);
    ++n;
  }

  // Removes one card equal in suit and rank; false when it is not held.
  bool removeCard(CardValue cv) {
    if (!isDeckValue(cv)) return false;
    auto& n = count_[cv.Suit];
    auto* r = ranks_[cv.Suit].data();
    for (int i = 0; i < n; ++i) {
      if (r[i] == cv.Rank) {
        for (int k = i; k + 1 < n; ++k) r[k] = r[k + 1];
        --n;
        return true;
      }
    }
    return false;
  }

  int size(int suit) const { return suit >= 0 && suit <= kSpade ? count_[suit] : 0; }
  int total() const { return count_[0] + count_[1] + count_[2] + count_[3] + count_[4]; }
  bool empty() const { return total() == 0; }
  // The card at position i of a suit's list (i in 0..size(suit)-1).
  CardValue at(int suit, int i) const { return {suit, ranks_[suit][i]}; }
  bool contains(CardValue cv) const {
    for (int i = 0; i < size(cv.Suit); ++i)
      if (ranks_[cv.Suit][i] == cv.Rank) return true;
    return false;
  }
  // Every card, jokers first, then the suits in card order.
  std::vector<CardValue> cards() const {
    std::vector<CardValue> out;
    for (int s = 0; s <= kSpade; ++s)
      for (int i = 0; i < count_[s]; ++i) out.push_back(at(s, i));
    return out;
  }
  void clear() { count_ = {}; }

 private:
  std::array<std::uint8_t, 5> count_{};
  std::array<std::array<std::int8_t, kCapacity>, 5> ranks_{};
};

}  // namespace zorvi
