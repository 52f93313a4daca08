/*
 * Checks who takes a trick, how jokers turn dead once the trump is known, and how the per-suit
 * lists of remaining cards shrink. Tricks are written as text, seat:card in playing order, and
 * trickOf turns them into a Trick. The winner cases share one parameterized body, while the other
 * tests step through objects that change, so the order of their statements matters.
 */
#include <gtest/gtest.h>

#include "fixture_cards.h"
#include "rules/remaining_cards.h"
#include "rules/trick.h"

namespace zorvi {
namespace {

using testing_support::cardOf;
using testing_support::trickOf;

struct WinnerCase {
  const char* name;
  const char* trick;
  // 0 means no trump is known yet, so only live jokers and the led suit can win.
  int hakam;
  // Set apart from the cards in the text: with false, a JK in the trick cannot win, so in "1:AH
  // 2:JK 3:2H 4:KH" the ace of seat 1 does.
  bool hasJoker;
  int winner;
};

class TrickWinner : public testing::TestWithParam<WinnerCase> {};

TEST_P(TrickWinner, FindsTheWinningSeat) {
  const WinnerCase& c = GetParam();
  const Trick t = trickOf(c.trick);
  EXPECT_EQ(t.getTrickWinner(c.hasJoker, c.hakam), c.winner);
  // The two lookups must agree on the same move, also where equal cards tie.
  EXPECT_EQ(t.GetMaxTrickMove(c.hasJoker, c.hakam).playerID, c.winner);
}

// A led dead joker makes the dead suit the led one: in "1:XJ 2:5H 3:XJ 4:2D" the 5H and 2D are off
// suit, the two XJ tie and the later, seat 3, wins. A club trump in seat 4 beats both.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrickWinner,
    testing::Values(
        WinnerCase{"LeaderWinsWhenNobodyFollows", "1:5H 2:AS 3:KC 4:QD", 0, true, 1},
        WinnerCase{"HighestOfLedSuit", "1:5H 2:AH 3:KH 4:2C", 0, true, 2},
        WinnerCase{"LaterOfEqualLedCardsWins", "1:9D 2:KD 3:KD 4:2D", 0, false, 3},
        WinnerCase{"TrumpBeatsLedSuit", "1:AH 2:2S 3:KH 4:QH", kSpade, true, 2},
        WinnerCase{"LaterOfEqualTrumpsWins", "1:AH 2:QS 3:QS 4:KH", kSpade, true, 3},
        WinnerCase{"HigherTrumpWins", "1:AH 2:QS 3:9S 4:KS", kSpade, true, 4},
        WinnerCase{"LiveJokerBeatsTrumps", "1:AH 2:AS 3:JK 4:KS", kSpade, true, 3},
        WinnerCase{"SecondLiveJokerWins", "1:AH 2:JK 3:JK 4:KS", kSpade, true, 3},
        WinnerCase{"JokersIgnoredWithoutJokersAtTable", "1:AH 2:JK 3:2H 4:KH", 0, false, 1},
        WinnerCase{"DeadJokerNeverWins", "1:5H 2:XJ 3:2H 4:3C", kClub, true, 4},
        WinnerCase{"DeadJokerLedBeatenByLaterDeadJoker", "1:XJ 2:5H 3:XJ 4:2D", kClub, true, 3},
        WinnerCase{"DeadJokerLedBeatenByTrump", "1:XJ 2:5H 3:XJ 4:2C", kClub, true, 4},
        WinnerCase{"TrumpLedHighestTrump", "1:9S 2:10S 3:JK 4:AS", kSpade, false, 4}),
    [](const testing::TestParamInfo<WinnerCase>& info) { return info.param.name; });

TEST(Trick, JokersTurnDeadWhenTheTrumpIsKnown) {
  // Spades led, a joker, then a club fixes the trump: the joker dies and
  // the club wins.
  Trick t = trickOf("1:KS 2:JK 3:5C");
  EXPECT_EQ(t.getTrickWinner(true, kClub), 2);  // still live before the badge
  // Returns how many jokers it rewrote in place, so the same trick gives another winner
  // afterwards.
  EXPECT_EQ(t.IgnoreJokers(true), 1);
  EXPECT_TRUE(t[1].CV.isDeadJoker());
  EXPECT_EQ(t.getTrickWinner(true, kClub), 3);
  // A joker played after the trump is known is live and wins.
  t.addToTrick(CardValue::Joker(), 4);
  EXPECT_EQ(t.getTrickWinner(true, kClub), 4);
  // Without jokers at the table nothing is rewritten.
  Trick plain = trickOf("1:KS 2:JK");
  EXPECT_EQ(plain.IgnoreJokers(false), 0);
  EXPECT_TRUE(plain[1].CV.isJoker());
}

TEST(Trick, LedSuitAndTens) {
  EXPECT_EQ(trickOf("1:XJ 2:5H").ledSuit(), kDeadSuit);
  EXPECT_EQ(trickOf("3:JK").ledSuit(), kJokerSuit);
  EXPECT_FALSE(Trick().TrickContainsZorvi());
  EXPECT_FALSE(trickOf("1:9H 2:JH").TrickContainsZorvi());
  EXPECT_TRUE(trickOf("1:9H 2:10C").TrickContainsZorvi());
  // An empty trick answers 0, which is no seat in these cases, as they number from 1.
  EXPECT_EQ(Trick().getTrickWinner(true, 0), 0);
}

TEST(RemainingCards, SortedListsRemoveFirstEqualAndAnswerTheBest) {
  RemainingCards r;
  // Added out of order and with two equal kings, as the lists must sort and keep duplicates.
  for (const char* c : {"KH", "9H", "KH", "JK", "2S"}) r.add(cardOf(c));
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kHeart), cardOf("KH"));
  EXPECT_TRUE(r.removeFromRemainCards(cardOf("KH")));
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kHeart), cardOf("KH"));  // the second king
  EXPECT_TRUE(r.removeFromRemainCards(cardOf("KH")));
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kHeart), cardOf("9H"));
  EXPECT_FALSE(r.removeFromRemainCards(cardOf("KH")));  // not there: nothing changes
  // Three hearts less two kings leaves the nine.
  EXPECT_EQ(r.list(kHeart).size(), 1u);
  // An empty suit answers rank 0, below every card; so does the dead suit.
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kClub), CardValue(kClub, 0));
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kDeadSuit).Rank, 0);
  EXPECT_FALSE(r.removeFromRemainCards(CardValue::DeadJoker()));
  EXPECT_EQ(r.GetMaxCardFromRemainingCards(kJokerSuit), CardValue::Joker());
  EXPECT_TRUE(r.removeFromRemainCards(CardValue::Joker()));
  EXPECT_EQ(r.size(kJokerSuit), 0);
}

}  // namespace
}  // namespace zorvi
