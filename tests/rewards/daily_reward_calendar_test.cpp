// The daily rewards' calendar: which day is due over calendar days (the
// month, year and leap-day edges, a missed day, the seventh day, a clock set
// back), the claims paid through the daily reward's handler once a day, and
// how long until the next reward.
#include "rewards/daily_reward_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "rewards/progress_record.h"
#include "rewards/rewards_fixture.h"

namespace zorvi::game::testing {
namespace {

using engine::DateTime;

struct Due {
  const char* name;
  std::int32_t last_day;
  std::int32_t last_date;  // YYYYMMDD
  std::int32_t paid_date;  // the handler's last paid date
  DateTime now;
  int day;  // claimable: 1..7, 0 none
};
void PrintTo(const Due& d, std::ostream* out) { *out << d.name; }

class CalendarDue : public ::testing::TestWithParam<Due> {};

TEST_P(CalendarDue, GivesTheDayOfTheCalendar) {
  const Due& d = GetParam();
  EXPECT_EQ(DailyRewardCalendar::claimable_day(d.last_day, d.last_date, d.paid_date, d.now), d.day);
}

INSTANTIATE_TEST_SUITE_P(
    Days, CalendarDue,
    ::testing::Values(Due{"NeverClaimed", 0, 0, 0, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"TheNextDay", 3, 20260304, 20260304, {2026, 3, 5, 0, 0, 1}, 4},
                      Due{"SameDay", 3, 20260305, 20260305, {2026, 3, 5, 23, 59, 59}, 0},
                      Due{"AfterTheSeventh", 7, 20260304, 20260304, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"ADayMissed", 4, 20260303, 20260303, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"AMonthLater", 4, 20260205, 20260205, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"MonthEdge", 2, 20260131, 20260131, {2026, 2, 1, 9, 0, 0}, 3},
                      Due{"YearEdge", 5, 20261231, 20261231, {2027, 1, 1, 0, 30, 0}, 6},
                      Due{"LeapDay", 1, 20280228, 20280228, {2028, 2, 29, 9, 0, 0}, 2},
                      Due{"PastTheLeapDay", 1, 20280228, 20280228, {2028, 3, 1, 9, 0, 0}, 1},
                      Due{"NoLeapDay", 1, 20270228, 20270228, {2027, 3, 1, 9, 0, 0}, 2},
                      Due{"ClockSetBackADay", 3, 20260305, 20260305, {2026, 3, 4, 9, 0, 0}, 0},
                      Due{"ClockSetBackAYear", 3, 20260305, 20260305, {2025, 3, 6, 9, 0, 0}, 0},
                      Due{"PaidTodayByTheHandler", 0, 0, 20260305, {2026, 3, 5, 9, 0, 0}, 0},
                      Due{"NotADate", 3, 20261345, 0, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"DayOutsideTheWeek", 9, 20260304, 20260304, {2026, 3, 5, 9, 0, 0}, 1},
                      Due{"NegativeDay", -2, 20260304, 20260304, {2026, 3, 5, 9, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Wait {
  const char* name;
  std::int32_t last_date, paid_date;
  DateTime now;
  std::int64_t seconds;
};
void PrintTo(const Wait& w, std::ostream* out) { *out << w.name; }
class CalendarWait : public ::testing::TestWithParam<Wait> {};

TEST_P(CalendarWait, LastsUntilTheNextLocalMidnight) {
  const Wait& w = GetParam();
  EXPECT_EQ(DailyRewardCalendar::seconds_until_next(w.last_date, w.paid_date, w.now), w.seconds);
}

INSTANTIATE_TEST_SUITE_P(Waits, CalendarWait,
                         ::testing::Values(Wait{"NeverClaimed", 0, 0, {2026, 3, 5, 9, 0, 0}, 0},
                                           Wait{"ClaimedThisMorning", 20260305, 20260305, {2026, 3, 5, 9, 0, 0}, 15 * 3600},
                                           Wait{"ASecondBeforeMidnight", 20260305, 20260305, {2026, 3, 5, 23, 59, 59}, 1},
                                           Wait{"DueSinceYesterday", 20260304, 20260304, {2026, 3, 5, 9, 0, 0}, 0},
                                           Wait{"ClockSetBackADay", 20260305, 20260305, {2026, 3, 4, 9, 0, 0}, 39 * 3600},
                                           Wait{"AtTheYearEnd", 20261231, 20261231, {2026, 12, 31, 18, 0, 0}, 6 * 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

class CalendarTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    store.set_string("reward", record_text(0, false));
    store.set_string("dailyReward", record_text(0, false));
    open_menu();
    calendar = build_calendar_panel(menu);
    driver.frame();
    panel_object(calendar)->set_active(true);
    driver.frame();
  }
  int progress_of(const char* key) { return read_record(store.get_string(key))->progress; }
  int coins_of(int day) { return daily->reward_of(day).coins; }
  engine::GameObject* tile(int day) { return calendar->dayTiles[static_cast<std::size_t>(day - 1)].get(); }

  DailyRewardCalendar* calendar = nullptr;
};

TEST_F(CalendarTest, TheAuthoredWeekHasSevenDaysWithCoinsAndPictures) {
  ASSERT_EQ(calendar->calendar.size(), 7u);
  for (int day = 1; day <= 7; ++day) {
    EXPECT_GT(coins_of(day), 0) << day;
    EXPECT_FALSE(daily->reward_of(day).picture.empty()) << day;
    EXPECT_EQ(tile(day)->find_child("coins")->get_component<engine::Label>()->text, std::to_string(coins_of(day)));
  }
}

// Eight days running: days 1 to 7, then day 1 again; each claim pays its
// day's coins, the panel marks the day due and those taken, and the streak
// counts every claim.
TEST_F(CalendarTest, AWeekOfClaimsThenTheCalendarStartsAgain) {
  std::int64_t expected = coins();
  for (int n = 0; n < 8; ++n) {
    const int day = n % 7 + 1;
    panel_object(calendar)->set_active(true);
    driver.frame();
    ASSERT_EQ(calendar->claimable_day(), day) << "claim " << n;
    EXPECT_EQ(tile(day)->find_child("frame")->get_component<engine::Image>()->tint, calendar->claimableColor);
    EXPECT_EQ(calendar->taken_days(), day - 1);
    EXPECT_TRUE(calendar->claimButton->interactable);
    ASSERT_TRUE(calendar->Claim());
    expected += coins_of(day);
    EXPECT_EQ(coins(), expected);
    EXPECT_EQ(store.get_int(DailyRewardCalendar::kDayKey), day);
    EXPECT_EQ(calendar->claimable_day(), 0);
    EXPECT_FALSE(calendar->claimButton->interactable);
    EXPECT_TRUE(tile(day)->find_child("tick")->active_self());
    clock->advance_days(1);
  }
  EXPECT_EQ(progress_of("dailyReward"), 8);
  EXPECT_EQ(progress_of("reward"), 7) << "the streak waits for day 8 after day 7";
}

TEST_F(CalendarTest, AMissedDayStartsAgainFromTheFirst) {
  ASSERT_TRUE(calendar->Claim());
  clock->advance_days(1);
  ASSERT_TRUE(calendar->Claim());
  clock->advance_days(2);  // a day without a claim
  EXPECT_EQ(calendar->claimable_day(), 1);
  EXPECT_EQ(calendar->taken_days(), 0);
  const std::int64_t before = coins();
  ASSERT_TRUE(calendar->Claim());
  EXPECT_EQ(coins(), before + coins_of(1));
}

// The clock moved a month or a year forward starts the week again; moved
// back before the last claim, it offers nothing.
TEST_F(CalendarTest, AMonthOrAYearAwayStartsTheWeekAgain) {
  ASSERT_TRUE(calendar->Claim());
  clock->advance_days(1);
  ASSERT_TRUE(calendar->Claim());
  clock->advance_months(1);
  EXPECT_EQ(calendar->claimable_day(), 1);
  ASSERT_TRUE(calendar->Claim());
  clock->advance_months(12);
  EXPECT_EQ(calendar->claimable_day(), 1);
  ASSERT_TRUE(calendar->Claim());
  clock->advance_days(1);
  EXPECT_EQ(calendar->claimable_day(), 2);
  clock->advance_months(-13);
  EXPECT_EQ(calendar->claimable_day(), 0);
  EXPECT_FALSE(calendar->Claim());
  EXPECT_EQ(progress_of("dailyReward"), 4);
}

// Three taps in a frame and one later pay one day; setting the clock back a
// day or a year and forward to the paid day pays nothing more; the next day
// pays its own day.
TEST_F(CalendarTest, OneClaimACalendarDayWhicheverWayTheClockMoves) {
  auto* claim = calendar->claimButton;
  const std::int64_t before = coins();
  driver.click(claim);
  driver.click(claim);
  driver.click(claim);
  driver.frame();
  panel_object(calendar)->set_active(true);
  driver.frame();
  driver.click(claim);
  driver.frame();
  EXPECT_EQ(coins(), before + coins_of(1));
  const std::int64_t paid = coins();
  clock->advance_days(-1);
  EXPECT_EQ(calendar->claimable_day(), 0);
  EXPECT_FALSE(calendar->Claim());
  clock->advance_months(-12);
  EXPECT_FALSE(calendar->Claim());
  clock->set({2026, 3, 5, 23, 0, 0});
  EXPECT_FALSE(calendar->Claim());
  EXPECT_EQ(coins(), paid);
  EXPECT_EQ(calendar->seconds_until_next(), 3600);
  clock->set({2026, 3, 6, 0, 0, 0});
  EXPECT_EQ(calendar->seconds_until_next(), 0);
  ASSERT_TRUE(calendar->Claim());
  EXPECT_EQ(coins(), paid + coins_of(2));
  EXPECT_EQ(UserPrefs::LastRewardedDay(), 2) << "the handler was told day 2";
}

// The handler refused (paid today by another path): the calendar does not move.
TEST_F(CalendarTest, TheCalendarMovesOnlyWithAPayment) {
  ASSERT_TRUE(daily->OnClaimPrize(1));
  EXPECT_EQ(calendar->claimable_day(), 0);
  EXPECT_FALSE(calendar->Claim());
  EXPECT_EQ(store.get_int(DailyRewardCalendar::kDayKey), 0);
  clock->advance_days(1);
  EXPECT_EQ(calendar->claimable_day(), 1);
}

TEST_F(CalendarTest, TheInfoTextTellsWhenTheNextRewardIsDue) {
  EXPECT_EQ(calendar->infoText->text, "Today's reward is ready");
  ASSERT_TRUE(calendar->Claim());  // at 09:00
  EXPECT_EQ(calendar->infoText->text, "Next reward in 15:00");
}

}  // namespace
}  // namespace zorvi::game::testing
