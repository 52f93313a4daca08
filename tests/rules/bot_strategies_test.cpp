#include <gtest/gtest.h>

#include <string>

#include "bot_table.h"

namespace zorvi {
namespace {

using namespace testing_support;
constexpr GameMode K = GameMode::Katte, H = GameMode::Hide;

TEST(BotDispatch, PlaceInTrickAndTrumpPickTheStrategy) {
  struct Case {
    int decks;
    int seat;
    const char* trick;
    int trump;
    StrategyId expected;
  };
  const Case cases[] = {
      {1, 1, "", 0, StrategyId::FirstTurnBeforeHakam},
      {1, 1, "", kClub, StrategyId::FirstTurnAfterHakam},
      {1, 2, "1:5C", 0, StrategyId::MiddleTurnBeforeHakam},
      {1, 3, "1:5C 2:6C", kClub, StrategyId::MiddleTurnAfterHakam},
      {1, 4, "1:5C 2:6C 3:7C", 0, StrategyId::LastTurnBeforeHakam},
      {1, 4, "1:5C 2:6C 3:7C", kHeart, StrategyId::LastTurnAfterHakam},
      {4, 7, "1:9C 2:9C 3:9C 4:JC 5:JC 6:QC", 0, StrategyId::MiddleTurnBeforeHakam},
      {4, 8, "1:9C 2:9C 3:9C 4:JC 5:JC 6:QC 7:QC", 0, StrategyId::LastTurnBeforeHakam},
  };
  for (const Case& c : cases) {
    BotTable t(c.decks, false, K, c.seat, "KC AC", c.trick, c.trump);
    EXPECT_EQ(t.choose().strategy, c.expected) << c.trick;
  }
}

TEST(BotTrump, KatteVoidDeclaresTheLongestSuitWithItsTen) {
  BotTable t(1, false, K, 3, "2H 5H 10H KH 3S 4S 6S 9S", "1:5C 2:9C");
  const BotDecision d = t.choose();
  EXPECT_EQ(d.strategy, StrategyId::MiddleTurnBeforeHakam);
  EXPECT_EQ(d.declaresHakam, kHeart);  // tie to the lower suit
  EXPECT_EQ(textOf(d.card), "10H");
  EXPECT_TRUE(d.showsHakamChat);
  EXPECT_EQ(d.addInfo, kClub);
  EXPECT_FALSE(d.reveals);
}

TEST(BotTrump, KatteVoidWithoutTenPlaysTheLowestOfTheNewTrump) {
  BotTable t(1, false, K, 4, "2D 5H 7H KH 3S", "1:5C 2:9C 3:AC");
  const BotDecision d = t.choose();
  EXPECT_EQ(d.strategy, StrategyId::LastTurnBeforeHakam);
  EXPECT_EQ(d.declaresHakam, kHeart);
  EXPECT_EQ(textOf(d.card), "5H");
}

TEST(BotTrump, HandOfJokersPlaysAJokerAndDeclaresNothing) {
  BotTable t(4, true, K, 2, "JK JK", "1:9C");
  const BotDecision d = t.choose();
  EXPECT_EQ(textOf(d.card), "JK");
  EXPECT_EQ(d.declaresHakam, 0);
  EXPECT_FALSE(d.fallback);
}

TEST(BotTrump, HideVoidRevealsAndThrowsLater) {
  BotTable t(1, false, H, 2, "2D 5H 10H", "1:5C");
  t.hideCardPlayer = 1;
  t.hiddenDown = true;
  const BotDecision d = t.choose();
  EXPECT_TRUE(d.reveals);
  EXPECT_FALSE(d.card.has_value());
  EXPECT_EQ(d.addInfo, kClub);
  EXPECT_FALSE(d.fallback);

  struct Throw {
    const char* name;
    int revealed;
    bool enemyCuts;
    const char* expected;
  };
  for (const Throw& c : {Throw{"TenOfTrump", kHeart, false, "10H"}, Throw{"EnemyCutsLowestTrump", kHeart, true, "5H"},
                         Throw{"NoTrumpLowestNotTen", kSpade, false, "2D"}}) {
    BotTable after(1, false, H, 2, "2D 5H 10H", "1:5C", c.revealed);
    if (c.enemyCuts) after.voids(3, {kClub});
    const TableView v = after.view();
    ZeroRandom zero;
    EXPECT_EQ(textOf(ThrowHakamCard(after.hand, v, after.knowledge, zero, 2)), c.expected) << c.name;
  }
}

TEST(BotLead, BeforeTrump) {
  {  // First trick: shortest suit, lowest non-ten, recorded as asked.
    BotTable t(1, false, K, 1, "10C 4C 2D 3D 5D 6D 7D 2H 3H 4H 2S 3S 4S");
    t.handsPlayed = 0;
    const BotDecision d = t.choose();
    EXPECT_EQ(textOf(d.card), "4C");
    EXPECT_EQ(d.mangeliUtter, kClub);
  }
  {  // The partner asked for hearts: return it, asked suit untouched.
    BotTable t(1, false, K, 1, "4H 10H 2C 3C");
    t.asked(3, kHeart);
    const BotDecision d = t.choose();
    EXPECT_EQ(textOf(d.card), "4H");
    EXPECT_EQ(d.mangeliUtter, 0);
    BotTable onlyTen(1, false, K, 1, "10H 2C 3C");
    onlyTen.asked(3, kHeart);
    EXPECT_EQ(onlyTen.card(), "10H");
  }
  {  // Every suit held was asked for by an enemy: shortest suit anyway.
    BotTable t(1, false, K, 1, "5C 6C 7D");
    t.asked(2, kClub).asked(4, kDiamond);
    const BotDecision d = t.choose();
    EXPECT_TRUE(t.notes.has("Khali karvanu panu :0"));
    EXPECT_EQ(textOf(d.card), "7D");
    EXPECT_EQ(d.mangeliUtter, kDiamond);
  }
  {  // A suit an enemy asked for is avoided.
    BotTable t(1, false, K, 1, "5C 6D 7D");
    t.asked(2, kClub);
    EXPECT_EQ(t.card(), "6D");
  }
  {  // An asked suit already set is kept.
    BotTable t(1, false, K, 1, "5C 6D 7D");
    t.asked(1, kSpade);
    EXPECT_EQ(t.choose().mangeliUtter, 0);
  }
}

TEST(BotLead, AfterTrump) {
  {  // Four seats: partner void in diamonds, the enemy behind it is not.
    BotTable t(1, false, K, 1, "10D 5D 2C 3H", "", kSpade);
    t.voids(3, {kDiamond});
    const BotDecision d = t.choose();
    EXPECT_EQ(textOf(d.card), "5D");
    EXPECT_EQ(d.mangeliUtter, 0);
  }
  {  // Eight seats: the lowest non-trump suit that no enemy can cut.
    BotTable t(4, false, K, 1, "9C 9D 10H JH 9S", "", kSpade);
    t.voids(3, {kClub}).voids(2, {kClub}).voids(4, {kDiamond});
    EXPECT_EQ(t.card(), "JH");
  }
  {  // Every suit can be cut: lowest non-ten of the shortest suit.
    BotTable t(1, false, K, 1, "9C QC 9D 2S", "", kSpade);
    t.voids(2, {kClub, kDiamond});
    EXPECT_EQ(t.card(), "9D");
  }
  {  // A hand of jokers leads a joker.
    BotTable t(4, true, K, 1, "JK", "", kSpade);
    EXPECT_EQ(t.card(), "JK");
  }
}

struct StrategyCase {
  const char* name;
  int decks;
  bool jokers;
  int seat;
  const char* hand;
  const char* trick;
  int trump;
  const char* played;  // cards of earlier tricks
  const char* expected;
};

class StrategyBranches : public testing::TestWithParam<StrategyCase> {};

TEST_P(StrategyBranches, ChooseTheCard) {
  const StrategyCase& c = GetParam();
  BotTable t(c.decks, c.jokers, K, c.seat, c.hand, c.trick, c.trump);
  t.played(c.played);
  const BotDecision d = t.choose();
  EXPECT_EQ(textOf(d.card), c.expected);
  EXPECT_FALSE(d.fallback);
}

INSTANTIATE_TEST_SUITE_P(
    MiddleBefore, StrategyBranches,
    testing::Values(
        // The partner's king is not the best left (the bot holds the ace).
        StrategyCase{"PartnerKingNotBest", 1, false, 3, "3H 10H AH", "1:KH 2:5H", 0, "", "3H"},
        StrategyCase{"PartnerSevenJackOrHigher", 1, false, 3, "3C QC AC", "1:7C 2:5C", 0, "", "QC"},
        StrategyCase{"PartnerSevenNoHighCard", 1, false, 3, "3C 10C 9C", "1:7C 2:5C", 0, "", "3C"},
        StrategyCase{"PartnerBestLeftGetsTheTen", 1, false, 3, "3H 10H", "1:AH 2:5H", 0, "", "10H"},
        // Six seats: seat 2's 9 of spades wins for the enemy, a ten of hearts
        // lies in the trick.
        StrategyCase{"EnemyNineTenInTrickJoker", 3, true, 5, "JK 9S QS", "1:2S 2:9S 3:10H 4:3S", 0, "", "JK"},
        StrategyCase{"EnemyNineTenInTrickHigh", 3, false, 5, "9S QS", "1:2S 2:9S 3:10H 4:3S", 0, "", "QS"},
        StrategyCase{"EnemyNineTenInTrickLow", 3, false, 5, "8S 10S", "1:2S 2:9S 3:10H 4:3S", 0, "", "8S"},
        StrategyCase{"EnemyJokerWinsNoJoker", 2, true, 3, "8S 10S", "1:8S 2:JK", 0, "", "8S"},
        StrategyCase{"EnemyKingTopBelow", 1, false, 3, "4S QS", "1:2S 2:KS", 0, "", "4S"},
        StrategyCase{"EnemyKingTopAbove", 1, false, 3, "4S AS", "1:2S 2:KS", 0, "", "AS"}),
    [](const testing::TestParamInfo<StrategyCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    MiddleAfter, StrategyBranches,
    testing::Values(
        // An enemy cut with the ace of trumps, the best left.
        StrategyCase{"EnemyAceTrumpFollow", 1, false, 3, "4H 10H 2S", "1:5H 2:AS", kSpade, "", "4H"},
        StrategyCase{"EnemyAceTrumpVoid", 1, false, 3, "10C 7C 3D 2S", "1:5H 2:AS", kSpade, "", "3D"},
        // The partner's heart is the best left, no enemy after can cut.
        StrategyCase{"PartnerBestLedTen", 1, false, 3, "4H 10H", "1:AH 2:5H", kSpade, "", "10H"},
        StrategyCase{"PartnerJokerTenOfLed", 2, true, 3, "9H 10H", "1:JK 2:QH", kSpade, "", "10H"},
        StrategyCase{"PartnerJokerVoidAnyTen", 2, true, 3, "10S 10C 9D", "1:JK 2:QH", kSpade, "", "10C"},
        StrategyCase{"PartnerJokerVoidNoTen", 2, true, 3, "9C QD 8S", "1:JK 2:QH", kSpade, "", "9C"},
        StrategyCase{"EnemyJokerBotJoker", 2, true, 3, "JK 9H", "1:JK 2:QH", kSpade, "", "JK"},
        // A beatable trump of an enemy; the bot is void and holds trumps:
        // it beats it cheaply.
        StrategyCase{"EnemyLowTrumpVoidCuts", 1, false, 3, "2D 5S QS", "1:5H 2:4S", kSpade, "", "5S"},
        // The enemy's led-suit card is the best left, a ten in the trick:
        // a void bot trumps with its lowest trump.
        StrategyCase{"BestLedTenVoidLowTrump", 1, false, 2, "4S 9S 3D", "1:AH", kSpade, "10H", "4S"},
        StrategyCase{"BeatableLedTenFollowTop", 2, false, 2, "JH KH", "1:10H", kSpade, "", "KH"}),
    [](const testing::TestParamInfo<StrategyCase>& info) { return info.param.name; });

// Middle seat after the trump, with what the table knows about cuts.
struct CutCase {
  const char* name;
  int decks;
  bool jokers;
  int seat;
  const char* hand;
  const char* trick;
  const char* played;
  int voidSeat;  // a seat void in hearts (the led suit), 0 for none
  int voidSeat2;
  const char* expected;
};

class MiddleAfterCuts : public testing::TestWithParam<CutCase> {};

TEST_P(MiddleAfterCuts, ChooseTheCard) {
  const CutCase& c = GetParam();
  BotTable t(c.decks, c.jokers, K, c.seat, c.hand, c.trick, kSpade);
  t.played(c.played);
  if (c.voidSeat) t.voids(c.voidSeat, {kHeart});
  if (c.voidSeat2) t.voids(c.voidSeat2, {kHeart});
  const BotDecision d = t.choose();
  EXPECT_EQ(d.strategy, StrategyId::MiddleTurnAfterHakam);
  EXPECT_EQ(textOf(d.card), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, MiddleAfterCuts,
    testing::Values(
        // The partner's ace is the best left, seat 4 behind can cut: a ten
        // lies in the trick, so a following bot spends a joker, else its
        // lowest heart.
        CutCase{"BestLedEnemyCutsTenJoker", 2, true, 3, "JK 9H QH", "1:AH 2:10H", "AH", 4, 0, "JK"},
        CutCase{"BestLedEnemyCutsTenLowest", 2, true, 3, "9H QH", "1:AH 2:10H", "AH", 4, 0, "9H"},
        // An unplayed heart beats the led 9; the partner behind (seat 4)
        // cuts hearts: the ten goes to it.
        CutCase{"BeatablePartnerCutsTen", 1, false, 2, "9H 10H", "1:9H", "", 4, 0, "10H"},
        CutCase{"BeatablePartnerCutsVoidAnyTen", 1, false, 2, "10C 2D", "1:9H", "", 4, 0, "10C"},
        // Six seats: enemy 3 cuts, partner 4 behind it cuts too.
        CutCase{"BeatablePartnerAboveEnemyCut", 3, false, 2, "9H 10H", "1:9H", "", 3, 4, "10H"},
        // Enemy 3 behind cuts and no partner after it: beat cheaply, never
        // with the ten.
        CutCase{"EnemyCutsFollowBeatsNotTen", 1, false, 2, "2H 10H KH", "1:9H", "", 3, 0, "2H"},
        CutCase{"EnemyCutsFollowBeats", 1, false, 2, "2H JH KH", "1:9H", "", 3, 0, "JH"},
        CutCase{"EnemyCutsVoidJackOrHigherTrump", 1, false, 2, "2S QS 3D", "1:9H", "", 3, 0, "QS"},
        // An enemy cut with a trump that can be beaten, seat 4 behind can cut
        // too, a ten in the trick: beat the trump cheaply, or spend a joker.
        CutCase{"BeatableTrumpTenVoidBeats", 1, false, 3, "7S KS 2D", "1:10H 2:5S", "", 4, 0, "7S"},
        CutCase{"BeatableTrumpTenFollowJoker", 2, true, 3, "JK 9H", "1:10H 2:8S", "", 4, 0, "JK"}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LastAfterLed, StrategyBranches,
    testing::Values(
        StrategyCase{"EnemyJackTenInTrickBeats", 1, false, 4, "QH 3H", "1:JH 2:10H 3:2H", kSpade, "", "QH"},
        StrategyCase{"EnemyJackTenInTrickCannot", 1, false, 4, "9H 3H", "1:JH 2:10H 3:2H", kSpade, "", "3H"},
        StrategyCase{"EnemyJackTenInTrickVoidTrumpTen", 1, false, 4, "10S 3S 2C", "1:JH 2:10H 3:2H", kSpade, "", "10S"}),
    [](const testing::TestParamInfo<StrategyCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LastBefore, StrategyBranches,
    testing::Values(StrategyCase{"PartnerWinsTen", 1, false, 4, "4H 10H", "1:5H 2:KH 3:2H", 0, "", "10H"},
                    StrategyCase{"PartnerWinsNoTen", 1, false, 4, "4H 9H", "1:5H 2:KH 3:2H", 0, "", "4H"},
                    StrategyCase{"EnemyEightTenTakes", 1, false, 4, "10D KD", "1:8D 2:2C 3:3D", 0, "", "10D"},
                    StrategyCase{"EnemyJackTenInTrick", 2, false, 4, "QD AD", "1:10D 2:9D 3:JD", 0, "", "QD"},
                    StrategyCase{"EnemyKingCannotBeat", 1, false, 4, "9D 10D QD", "1:KD 2:9C 3:2D", 0, "", "9D"}),
    [](const testing::TestParamInfo<StrategyCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LastAfter, StrategyBranches,
    testing::Values(
        StrategyCase{"EnemyLowTrumpTenOfTrump", 1, false, 4, "10S 4S 2C", "1:5H 2:7H 3:6S", kSpade, "", "10S"},
        StrategyCase{"EnemyNineVoidLowestTrump", 1, false, 4, "4S QS 2C", "1:9H 2:3C 3:8H", kSpade, "", "4S"},
        StrategyCase{"PartnerCutVoidLowestSuitTen", 2, false, 4, "10H 10C 4S", "1:5D 2:AS 3:KD", kSpade, "", "10C"},
        StrategyCase{"EnemyJokerThrowShortest", 2, true, 4, "10C 10C 9D QD 8H", "1:AS 2:KS 3:JK", kHeart, "", "9D"},
        StrategyCase{"EnemyLedCardFollowBeats", 1, false, 4, "3H JH", "1:9H 2:2H 3:3C", kSpade, "", "JH"}),
    [](const testing::TestParamInfo<StrategyCase>& info) { return info.param.name; });

TEST(BotDeadJokerLed, EverySeatPlaysACardOfItsHand) {
  // A led joker died when the trump was fixed in its trick: the led suit is
  // -1, which no hand holds and no remaining list has.
  struct Case {
    int decks;
    int seat;
    const char* trick;
    const char* hand;
  };
  const Case cases[] = {
      {2, 3, "1:XJ 2:5C", "2H 9S KD"},          {2, 4, "1:XJ 2:5C 3:2H", "10H JK 4C"},
      {2, 3, "1:XJ 2:5C", "JK"},                {2, 4, "1:XJ 2:XJ 3:AC", "10C 10D"},
      {3, 6, "1:XJ 2:9H 3:JK 4:QC 5:9C", "9C"}, {3, 3, "1:XJ 2:JK", "10S 9S 9C"},
  };
  for (const Case& c : cases) {
    for (const auto& voids : {std::initializer_list<int>{}, std::initializer_list<int>{kDeadSuit, kHeart}}) {
      BotTable t(c.decks, true, K, c.seat, c.hand, c.trick, kClub);
      t.voids(MathUtil::getNextPlayerId(c.seat, t.config.noOfPlayer), voids);
      const BotDecision d = t.choose();
      ASSERT_TRUE(d.card.has_value()) << c.trick;
      EXPECT_TRUE(t.hand.contains(*d.card)) << c.trick << " played " << cardText(*d.card);
      EXPECT_FALSE(d.fallback) << c.trick;
      EXPECT_EQ(d.addInfo, kDeadSuit) << c.trick;
    }
  }
}

TEST(BotFallback, NoCardIsCountedAndTheHiddenCardIsTheLastCard) {
  BotTable empty(1, false, K, 1, "");
  const BotDecision d = empty.choose();
  EXPECT_TRUE(d.fallback);
  EXPECT_FALSE(d.card.has_value());
  EXPECT_FALSE(d.reveals);
}

TEST(BotHiddenCard, TheHiderLeadingTheLastTrickOpensItsHiddenCard) {
  // Nobody was void for twelve tricks: the seat that hid a card leads the
  // last trick with an empty hand. It opens the hidden card and leads it.
  BotTable hider(1, false, H, 1, "");
  hider.handsPlayed = 12;
  hider.hideCardPlayer = 1;
  hider.hiddenDown = true;
  const BotDecision h = hider.choose();
  EXPECT_EQ(h.strategy, StrategyId::FirstTurnBeforeHakam);
  EXPECT_FALSE(h.fallback);
  EXPECT_TRUE(h.reveals);
  EXPECT_TRUE(h.showsHakamChat);
  EXPECT_EQ(h.addInfo, kNoSuit);
  // Once the card is back, it is the one thrown.
  BotTable after(1, false, H, 1, "10S", "", kSpade);
  const TableView v = after.view();
  ZeroRandom zero;
  EXPECT_EQ(textOf(ThrowHakamCard(after.hand, v, after.knowledge, zero, 1)), "10S");
  // Another seat's empty hand with the card hidden elsewhere is a fallback.
  BotTable other(1, false, H, 2, "");
  other.hideCardPlayer = 1;
  other.hiddenDown = true;
  EXPECT_TRUE(other.choose().fallback);
}

}  // namespace
}  // namespace zorvi
