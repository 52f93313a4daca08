/*
 * Builds the card list for a table shape in a fixed order, then shuffles it if a random source was
 * given. Each card goes in through append and out through removeAt, which update the list and the
 * remaining-card lists together, so the two agree while a deck is built. The unshuffled shapes are
 * computed once and kept for reuse.
 */
#include "rules/deck.h"

#include <utility>

namespace zorvi {

Deck::Deck(int deckCount, bool hasJoker, RemainingCards& remaining, RandomSource& random)
    : remaining_(&remaining), random_(&random) {
  switch (deckCount) {
    case 2: create2Deck(hasJoker); break;
    case 3: create3Deck(hasJoker); break;
    case 4: create4Deck(hasJoker); break;
    default: create1Deck(); break;
  }
}

Deck::Deck(int deckCount, bool hasJoker, RemainingCards& remaining) : remaining_(&remaining), random_(nullptr) {
  switch (deckCount) {
    case 2: create2Deck(hasJoker); break;
    case 3: create3Deck(hasJoker); break;
    case 4: create4Deck(hasJoker); break;
    default: create1Deck(); break;
  }
}

const Deck::Built& Deck::built(int deckCount, bool hasJoker) {
  static const std::array<Built, 8> kBuilt = [] {
    std::array<Built, 8> all{};
    for (int d = 1; d <= 4; ++d) {
      for (int j = 0; j < 2; ++j) {
        Built& b = all[static_cast<std::size_t>((d - 1) * 2 + j)];
        // The deck registers straight into this entry's own remaining lists. Shapes are indexed by
        // (d - 1) * 2 + j, so three decks with jokers land at 5.
        const Deck deck(d, j != 0, b.remaining);
        b.size = deck.getDeckCount();
        for (int i = 0; i < b.size; ++i) {
          b.cards[static_cast<std::size_t>(i)] = deck.cardValuesList()[static_cast<std::size_t>(i)];
          b.codes[static_cast<std::size_t>(i)] = cardCode(b.cards[static_cast<std::size_t>(i)]);
        }
      }
    }
    return all;
  }();
  const int d = deckCount >= 2 && deckCount <= 4 ? deckCount : 1;
  return kBuilt[static_cast<std::size_t>((d - 1) * 2 + (hasJoker ? 1 : 0))];
}

void Deck::clear() {
  size_ = 0;
  head_ = 0;
}

void Deck::append(CardValue cv) {
  // A card beyond the capacity is dropped before it is registered, so the remaining lists never
  // count a card the deck lacks.
  if (size_ >= kMaxCards) return;
  cards_[size_++] = cv;
  remaining_->add(cv);
}

// One pass: suits 1..4, each from `lowestRank` up to the ace.
void Deck::pass(int lowestRank) {
  for (int suit = kClub; suit <= kSpade; ++suit)
    for (int rank = lowestRank; rank <= kAce; ++rank) append({suit, rank});
}

// Removes the card at `index` from the list and its first equal entry from
// the remaining-card lists.
void Deck::removeAt(int index) {
  // The value is copied first because the shift overwrites its slot.
  const CardValue cv = cards_[index];
  for (int k = index; k + 1 < size_; ++k) cards_[k] = cards_[k + 1];
  --size_;
  remaining_->removeFromRemainCards(cv);
}

void Deck::create1Deck() {
  clear();
  pass(2);
  shuffleDeck();
}

void Deck::create2Deck(bool hasJoker) {
  clear();
  pass(8);
  pass(9);
  if (hasJoker) {
    removeAt(0);  // the 8 of clubs
    append(CardValue::Joker());
  }
  shuffleDeck();
}

void Deck::create3Deck(bool hasJoker) {
  clear();
  // The passes give 28 + 24 + 24 = 76 cards; two more make 78, thirteen each for six seats.
  pass(8);
  pass(9);
  pass(9);
  if (hasJoker) {
    append(CardValue::Joker());
    append(CardValue::Joker());
  } else {
    append({kHeart, 8});
    append({kSpade, 8});
  }
  shuffleDeck();
}

void Deck::create4Deck(bool hasJoker) {
  clear();
  pass(8);
  pass(8);
  pass(9);
  pass(9);
  if (hasJoker) {
    removeAt(0);   // 8 of clubs
    // The 8 of diamonds stood at 7 and moved to 6 with the first removal; the 8 of hearts likewise
    // moves from 14 to 12. Removing comes before appending because the list is already full at
    // 104.
    removeAt(6);   // 8 of diamonds
    removeAt(12);  // 8 of hearts
    for (int k = 0; k < 3; ++k) append(CardValue::Joker());
  }
  shuffleDeck();
}

void Deck::shuffleDeck() {
  if (!random_) return;  // the built deck of a shape
  for (int i = getDeckCount() - 1; i > 0; --i) {
    const int j = random_->Range(0, i);
    std::swap(cards_[head_ + i], cards_[head_ + j]);
  }
}


}  // namespace zorvi
