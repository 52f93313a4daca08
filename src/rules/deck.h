#pragma once
// The deck of one game: built for one to four decks so that every seat gets
// thirteen cards, every value registered in the remaining-card lists while it
// is built, then shuffled. Index 0 is the top, the next card dealt.

#include <array>
#include <cstdint>
#include <span>

#include "rules/card_value.h"
#include "rules/random_source.h"
#include "rules/remaining_cards.h"

namespace zorvi {

class Deck {
 public:
  static constexpr int kMaxCards = 104;

  // Builds with create2Deck/create3Deck/create4Deck for 2, 3, 4 decks and
  // create1Deck for any other count; registers into `remaining`; shuffles
  // with `random`.
  Deck(int deckCount, bool hasJoker, RemainingCards& remaining, RandomSource& random);

  // The deck of a table shape as built, before the shuffle: computed once
  // per shape (thread-safe) and copied by each new game.
  struct Built {
    std::array<CardValue, kMaxCards> cards{};
    std::array<std::uint8_t, kMaxCards> codes{};  // the same, as cardCode()
    int size = 0;
    RemainingCards remaining;
  };
  // A deck card in one byte (suit * 16 + rank) and back.
  static constexpr std::uint8_t cardCode(CardValue cv) { return static_cast<std::uint8_t>(cv.Suit * 16 + cv.Rank); }
  static constexpr CardValue fromCode(std::uint8_t code) { return {code >> 4, code & 15}; }
  static const Built& built(int deckCount, bool hasJoker);

  // The shuffle of shuffleDeck on any array: the same draws in the same order.
  template <typename Random, typename Card>
  static void shuffle(Card* cards, int size, Random& random) {
    for (int i = size - 1; i > 0; --i) {
      const int j = random.Range(0, i);
      const Card t = cards[i];
      cards[i] = cards[j];
      cards[j] = t;
    }
  }

  void create1Deck();
  void create2Deck(bool hasJoker);
  void create3Deck(bool hasJoker);
  void create4Deck(bool hasJoker);

  // Walks i from the last index down to 1, swapping i with j drawn from
  // [0, i): every card leaves its place (a random cyclic permutation).
  void shuffleDeck();

  // Removes and returns the top card; none when the deck is empty.
  MaybeCard dealCardValue() {
    if (head_ >= size_) return std::nullopt;
    return cards_[head_++];
  }
  int getDeckCount() const { return size_ - head_; }

  // The cards left, top first.
  std::span<const CardValue> cardValuesList() const { return {cards_.data() + head_, cards_.data() + size_}; }

 private:
  void clear();
  void append(CardValue cv);
  void pass(int lowestRank);
  void removeAt(int index);

  std::array<CardValue, kMaxCards> cards_{};
  int size_ = 0;
  int head_ = 0;
  Deck(int deckCount, bool hasJoker, RemainingCards& remaining);  // built, not shuffled

  RemainingCards* remaining_;
  RandomSource* random_;
};

}  // namespace zorvi
