/*
 * Pins down how cards compare, when they count as trump, and how they are written as text. The
 * relational operators look at ranks alone, equality at suit and rank, and CompareTo at the suit
 * before the rank, so the three cannot stand in for one another.
 */
#include <gtest/gtest.h>

#include "rules/card_value.h"

namespace zorvi {
namespace {

TEST(CardValue, QueriesOfTensJokersAndDeadJokers) {
  const CardValue tenHearts{kHeart, 10}, joker = CardValue::Joker(), dead = CardValue::DeadJoker(), two{kClub, 2};
  EXPECT_TRUE(tenHearts.isZorvi());
  EXPECT_FALSE(joker.isZorvi());
  EXPECT_TRUE(joker.isJoker());
  EXPECT_FALSE(dead.isJoker());
  EXPECT_FALSE(dead.isZorvi());
  EXPECT_TRUE(dead < two);  // a dead joker ranks below a 2
  EXPECT_TRUE(joker < two);
  // Before a trump is fixed only the jokers are "trump".
  EXPECT_TRUE(joker.isHakam(0));
  EXPECT_FALSE(tenHearts.isHakam(0));
  EXPECT_TRUE(tenHearts.isHakam(kHeart));
  // Once hearts are trump a joker no longer answers as trump, so callers have to test isJoker
  // separately.
  EXPECT_FALSE(joker.isHakam(kHeart));
}

TEST(CardValue, OrderingComparesRanksOnlyEqualityBoth) {
  const CardValue queenHearts{kHeart, 12}, jackSpades{kSpade, 11}, queenClubs{kClub, 12};
  EXPECT_TRUE(queenHearts > jackSpades);
  EXPECT_TRUE(queenHearts >= queenClubs);
  EXPECT_TRUE(queenHearts <= queenClubs);
  // Two queens are both <= and >= each other yet not equal, so equality must not be inferred from
  // the ordering.
  EXPECT_FALSE(queenHearts < queenClubs);
  EXPECT_FALSE(queenHearts == queenClubs);
  EXPECT_TRUE(queenHearts != queenClubs);
  EXPECT_TRUE(queenHearts == CardValue(kHeart, 12));
}

// The ace of clubs sorts before the 2 of diamonds because the suit decides first; a joker sorts
// before every suit.
TEST(CardValue, CompareToIsSuitThenRank) {
  struct Case {
    CardValue a, b;
    int expected;
  };
  const Case cases[] = {
      {{kClub, 14}, {kDiamond, 2}, -1},
      {{kSpade, 2}, {kHeart, 14}, 1},
      {{kHeart, 9}, {kHeart, 11}, -1},
      {{kHeart, 11}, {kHeart, 11}, 0},
      {CardValue::Joker(), {kClub, 2}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << cardText(c.a) << " vs " << cardText(c.b);
}

TEST(CardValue, TextRoundTripsAndRejectsNonCards) {
  for (int s = kClub; s <= kSpade; ++s)
    for (int r = 2; r <= kAce; ++r) {
      const CardValue cv{s, r};
      EXPECT_EQ(parseCard(cardText(cv)), cv);
    }
  EXPECT_EQ(parseCard("JK"), CardValue::Joker());
  EXPECT_EQ(parseCard("XJ"), CardValue::DeadJoker());
  EXPECT_EQ(cardText({kHeart, 10}), "10H");
  // Covers ranks out of range, a missing rank or suit, an unknown suit letter, lower case and a
  // trailing character.
  for (const char* badText : {"", "1H", "11H", "10", "H", "10X", "jk", "AAS", "0S", "10HH"})
    EXPECT_FALSE(parseCard(badText).has_value()) << badText;
}

}  // namespace
}  // namespace zorvi
