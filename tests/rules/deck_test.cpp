#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "rules/deck.h"
#include "rules/table_config.h"

namespace zorvi {
namespace {

// Draws the given numbers in turn, then 0.
class Scripted final : public RandomSource {
 public:
  explicit Scripted(std::vector<int> draws) : draws_(std::move(draws)) {}
  int Range(int min, int maxExclusive) override {
    EXPECT_LT(min, maxExclusive);
    const int v = next_ < draws_.size() ? draws_[next_++] : min;
    EXPECT_GE(v, min);
    EXPECT_LT(v, maxExclusive);
    return v;
  }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

struct Composition {
  int decks;
  bool jokers;
  int cards, tens, jokerCount;
  // Copies of the eights of clubs, diamonds, hearts, spades.
  int eights[4];
  int sevens;  // sevens of any suit (only in a single deck)
};

class DeckComposition : public testing::TestWithParam<Composition> {};

TEST_P(DeckComposition, HoldsExactlyTheCardsOfTheTable) {
  const Composition c = GetParam();
  RemainingCards remaining;
  FastRandom random(7);
  Deck deck(c.decks, c.jokers, remaining, random);
  std::map<std::pair<int, int>, int> counts;
  for (const CardValue& cv : deck.cardValuesList()) ++counts[{cv.Suit, cv.Rank}];
  EXPECT_EQ(deck.getDeckCount(), c.cards);
  int tens = 0, jokers = 0, sevens = 0;
  for (const auto& [key, n] : counts) {
    if (key.second == 10) tens += n;
    if (key.first == 0) jokers += n;
    if (key.second == 7) sevens += n;
    // Every card dealt is registered as remaining, no more, no fewer.
    EXPECT_EQ(remaining.count({key.first, key.second}), n);
  }
  EXPECT_EQ(tens, c.tens);
  EXPECT_EQ(jokers, c.jokerCount);
  EXPECT_EQ(sevens, c.sevens);
  for (int s = kClub; s <= kSpade; ++s) EXPECT_EQ((counts[{s, 8}]), c.eights[s - 1]) << "eights of suit " << s;
  int registered = 0;
  for (int s = 0; s <= kSpade; ++s) registered += remaining.size(s);
  EXPECT_EQ(registered, c.cards);
  EXPECT_EQ(TableConfig::make(c.decks, c.jokers, GameMode::Katte).cardCount(), c.cards);
}

INSTANTIATE_TEST_SUITE_P(
    AllTables, DeckComposition,
    testing::Values(Composition{1, false, 52, 4, 0, {1, 1, 1, 1}, 4}, Composition{1, true, 52, 4, 0, {1, 1, 1, 1}, 4},
                    Composition{2, false, 52, 8, 0, {1, 1, 1, 1}, 0}, Composition{2, true, 52, 8, 1, {0, 1, 1, 1}, 0},
                    Composition{3, false, 78, 12, 0, {1, 1, 2, 2}, 0}, Composition{3, true, 78, 12, 2, {1, 1, 1, 1}, 0},
                    Composition{4, false, 104, 16, 0, {2, 2, 2, 2}, 0}, Composition{4, true, 104, 16, 3, {1, 1, 1, 2}, 0}),
    [](const testing::TestParamInfo<Composition>& info) {
      return std::to_string(info.param.decks) + (info.param.jokers ? "DecksWithJokers" : "Decks");
    });

TEST(Deck, ShuffleMovesEveryCardInOneCycle) {
  // One deck holds 52 distinct cards: the shuffle is a permutation of the
  // built order, and it must be a single cycle (j is drawn below i).
  RemainingCards remaining;
  FastRandom random(99);
  for (int round = 0; round < 20; ++round) {
    Deck deck(1, false, remaining, random);
    std::vector<int> perm;  // perm[new position] = built position
    for (const CardValue& cv : deck.cardValuesList()) perm.push_back((cv.Suit - 1) * 13 + (cv.Rank - 2));
    std::vector<bool> seen(52, false);
    int length = 0;
    for (int at = 0; !seen[at]; at = perm[at]) {
      seen[at] = true;
      ++length;
    }
    EXPECT_EQ(length, 52);
  }
}

TEST(Deck, ShuffleDrawsBelowTheIndexAndSwaps) {
  // Draws for i = 51..1 are all 0: card i swaps with position 0 each time,
  // so the built order rotates by one.
  RemainingCards remaining;
  Scripted zeros({});
  Deck deck(1, false, remaining, zeros);
  const auto list = deck.cardValuesList();
  EXPECT_EQ(list[0], CardValue(kClub, 3));
  EXPECT_EQ(list[50], CardValue(kSpade, 14));
  EXPECT_EQ(list[51], CardValue(kClub, 2));
}

TEST(Deck, DealsFromTheTopUntilEmpty) {
  RemainingCards remaining;
  FastRandom random(3);
  Deck deck(2, true, remaining, random);
  const CardValue top = deck.cardValuesList()[0];
  EXPECT_EQ(deck.dealCardValue(), top);
  EXPECT_EQ(deck.getDeckCount(), 51);
  while (deck.getDeckCount() > 0) ASSERT_TRUE(deck.dealCardValue().has_value());
  EXPECT_FALSE(deck.dealCardValue().has_value());
}

TEST(TableConfig, SeatsFollowTheDecks) {
  struct Case {
    int decks, expectDecks, seats;
  };
  for (const Case& c : {Case{1, 1, 4}, Case{2, 2, 4}, Case{3, 3, 6}, Case{4, 4, 8}, Case{0, 1, 4}, Case{5, 1, 4}}) {
    const TableConfig t = TableConfig::make(c.decks, true, GameMode::Hide);
    EXPECT_EQ(t.deckCount, c.expectDecks) << c.decks;
    EXPECT_EQ(t.noOfPlayer, c.seats) << c.decks;
  }
}

TEST(TableConfig, NextSeatWraps) {
  EXPECT_EQ(MathUtil::getNextPlayerId(4, 4), 1);
  EXPECT_EQ(MathUtil::getNextPlayerId(1, 4), 2);
  EXPECT_EQ(MathUtil::getNextPlayerId(7, 8), 8);
  EXPECT_EQ(MathUtil::getNextPlayerId(8, 8), 1);
  EXPECT_EQ(MathUtil::getNextPlayerId(0, 6), 1);
}

}  // namespace
}  // namespace zorvi
