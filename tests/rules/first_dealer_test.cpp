// The first-dealer draw: distinct ranks, and the highest card deals.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rules/first_dealer.h"

namespace zorvi {
namespace {

// The position in drawn gives the seat, counted from 1: in the first case the ace is the second
// card, so seat 2 deals. Each card is written as suit, then rank.
struct DrawCase {
  const char* name;
  std::vector<CardValue> drawn;
  int dealer;
};

class FirstDealer : public ::testing::TestWithParam<DrawCase> {};

TEST_P(FirstDealer, TheHighestRankDeals) {
  EXPECT_EQ(firstDealerOfDraw(GetParam().drawn), GetParam().dealer);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, FirstDealer,
    ::testing::Values(DrawCase{"AceHighBeatsKing", {{1, 13}, {2, 14}, {3, 2}, {4, 12}}, 2},
                      DrawCase{"FirstSeatHighest", {{4, 14}, {1, 3}, {2, 4}, {3, 5}}, 1},
                      DrawCase{"LastSeatHighest", {{1, 2}, {1, 3}, {1, 4}, {1, 9}}, 4},
                      // Ranks never repeat in a real draw; the later seat would win a tie.
                      DrawCase{"LaterOfEqualRanks", {{1, 9}, {2, 9}, {3, 5}, {4, 2}}, 2},
                      DrawCase{"NoCardsSeatOne", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreatRandomCards, OneCardPerSeatWithDistinctRanksAndSuitsInRange) {
  for (int seats : {4, 6, 8, 13, 20}) {
    // Seeding with the seat count makes a failure repeatable, while the 200 games share one
    // generator and so go on drawing new numbers.
    FastRandom random(static_cast<std::uint64_t>(seats));
    for (int game = 0; game < 200; ++game) {
      const std::vector<CardValue> cards = creatRandomCards(seats, random);
      // There are only 13 ranks to hand out without repeats, so 20 seats still get 13 cards.
      ASSERT_EQ(cards.size(), static_cast<std::size_t>(seats < 13 ? seats : 13)) << seats;
      std::set<int> ranks;
      for (const CardValue& cv : cards) {
        EXPECT_GE(cv.Suit, 1);
        EXPECT_LE(cv.Suit, 4);
        EXPECT_GE(cv.Rank, 2);
        EXPECT_LE(cv.Rank, 14);
        ranks.insert(cv.Rank);
      }
      // The set drops duplicates, so it matches the number of cards only if no rank came twice.
      EXPECT_EQ(ranks.size(), cards.size()) << "a rank drawn twice at " << seats << " seats";
    }
  }
}

}  // namespace
}  // namespace zorvi
