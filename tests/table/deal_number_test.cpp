// A game's number plays it again: the same cards to the same seats and the
// same game, whatever the generator held before.
#include "table/deal_number.h"

#include <gtest/gtest.h>

#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

class DealNumberTest : public TableFixture {
 protected:
  void TearDown() override {
    DealNumber::enabled = false;
    DealNumber::next.reset();
    DealNumber::current = 0;
    TableFixture::TearDown();
  }

  struct Played {
    std::uint64_t number = 0;
    std::vector<int> dealtSeats;
    std::vector<CardValue> dealt;
    std::vector<int> winners;
  };

  Played play(const TableSetup& table) {
    // One table at a time in the fixture's engine.
    if (engine::GameObject* old = engine.find("Game")) {
      engine.destroy(old);
      engine.finish_destruction();
    }
    configure(table);
    build(true);
    EXPECT_TRUE(runGame());
    Played p;
    p.number = DealNumber::current;
    const Round* r = BoardManager::instance->round();
    for (int i = 0; i < r->dealtCount(); ++i) {
      p.dealt.push_back(r->dealtCard(i));
      p.dealtSeats.push_back(r->dealtSeat(i));
    }
    p.winners = winners;
    return p;
  }
};

TEST_F(DealNumberTest, ANumberPlaysItsGameAgain) {
  struct Case {
    TableSetup table;
    int seats;
  };
  const Case cases[] = {{{2, true, GameMode::Katte, 100, 0}, 4},
                        {{1, false, GameMode::Hide, 100, 2}, 4},
                        {{3, true, GameMode::Hide, 100, 6}, 6},
                        {{4, true, GameMode::Katte, 100, 0}, 8}};
  for (const Case& c : cases) {
    DealNumber::enabled = true;
    engine::Random::seed(777);
    const Played first = play(c.table);
    ASSERT_NE(first.number, 0u);
    EXPECT_EQ(DealNumber::refusal(first.number, c.seats), "");
    EXPECT_EQ(DealNumber::dealerOf(first.number), first.dealtSeats.front());

    // Another stream, the number given: the set-up passes the deal to the
    // seat after the one stored, so the app stores the seat before.
    engine::Random::seed(4242);
    DealNumber::next = first.number;
    const int dealer = DealNumber::dealerOf(first.number);
    TableSetup again = c.table;
    again.dealer = dealer == 1 ? c.seats : dealer - 1;
    const Played second = play(again);
    EXPECT_EQ(second.number, first.number);
    EXPECT_EQ(second.dealt, first.dealt);
    EXPECT_EQ(second.dealtSeats, first.dealtSeats);
    EXPECT_EQ(second.winners, first.winners);
    EXPECT_FALSE(DealNumber::next.has_value());
  }
}

TEST_F(DealNumberTest, OffUnlessTurnedOnSoRecordedGamesStayAsTheyAre) {
  engine::Random::seed(777);
  const Played off = play({2, true, GameMode::Katte, 100, 2});
  EXPECT_EQ(off.number, 0u);
}

TEST(DealNumberRefusal, NumbersThatNoTableDeals) {
  EXPECT_NE(DealNumber::refusal(5, 4), "");                           // no seed
  EXPECT_NE(DealNumber::refusal(DealNumber::make(9, 0), 4), "");      // no dealer
  EXPECT_NE(DealNumber::refusal(DealNumber::make(9, 5), 4), "");      // seat 5 at four seats
  EXPECT_EQ(DealNumber::refusal(DealNumber::make(9, 5), 6), "");
  EXPECT_NE(DealNumber::refusal(DealNumber::make(DealNumber::kLargestSeed + 1, 1), 4), "");
}

}  // namespace
}  // namespace zorvi::game::testing
