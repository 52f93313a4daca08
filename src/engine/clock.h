// Local date and time behind an interface, so tests can set and move it.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi::engine {

// A local civil date and time (no time zone), to the second.
struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00:00 of this civil calendar.
  std::int64_t to_seconds() const;
  static DateTime from_seconds(std::int64_t s);
  // Whether the fields name a real date and time.
  bool valid() const;

  DateTime add_seconds(std::int64_t s) const { return from_seconds(to_seconds() + s); }
  DateTime add_days(int days) const { return add_seconds(std::int64_t{days} * 86400); }
  // Same day of another month; a day past the month's end becomes its last day.
  DateTime add_months(int months) const;
  DateTime date() const { return {year, month, day, 0, 0, 0}; }
  // 0 Sunday .. 6 Saturday.
  int day_of_week() const;
  static int days_in_month(int year, int month);

  // "YYYY-MM-DD HH:MM:SS"
  std::string to_string() const;
  // Reads "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD";
  // nothing for any other text or an impossible date.
  static std::optional<DateTime> parse(std::string_view text);

  auto operator<=>(const DateTime& o) const { return to_seconds() <=> o.to_seconds(); }
  bool operator==(const DateTime& o) const { return to_seconds() == o.to_seconds(); }
};

// Seconds from a to b (negative when b is earlier).
inline std::int64_t seconds_between(const DateTime& a, const DateTime& b) {
  return b.to_seconds() - a.to_seconds();
}

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time now.
  virtual DateTime now() const = 0;
  // Seconds since 1970 UTC now.
  virtual std::int64_t utc_seconds() const = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() const override;
  std::int64_t utc_seconds() const override;
};

// A clock that only moves when told to. Its UTC is its local time minus a
// fixed offset.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime start = {2025, 1, 1, 12, 0, 0}, std::int64_t utc_offset_seconds = 0)
      : now_(start), offset_(utc_offset_seconds) {}
  DateTime now() const override { return now_; }
  std::int64_t utc_seconds() const override { return now_.to_seconds() - offset_; }

  void set(DateTime t) { now_ = t; }
  void advance_seconds(std::int64_t s) { now_ = now_.add_seconds(s); }
  void advance_days(int d) { now_ = now_.add_days(d); }
  void advance_months(int m) { now_ = now_.add_months(m); }
  // Moves back (a player setting the device clock back).
  void set_back_seconds(std::int64_t s) { advance_seconds(-s); }

 private:
  DateTime now_;
  std::int64_t offset_;
};

}  // namespace zorvi::engine
