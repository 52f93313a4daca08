/*
 * Checks the table memory the bots consult: teams, tens left, suits a seat has shown void, and
 * suits asked for. Each test builds a fresh BotHelper from a seat count and a deck count, feeds it
 * events and reads the answers back. Seats count from 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/bot_helper.h"

namespace zorvi {
namespace {

std::vector<int> listOf(const SeatList& s) { return {s.begin(), s.end()}; }

// Teams is indexed by seat number modulo 2, so odd seats sit in Teams[1].
TEST(BotHelper, TeamsByParity) {
  BotHelper four(4, 1);
  EXPECT_EQ(listOf(four.Teams[1]), (std::vector<int>{1, 3}));
  EXPECT_EQ(listOf(four.Teams[0]), (std::vector<int>{2, 4}));
  BotHelper eight(8, 4);
  EXPECT_EQ(listOf(eight.Teams[0]), (std::vector<int>{2, 4, 6, 8}));
}

// Zorvi is indexed by suit minus one. isZorviOutOf is true while a ten is still unplayed: clubs
// keep 2, hearts drop to 0.
TEST(BotHelper, TensCountDownPerSuit) {
  BotHelper k(4, 2);
  EXPECT_EQ(k.Zorvi, (std::array<int, 4>{2, 2, 2, 2}));
  k.onZorviPlayed(kHeart);
  k.onZorviPlayed(kHeart);
  EXPECT_EQ(k.Zorvi[kHeart - 1], 0);
  EXPECT_FALSE(k.isZorviOutOf(kHeart));
  EXPECT_TRUE(k.isZorviOutOf(kClub));
}

// A seat can cut when it is void in the suit led but not known void in the trump.
TEST(BotHelper, VoidsAreKeptOnceAndCutsReadTheTrump) {
  BotHelper k(4, 1);
  k.addInfo(2, kClub);
  k.addInfo(2, kClub);
  EXPECT_EQ(k.noCards(2), (std::vector<int>{kClub}));
  EXPECT_TRUE(k.isKape(kClub, 2, kSpade));
  k.addInfo(2, kSpade);
  EXPECT_FALSE(k.isKape(kClub, 2, kSpade));  // void in the trump too
  EXPECT_FALSE(k.isKape(kSpade, 2, kSpade));  // never for the trump itself
  EXPECT_FALSE(k.isKape(kClub, 9, kSpade));   // no such seat
  k.addInfo(3, kDeadSuit);
  EXPECT_TRUE(k.hasNoCard(3, kDeadSuit));
}

TEST(BotHelper, VoidSuitsListedInTheOrderFound) {
  struct Case {
    const char* name;
    std::vector<int> recorded;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"LaterSuitFirst", {kHeart, kClub}, {kHeart, kClub}},
      {"RepeatKeepsFirstPlace", {kSpade, kDiamond, kSpade, kJokerSuit}, {kSpade, kDiamond, kJokerSuit}},
      {"DeadJokerLead", {kClub, kDeadSuit, kHeart}, {kClub, kDeadSuit, kHeart}},
  };
  for (const Case& c : cases) {
    BotHelper k(4, 2);
    for (int suit : c.recorded) k.addInfo(3, suit);
    EXPECT_EQ(k.noCards(3), c.expected) << c.name;
    EXPECT_TRUE(k.noCards(1).empty()) << c.name;
  }
}

// 0 means no suit asked, and is also the answer for seats outside 1 to 6.
TEST(BotHelper, AskedSuitPerSeat) {
  BotHelper k(6, 3);
  EXPECT_EQ(k.GetMangeliUttr(5), 0);
  k.addToMangeliUtter(kDiamond, 5);
  EXPECT_EQ(k.GetMangeliUttr(5), kDiamond);
  EXPECT_EQ(k.GetMangeliUttr(0), 0);
  EXPECT_EQ(k.GetMangeliUttr(7), 0);
}

}  // namespace
}  // namespace zorvi
