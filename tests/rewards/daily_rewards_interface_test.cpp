// The daily reward's claim handler: the day's coins, the streak counter and
// the one payment a calendar day, whichever way the clock is moved.
#include "rewards/daily_rewards_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/coin_burst.h"
#include "rewards/progress_record.h"
#include "rewards/rewards_fixture.h"

namespace zorvi::game::testing {
namespace {

class DailyRewardTest : public RewardsFixture {
 protected:
  int progress_of(const char* key) { return read_record(store.get_string(key))->progress; }
};

struct Streak {
  const char* name;
  int lastRewardedDay;
  std::vector<int> days;  // claimed on consecutive dates
  int streakRaised;
  int lastRewardedDayAfter;
};
void PrintTo(const Streak& s, std::ostream* out) { *out << s.name; }

class DailyStreak : public DailyRewardTest, public ::testing::WithParamInterface<Streak> {};

TEST_P(DailyStreak, CountsClaimsOfConsecutiveDayNumbers) {
  UserPrefs::set_LastRewardedDay(GetParam().lastRewardedDay);
  open_menu();
  for (int day : GetParam().days) {
    EXPECT_TRUE(daily->OnClaimPrize(day)) << day;
    clock->advance_days(1);
  }
  EXPECT_EQ(progress_of("reward"), GetParam().streakRaised);
  EXPECT_EQ(progress_of("dailyReward"), static_cast<int>(GetParam().days.size()));
  EXPECT_EQ(UserPrefs::LastRewardedDay(), GetParam().lastRewardedDayAfter);
}

INSTANTIATE_TEST_SUITE_P(Claims, DailyStreak,
                         ::testing::Values(Streak{"OneTwoThree", 0, {1, 2, 3}, 3, 3},
                                           Streak{"DayOneAfterDayFive", 5, {1}, 0, 5},
                                           Streak{"ASkippedDayNumber", 0, {1, 3, 4}, 1, 1},
                                           Streak{"CalendarStartsAgain", 0, {1, 2, 1, 2, 3}, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardTest, PaysTheDaysCoinsAndShowsThem) {
  open_menu();
  const std::int64_t before = coins();
  ASSERT_TRUE(daily->OnClaimPrize(3));
  EXPECT_EQ(coins(), before + daily->reward_of(3).coins);
  EXPECT_TRUE(panel_object(daily)->active_self());
  EXPECT_EQ(daily->textReward->text, "Your reward: " + std::to_string(daily->reward_of(3).coins));
  EXPECT_TRUE(CoinBurst::instance->playing());
}

TEST_F(DailyRewardTest, ADayPastTheCalendarPaysNoCoins) {
  open_menu();
  const std::int64_t before = coins();
  EXPECT_TRUE(daily->OnClaimPrize(99));
  EXPECT_EQ(coins(), before);
  EXPECT_FALSE(CoinBurst::instance->playing());
  EXPECT_EQ(progress_of("dailyReward"), 1);
}

// One payment a calendar day: a second call, a clock set back a day or a
// year, and the clock brought forward to the day paid all pay nothing; the
// next day pays.
TEST_F(DailyRewardTest, AClockSetBackDoesNotPayTheSameDayAgain) {
  open_menu();
  const std::int64_t start = coins();
  ASSERT_TRUE(daily->OnClaimPrize(1));
  const std::int64_t paid = coins();
  ASSERT_GT(paid, start);
  EXPECT_FALSE(daily->OnClaimPrize(2)) << "a second call on the same day";
  clock->advance_days(-1);
  EXPECT_FALSE(daily->OnClaimPrize(2)) << "the clock set back a day";
  clock->advance_months(-12);
  EXPECT_FALSE(daily->OnClaimPrize(2)) << "the clock set back a year";
  clock->set({2026, 3, 5, 23, 59, 0});
  EXPECT_FALSE(daily->OnClaimPrize(2)) << "back on the day paid";
  EXPECT_EQ(coins(), paid);
  EXPECT_EQ(progress_of("dailyReward"), 1);
  EXPECT_EQ(UserPrefs::LastRewardedDay(), 1);
  clock->advance_seconds(120);  // past midnight
  EXPECT_TRUE(daily->OnClaimPrize(2));
  EXPECT_EQ(coins(), paid + daily->reward_of(2).coins);
  EXPECT_EQ(UserPrefs::LastRewardedDay(), 2);
}

}  // namespace
}  // namespace zorvi::game::testing
