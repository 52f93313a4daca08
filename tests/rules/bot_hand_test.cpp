#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rules/bot_hand.h"
#include "rules/deck.h"
#include "rules/random_source.h"
#include "rules/remaining_cards.h"

namespace zorvi {
namespace {

// A hand checked against a plain multiset of (suit, rank): every count, every
// suit's list in order, the total, while cards come and go.
void expectSameAs(const BotHand& hand, const std::map<std::pair<int, int>, int>& model, const std::string& where) {
  int total = 0;
  for (int s = kJokerSuit; s <= kSpade; ++s) {
    std::vector<CardValue> list;
    for (const auto& [key, copies] : model)
      if (key.first == s)
        for (int k = 0; k < copies; ++k) list.emplace_back(s, key.second);
    ASSERT_EQ(hand.size(s), static_cast<int>(list.size())) << where << " suit " << s;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      ASSERT_EQ(hand.at(s, i), list[static_cast<std::size_t>(i)]) << where << " suit " << s << " at " << i;
    if (!list.empty()) {
      EXPECT_EQ(hand.lowest(s), list.front()) << where;
      EXPECT_EQ(hand.highest(s), list.back()) << where;
    }
    total += static_cast<int>(list.size());
  }
  ASSERT_EQ(hand.total(), total) << where;
  ASSERT_EQ(hand.empty(), total == 0) << where;
  ASSERT_EQ(static_cast<int>(hand.cards().size()), total) << where;
}

struct HandShape {
  const char* name;
  int decks;
  bool jokers;
};

class BotHandCounts : public testing::TestWithParam<HandShape> {};

// Thirteen to all the deck's cards dealt into one hand (up to four equal
// cards and three jokers), then played out card by card in a random order.
TEST_P(BotHandCounts, KeepsEveryCopyAndTheTotal) {
  const HandShape shape = GetParam();
  const Deck::Built& built = Deck::built(shape.decks, shape.jokers);
  FastRandom random(5);
  std::vector<std::uint8_t> codes(built.codes.begin(), built.codes.begin() + built.size);
  Deck::shuffle(codes.data(), static_cast<int>(codes.size()), random);
  BotHand hand;
  std::map<std::pair<int, int>, int> model;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Alternately through both ways in: as dealt, and as a value.
    if (i % 2 == 0) hand.addDealt(codes[i]);
    else hand.addCard(Deck::fromCode(codes[i]));
    const CardValue cv = Deck::fromCode(codes[i]);
    ++model[{cv.Suit, cv.Rank}];
  }
  expectSameAs(hand, model, "dealt");
  // Nothing that is not a deck card comes in or goes out.
  hand.addCard(CardValue::DeadJoker());
  hand.addCard({kSpade, 15});
  EXPECT_FALSE(hand.removeCard(CardValue::DeadJoker()));
  expectSameAs(hand, model, "after non-cards");
  Deck::shuffle(codes.data(), static_cast<int>(codes.size()), random);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const CardValue cv = Deck::fromCode(codes[i]);
    if (i % 2 == 0) ASSERT_TRUE(hand.removeCard(cv));
    else hand.removeHeld(cv);
    if (--model[{cv.Suit, cv.Rank}] == 0) {
      model.erase({cv.Suit, cv.Rank});
      EXPECT_FALSE(hand.contains(cv));
      EXPECT_FALSE(hand.removeCard(cv)) << "a card no longer held";
    }
    if (i % 7 == 0) expectSameAs(hand, model, "after " + std::to_string(i + 1) + " played");
  }
  expectSameAs(hand, model, "played out");
  hand.addCard({kHeart, 10});
  hand.clear();
  EXPECT_EQ(hand.total(), 0);
  EXPECT_EQ(hand.suitsHeld(), 0);
}

// The deal's way in: counted only, then settled. The whole deck (up to four
// equal cards, three jokers) and thirteen-card hands of it give the same
// hand as the cards added one by one.
TEST_P(BotHandCounts, CountedThenSettledIsTheSameHand) {
  const HandShape shape = GetParam();
  const Deck::Built& built = Deck::built(shape.decks, shape.jokers);
  FastRandom random(11);
  std::vector<std::uint8_t> codes(built.codes.begin(), built.codes.begin() + built.size);
  Deck::shuffle(codes.data(), static_cast<int>(codes.size()), random);
  for (std::size_t size : {codes.size(), std::size_t{13}, std::size_t{1}}) {
    BotHand counted;
    std::map<std::pair<int, int>, int> model;
    for (std::size_t i = 0; i < size; ++i) {
      counted.countDealt(codes[i]);
      const CardValue cv = Deck::fromCode(codes[i]);
      ++model[{cv.Suit, cv.Rank}];
    }
    counted.settle();
    expectSameAs(counted, model, std::to_string(size) + " counted");
    for (const auto& [key, copies] : model) EXPECT_TRUE(counted.contains({key.first, key.second}));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BotHandCounts,
                         testing::Values(HandShape{"OneDeck", 1, false}, HandShape{"TwoDecksJokers", 2, true},
                                         HandShape{"ThreeDecksJokers", 3, true}, HandShape{"FourDecks", 4, false},
                                         HandShape{"FourDecksJokers", 4, true}),
                         [](const testing::TestParamInfo<HandShape>& info) { return info.param.name; });

// The remaining cards of the largest deck: the aces (the top rank of a row)
// and the jokers counted apart from the next suit's twos.
TEST(RemainingCardsCounts, TopRanksAndJokersStayApart) {
  const Deck::Built& built = Deck::built(4, true);
  RemainingCards left = built.remaining;
  EXPECT_EQ(left.count(CardValue::Joker()), 3);
  EXPECT_EQ(left.count({kClub, 2}), 0);  // four decks leave out the twos
  EXPECT_EQ(left.count({kClub, kAce}), 4);
  for (int k = 0; k < 4; ++k) left.removePlayed({kClub, kAce});
  EXPECT_EQ(left.count({kClub, kAce}), 0);
  EXPECT_EQ(left.GetMaxCardFromRemainingCards(kClub), CardValue(kClub, 13));
  EXPECT_EQ(left.count({kDiamond, kAce}), 4);
  EXPECT_EQ(left.size(kJokerSuit), 3);
}

}  // namespace
}  // namespace zorvi
