#include <gtest/gtest.h>

#include <vector>

#include "bot_table.h"

namespace zorvi {
namespace {

using namespace testing_support;
constexpr GameMode K = GameMode::Katte;

std::vector<int> listOf(const SeatList& s) { return {s.begin(), s.end()}; }

struct Probe {
  BotTable t;
  TableView v;
  ZeroRandom zero;
  BotRules r;
  explicit Probe(BotTable table) : t(std::move(table)), v(t.view()), r(t.hand, v, t.knowledge, zero, t.seat, &t.notes) {}
};

TEST(BotQueries, CardsOfASuit) {
  Probe a(BotTable(1, false, K, 1, "9H 10H 10H KH"));
  EXPECT_EQ(textOf(a.r.GetMinCardNotZorviOf(kHeart)), "9H");
  EXPECT_EQ(textOf(a.r.GetMinCardOf(kHeart)), "9H");
  EXPECT_EQ(textOf(a.r.GetMaxCardOf(kHeart)), "KH");
  EXPECT_EQ(textOf(a.r.GetZorviOf(kHeart)), "10H");
  EXPECT_FALSE(a.r.isAllZorviIn(kHeart));
  EXPECT_TRUE(a.r.isAllZorviIn(kClub));  // empty
  Probe b(BotTable(2, false, K, 1, "10H 10H"));
  EXPECT_EQ(textOf(b.r.GetMinCardNotZorviOf(kHeart)), "10H");
  EXPECT_TRUE(b.r.isAllZorviIn(kHeart));
}

TEST(BotQueries, CheapestCardThatEqualsOrBeats) {
  Probe p(BotTable(1, false, K, 1, "8H JH KH"));
  struct Case {
    CardValue against;
    const char* expected;
  };
  for (const Case& c : {Case{{kHeart, 11}, "JH"}, Case{{kHeart, 13}, "KH"}, Case{{kHeart, 14}, "none"},
                        Case{{kHeart, 2}, "8H"}, Case{{kClub, 2}, "none"}, Case{{kDeadSuit, 11}, "none"}})
    EXPECT_EQ(textOf(p.r.GetMaxCardThan(c.against)), c.expected) << cardText(c.against);
  EXPECT_TRUE(p.t.notes.has("No Max Card Found Than 14 of 3"));
  EXPECT_TRUE(p.t.notes.has("Trying To Choose Card Of Suit Than Does Not Exist : at GetMaxCardThan 1"));
}

TEST(BotQueries, TensOfAnySuitLowestSuitFirst) {
  Probe p(BotTable(1, false, K, 1, "10S 10C 4D"));
  EXPECT_EQ(textOf(p.r.GetAnyZorvi()), "10C");
  EXPECT_EQ(textOf(p.r.GetZorvi(kSpade, true)), "10S");
  EXPECT_EQ(textOf(p.r.GetZorvi(kDiamond, true)), "none");
  EXPECT_EQ(textOf(p.r.GetZorvi(kDiamond, false)), "10C");
}

TEST(BotQueries, LowestCardNotAZorvi) {
  struct Case {
    const char* name;
    const char* hand;
    int trump;
    const char* expected;
  };
  const Case cases[] = {
      {"AcesOnlyTakesTheLastSuit", "AC AD 3S 9S", kSpade, "AD"},
      {"EqualRanksLowerSuit", "7H 9C 7C KD", kSpade, "7C"},
      {"TrumpSpentLast", "10C 4S", kSpade, "4S"},
      {"TensAndJokersOnly", "10C 10H JK", kSpade, "10C"},
      {"JokersOnly", "JK JK", kSpade, "JK"},
      {"SkipsTensForTheNextCard", "10C QC 9H", 0, "9H"},
  };
  for (const Case& c : cases) {
    Probe p(BotTable(2, true, K, 1, c.hand, "", c.trump));
    EXPECT_EQ(textOf(p.r.GetLowestCardNotZorvi()), c.expected) << c.name;
  }
}

TEST(BotQueries, ShortestSuitScans) {
  Probe p(BotTable(1, false, K, 1, "2C 3C 4C 2D 3D 4D 2H 3H 4H 5H 2S 3S 4S"));
  EXPECT_EQ(p.r.GetMinCardWithZorviSuit(), kClub);
  // Shortest suit, all-ten suits and the trump avoided first.
  Probe q(BotTable(2, false, K, 1, "10C 2D 3D 4S", "", kSpade));
  EXPECT_EQ(q.r.GetMinCardSuitNotZorvi(), kDiamond);
  EXPECT_EQ(q.r.GetMinCardSuit(), kDiamond);
  Probe onlyTensAndTrump(BotTable(2, false, K, 1, "10C 4S 5S", "", kSpade));
  EXPECT_EQ(onlyTensAndTrump.r.GetMinCardSuitNotZorvi(), kSpade);  // pass 2: trump allowed
  EXPECT_EQ(onlyTensAndTrump.r.GetMinCardSuit(), kClub);           // pass 2: tens allowed
  Probe jokers(BotTable(2, true, K, 1, "JK"));
  EXPECT_EQ(jokers.r.GetMinCardSuit(), 0);
}

TEST(BotQueries, SeatsAfterTheBot) {
  Probe lead(BotTable(1, false, K, 1, "2C"));
  EXPECT_EQ(listOf(lead.r.GetRemainingPartnerIds(1)), (std::vector<int>{3}));
  EXPECT_EQ(listOf(lead.r.GetRemainingEnemyIds(1)), (std::vector<int>{2, 4}));
  Probe third(BotTable(1, false, K, 3, "2C", "1:5C 2:6C"));
  EXPECT_EQ(listOf(third.r.GetRemainingEnemyIds(3)), (std::vector<int>{4}));
  EXPECT_TRUE(third.r.GetRemainingPartnerIds(3).size() == 0);
  EXPECT_TRUE(third.r.isMyPartner(1));
  EXPECT_TRUE(third.r.isMyPartner(3));
  EXPECT_FALSE(third.r.isMyPartner(4));
  // From seat 0 the walk starts at seat 1 and stops at the leader.
  EXPECT_EQ(listOf(third.r.GetRemainingPartnerIds(0)), (std::vector<int>{}));
  Probe six(BotTable(3, false, K, 4, "2C", "2:5C 3:6C"));
  EXPECT_EQ(listOf(six.r.GetRemainingPartnerIds(0)), (std::vector<int>{}));
  EXPECT_EQ(listOf(six.r.GetRemainingEnemyIds(4)), (std::vector<int>{5, 1}));
}

TEST(BotQueries, CutsByEnemiesAndPartners) {
  BotTable t(1, false, K, 1, "2C 3D 4H", "", kSpade);
  t.voids(2, {kClub}).voids(3, {kDiamond}).voids(4, {kClub, kSpade});
  Probe p(std::move(t));
  EXPECT_EQ(p.r.EnemyKape(kClub, 1), 2);
  EXPECT_EQ(p.r.EnemyKape(kDiamond, 1), 0);
  EXPECT_EQ(p.r.EnemyKape(kSpade, 1), 0);  // never for the trump itself
  EXPECT_EQ(p.r.PartnerKape(kDiamond, 1), 3);
  EXPECT_EQ(p.r.PartnerKape(kDiamond, 3), 0);  // no partner after seat 3
  EXPECT_EQ(p.r.GetEnemyNotKapeSuit(), kDiamond);
  // Partner 3 cuts diamonds and enemy 4 behind it does not.
  EXPECT_EQ(p.r.GetPartnerKapeSuit(), kDiamond);
}

TEST(BotQueries, PartnerCutSuitForALeader) {
  // Four seats: the enemy behind the partner can cut too: no suit.
  BotTable t(1, false, K, 1, "2C 3D", "", kSpade);
  t.voids(3, {kDiamond, kClub}).voids(4, {kDiamond});
  Probe p(std::move(t));
  EXPECT_EQ(p.r.GetPartnerKapeSuit4Player(), kClub);  // highest suit that passes
  // Six seats, seat 1 leads: enemies 2, 4, 6 and partners 3, 5.
  BotTable s(3, false, K, 1, "2C 3D 4H", "", kSpade);
  s.voids(3, {kClub, kDiamond}).voids(4, {kClub}).voids(5, {kHeart});
  Probe q(std::move(s));
  // Clubs: partner 3 cuts but enemy 4 behind it too (and not all of 4, 5, 6):
  // no. Diamonds: partner 3 cuts and no enemy after 3 cuts: yes.
  EXPECT_EQ(q.r.GetPartnerKapeSuit6Player(), kDiamond);
  // Eight seats never look for a partner's cut.
  BotTable e(4, false, K, 1, "2C 3D", "", kSpade);
  e.voids(3, {kClub});
  Probe r8(std::move(e));
  EXPECT_EQ(r8.r.GetPartnerKapeSuit(), 0);
}

TEST(BotQueries, SixSeatsSecondPartnerPass) {
  BotTable s(3, false, K, 1, "2C 3D 4H", "", kSpade);
  s.voids(5, {kHeart});  // P[1] = 5 cuts hearts, E[2] = 6 does not
  Probe q(std::move(s));
  EXPECT_EQ(q.r.GetPartnerKapeSuit6Player(), kHeart);
}

TEST(BotQueries, AskedSuits) {
  BotTable t(1, false, K, 2, "2C 3D 4H", "1:5S");
  t.asked(4, kDiamond).asked(3, kClub).asked(1, kHeart);
  Probe p(std::move(t));
  EXPECT_TRUE(p.r.PartnerMangeliContaints(kDiamond, 2));
  EXPECT_EQ(p.r.GetPartersMangeliUtterSuit(), kDiamond);
  EXPECT_TRUE(p.r.isEnemyMageliUttr(kClub));
  EXPECT_FALSE(p.r.isEnemyMageliUttr(kHeart));  // seat 1 led: not after the bot
  EXPECT_EQ(p.r.GetMinCardSuitNotEnemyMageliUttr(), kDiamond);
}

// Draws the given numbers in turn.
class Scripted final : public RandomSource {
 public:
  explicit Scripted(std::vector<int> d) : draws(std::move(d)) {}
  int Range(int min, int maxExclusive) override {
    const int v = i < draws.size() ? draws[i++] : min;
    EXPECT_GE(v, min);
    EXPECT_LT(v, maxExclusive);
    return v;
  }
  std::vector<int> draws;
  std::size_t i = 0;
};

TEST(BotQueries, RandomCardsPickASuitThenACard) {
  BotTable t(2, true, K, 1, "JK 2C 3C 4C 9S");
  const TableView v = t.view();
  Scripted draws({1, 0, 0, 2, 0, 0});
  BotRules r(t.hand, v, t.knowledge, draws, 1);
  EXPECT_EQ(textOf(r.GetAnyCardThanJoker()), "9S");  // suits [C, S]: index 1, then card 0
  EXPECT_EQ(textOf(r.GetAnyCardThanJoker()), "4C");  // suit index 0, then card 2
  EXPECT_EQ(textOf(r.GetAnyCard()), "JK");           // lists [J, C, S]: index 0
  EXPECT_EQ(textOf(ChooseHiddenCard(BotHand(cardsOf("JK JK 5D")), draws)), "5D");
  BotHand jokersOnly(cardsOf("JK"));
  EXPECT_FALSE(ChooseHiddenCard(jokersOnly, draws).has_value());
}

}  // namespace
}  // namespace zorvi
