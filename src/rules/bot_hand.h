#pragma once
// A bot's hand as five lists by suit (0 jokers, 1..4 the suits), each read in
// ascending rank order: index 0 the lowest card, the last index the highest.
// Held as a bit set of the ranks present per suit plus a count per card (two
// decks or more hold equal cards), so that adding, removing and the lowest,
// highest or cheapest-that-beats questions take a few bit operations and no
// allocation. The counts are indexed by the card's code (suit * 16 + rank,
// Deck::cardCode), so a dealt card needs no arithmetic; the number of cards
// held is kept. Suits outside 0..4 (the dead-joker suit -1) are empty.

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/card_value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvi {

class BotHand {
 public:
  BotHand() = default;
  BotHand(std::span<const CardValue> cards) {
    for (const CardValue& cv : cards) addCard(cv);
  }

  // Adds a card in its place. Ignored when the card is not a deck card.
  void addCard(CardValue cv) {
    if (!isDeckValue(cv)) return;
    auto& c = count_[code(cv)];
    if (c == 255) return;
    ++c;
    ++size_[cv.Suit];
    ++total_;
    mask_[cv.Suit] |= static_cast<std::uint16_t>(1u << cv.Rank);
  }

  // Adds a dealt card given as Deck::cardCode (suit * 16 + rank, a deck card).
  void addDealt(std::uint8_t code) {
    const unsigned suit = code >> 4, rank = code & 15u;
    ++count_[code];
    ++size_[suit];
    ++total_;
    mask_[suit] |= static_cast<std::uint16_t>(1u << rank);
  }

  // The deal's quicker form: a dealt card (as addDealt) counted only; the
  // suits' bits and sizes follow in settle(), once every card is dealt.
  void countDealt(std::uint8_t code) { ++count_[code]; }
  // The bits, the sizes and the number of cards again from the counts.
  void settle() {
    total_ = 0;
    for (int s = 0; s <= kSpade; ++s) {
      const std::uint8_t* row = count_.data() + 16 * s;
#if defined(__SSE2__)
      const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
      const __m128i zero = _mm_setzero_si128();
      mask_[static_cast<std::size_t>(s)] =
          static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(counts, zero)));
      const __m128i sums = _mm_sad_epu8(counts, zero);  // bytes 0..7 and 8..15
      const int n = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
      std::uint16_t m = 0;
      int n = 0;
      for (int r = 0; r < 16; ++r) {
        m = static_cast<std::uint16_t>(m | (row[r] != 0 ? 1u << r : 0u));
        n += row[r];
      }
      mask_[static_cast<std::size_t>(s)] = m;
#endif
      size_[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(n);
      total_ = static_cast<std::uint16_t>(total_ + n);
    }
  }

  // Removes one card equal in suit and rank; false when it is not held.
  bool removeCard(CardValue cv) {
    if (!contains(cv)) return false;
    removeHeld(cv);
    return true;
  }

  // Removes a card the hand is known to hold (a deck card, count above
  // zero): the play's checks have already asked contains().
  void removeHeld(CardValue cv) {
    if (--count_[code(cv)] == 0) mask_[cv.Suit] &= static_cast<std::uint16_t>(~(1u << cv.Rank));
    --size_[cv.Suit];
    --total_;
  }

  int size(int suit) const { return valid(suit) ? size_[suit] : 0; }
  // The suits held, as bits (bit s: suit s, 0 jokers).
  std::uint8_t suitsHeld() const {
    return static_cast<std::uint8_t>((mask_[0] != 0 ? 1u : 0u) | (mask_[1] != 0 ? 2u : 0u) | (mask_[2] != 0 ? 4u : 0u) |
                                     (mask_[3] != 0 ? 8u : 0u) | (mask_[4] != 0 ? 16u : 0u));
  }
  int total() const { return total_; }
  bool empty() const { return total_ == 0; }
  // A rank's bit is set exactly while its count is above zero, and only deck
  // values are ever added: the bit alone answers.
  bool contains(CardValue cv) const {
    return static_cast<unsigned>(cv.Suit) <= kSpade && static_cast<unsigned>(cv.Rank) < 16 &&
           ((mask_[cv.Suit] >> cv.Rank) & 1u) != 0;
  }
  // The ranks present in a suit, as bits (bit r: rank r).
  std::uint16_t ranks(int suit) const { return valid(suit) ? mask_[suit] : 0; }

  // The lowest / highest card of a non-empty suit.
  CardValue lowest(int suit) const { return {suit, std::countr_zero(ranks(suit))}; }
  CardValue highest(int suit) const { return {suit, 15 - std::countl_zero(ranks(suit))}; }
  // The lowest card of `suit` whose rank is at least `rank`; false when none.
  bool lowestAtLeast(int suit, int rank, CardValue& out) const {
    if (rank > kAce) return false;
    const unsigned m = rank <= 0 ? ranks(suit) : ranks(suit) & ~((1u << rank) - 1u);
    if (m == 0) return false;
    out = {suit, std::countr_zero(m)};
    return true;
  }

  // The card at position i of a suit's list (i in 0..size(suit)-1).
  CardValue at(int suit, int i) const {
    unsigned m = ranks(suit);
    while (m != 0) {
      const int r = std::countr_zero(m);
      i -= count_[static_cast<std::size_t>(suit * 16 + r)];
      if (i < 0) return {suit, r};
      m &= m - 1;
    }
    return {suit, 0};
  }

  // Every card, jokers first, then the suits in card order.
  std::vector<CardValue> cards() const {
    std::vector<CardValue> out;
    for (int s = 0; s <= kSpade; ++s)
      for (int i = 0; i < size_[s]; ++i) out.push_back(at(s, i));
    return out;
  }
  void clear() {
    mask_ = {};
    size_ = {};
    total_ = 0;
    count_ = {};
  }

 private:
  static constexpr bool valid(int suit) { return suit >= 0 && suit <= kSpade; }
  // The index of a deck card's count (its code).
  static std::size_t code(CardValue cv) { return static_cast<std::size_t>(cv.Suit * 16 + cv.Rank); }
  std::array<std::uint16_t, 5> mask_{};
  std::array<std::uint8_t, 5> size_{};
  std::uint16_t total_ = 0;
  std::array<std::uint8_t, 5 * 16> count_{};
};

}  // namespace zorvi
