/*
 * Covers calendar arithmetic on DateTime and the fake clock that tests use to control time.
 * DateTime converts to and from seconds since 1970, adds months, parses text and gives the
 * weekday. The fake clock is handed to an Engine, after which the free function clock() reads it,
 * so moving the fake moves the time seen there.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace zorvi::engine {
namespace {

TEST(DateTimeTest, SecondsRoundTripAcrossLeapDaysAndBefore1970) {
  for (DateTime t : {DateTime{2024, 2, 29, 23, 59, 59}, DateTime{1969, 12, 31, 0, 0, 1},
                     DateTime{2000, 3, 1, 0, 0, 0}, DateTime{2100, 2, 28, 12, 0, 0}})
    EXPECT_EQ(DateTime::from_seconds(t.to_seconds()).to_string(), t.to_string());
  EXPECT_EQ(DateTime{}.to_seconds(), 0);
  // 2024 is a leap year, so 29 February lies between the two dates and they are two days apart.
  EXPECT_EQ((DateTime{2024, 3, 1}.to_seconds() - DateTime{2024, 2, 28}.to_seconds()) / 86400, 2);
}

struct MonthCase {
  const char* name;
  DateTime from;
  int months;
  const char* expected;
};

class AddMonthsTest : public ::testing::TestWithParam<MonthCase> {};

// A day the target month lacks becomes that month's last: 31 January plus one month is 28
// February, or 29 in 2024. Negative months borrow from the year, so January 2025 minus 13 is
// December 2023.
TEST_P(AddMonthsTest, KeepsTheDayOrTakesTheMonthsLast) {
  EXPECT_EQ(GetParam().from.add_months(GetParam().months).to_string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    DateTime, AddMonthsTest,
    ::testing::Values(MonthCase{"Plain", {2025, 5, 10, 8, 0, 0}, 1, "2025-06-10 08:00:00"},
                      MonthCase{"EndOfJanuaryToFebruary", {2025, 1, 31}, 1, "2025-02-28 00:00:00"},
                      MonthCase{"LeapFebruary", {2024, 1, 31}, 1, "2024-02-29 00:00:00"},
                      MonthCase{"AcrossTheYear", {2025, 11, 15}, 3, "2026-02-15 00:00:00"},
                      MonthCase{"Backwards", {2025, 3, 31}, -1, "2025-02-28 00:00:00"},
                      MonthCase{"BackAcrossTheYear", {2025, 1, 5}, -13, "2023-12-05 00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeTest, ParsesOurFormsAndRejectsTheRest) {
  auto t = DateTime::parse("2025-07-04 21:45:00");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour, 21);
  EXPECT_EQ(DateTime::parse("2025-07-04T01:02:03")->second, 3);
  EXPECT_EQ(DateTime::parse("2025-07-04")->to_string(), "2025-07-04 00:00:00");
  // Near misses matter most here: impossible dates, a time without seconds, single-digit parts and
  // trailing characters must be refused rather than repaired.
  for (const char* bad : {"", "garbage", "2025-02-30", "2025-13-01", "2025-07-04 25:00:00",
                          "2025-07-04 21:45", "2025-7-4", "12/25/2025 10:00:00 PM",
                          "2025-07-04 21:45:00x"})
    EXPECT_FALSE(DateTime::parse(bad)) << bad;
}

TEST(DateTimeTest, DayOfWeek) {
  EXPECT_EQ((DateTime{1970, 1, 1}.day_of_week()), 4);
  EXPECT_EQ((DateTime{2026, 12, 22}.day_of_week()), 2);
  // Sunday is 0. This date lies four days before Thursday 1 January 1970, so it checks that
  // negative day counts still give 0 to 6.
  EXPECT_EQ((DateTime{1969, 12, 28}.day_of_week()), 0);
}

TEST(FakeClockTest, MovesOnlyWhenToldIncludingBackwards) {
  // The second argument is the offset from UTC in seconds. Five hours ahead, 10:00 local time is
  // 05:00 UTC.
  auto fake = std::make_shared<FakeClock>(DateTime{2025, 1, 31, 10, 0, 0}, 5 * 3600);
  Engine engine;
  engine.set_clock(fake);
  EXPECT_EQ(clock().now().to_string(), "2025-01-31 10:00:00");
  EXPECT_EQ(clock().utc_seconds(), (DateTime{2025, 1, 31, 5, 0, 0}.to_seconds()));
  fake->advance_days(1);
  EXPECT_EQ(clock().now().to_string(), "2025-02-01 10:00:00");
  fake->advance_months(1);
  EXPECT_EQ(clock().now().to_string(), "2025-03-01 10:00:00");
  fake->set_back_seconds(2 * 86400);
  EXPECT_EQ(clock().now().to_string(), "2025-02-27 10:00:00");
  // The clock now stands before 1 March, so the span from there to now is negative rather than
  // clamped to zero.
  EXPECT_LT(seconds_between(DateTime{2025, 3, 1}, clock().now()), 0);
}

}  // namespace
}  // namespace zorvi::engine
