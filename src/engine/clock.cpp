/*
 * Converts between calendar dates and a count of seconds from 1970 by way of whole day numbers,
 * and reads the system's clock. Two helpers turn a date into a day number and back, and the
 * seconds, weekday and conversion methods build on them. None of this arithmetic knows time zones:
 * a DateTime stands for whatever wall time was put into it.
 */
#include "engine/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zorvi::engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, day
  // 306, and the sum comes to 719468, so the result is 0.
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  auto yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term keeps day 146096, the final one
  // of the 400 years, in year 399 instead of 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Rounds down where C++ rounds towards zero: -1 / 86400 gives -1, so one second before 1970 falls
// on the previous day at 23:59:59.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int DateTime::days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 also makes valid() refuse such a month, since no day fits.
  if (m < 1 || m > 12) return 0;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

bool DateTime::valid() const {
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month) && hour >= 0 &&
         hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::int64_t DateTime::to_seconds() const {
  return days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

DateTime DateTime::from_seconds(std::int64_t s) {
  DateTime t;
  std::int64_t days = floor_div(s, 86400);
  std::int64_t rest = s - days * 86400;
  civil_from_days(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

DateTime DateTime::add_months(int months) const {
  std::int64_t index = std::int64_t{year} * 12 + (month - 1) + months;
  DateTime t = *this;
  t.year = static_cast<int>(floor_div(index, 12));
  t.month = static_cast<int>(index - std::int64_t{t.year} * 12) + 1;
  // 31 January 2024 plus one month becomes 29 February. Going back a month then gives 29 January,
  // not the 31st.
  if (t.day > days_in_month(t.year, t.month)) t.day = days_in_month(t.year, t.month);
  return t;
}

int DateTime::day_of_week() const {
  std::int64_t d = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Sunday is 0. Adding 11, which is 7 + 4, keeps negative remainders positive: day -1 gives 3, a
  // Wednesday.
  return static_cast<int>(((d % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::to_string() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  auto number = [&](std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    out = v;
    return true;
  };
  DateTime t;
  // The length test has to come before text[4] and text[7] are read; number() checks its own
  // range.
  if (!number(0, 4, t.year) || text.size() < 10 || text[4] != '-' || !number(5, 2, t.month) ||
      text[7] != '-' || !number(8, 2, t.day))
    return std::nullopt;
  if (text.size() != 10) {
    if (text.size() != 19 || (text[10] != ' ' && text[10] != 'T') || !number(11, 2, t.hour) ||
        text[13] != ':' || !number(14, 2, t.minute) || text[16] != ':' || !number(17, 2, t.second))
      return std::nullopt;
  }
  if (!t.valid()) return std::nullopt;
  return t;
}

DateTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The system may report second 60 for a leap second, which valid() would refuse.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

std::int64_t SystemClock::utc_seconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace zorvi::engine
