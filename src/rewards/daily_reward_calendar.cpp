/*
 * Decides which of the seven reward days is due, claims it and draws the tiles. The rules are
 * static functions over stored numbers and a given time; the overloads without arguments feed them
 * the stored values and the current clock. Claim asks for the due day, passes it to
 * DailyRewardsInterface together with a check that runs again inside the payment's transaction,
 * and then redraws. Refresh keeps no state of its own and works everything out from the store.
 */
#include "rewards/daily_reward_calendar.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"
#include "rewards/achievement_interface.h"
#include "rewards/daily_rewards_interface.h"

namespace zorvi::game {

namespace {

using platform::SettingValue;
using Values = platform::SettingsStore::Values;
using engine::DateTime;

// A missing value and a value of another type both read as 0, which the rules take as no claim.
std::int32_t int_of(const std::optional<SettingValue>& stored) {
  const std::int32_t* v = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
  return v ? *v : 0;
}

// The date a YYYYMMDD number names; none for a number that is not a date.
std::optional<DateTime> date_of(std::int32_t number) {
  if (number <= 0) return std::nullopt;
  // 20240315 splits into 2024, 3 and 15; numbers such as 20241340 are then turned down by valid().
  const DateTime t{number / 10000, number / 100 % 100, number % 100, 0, 0, 0};
  if (!t.valid()) return std::nullopt;
  return t;
}

// Numbers whole days, so two dates differ by exactly 1 when they are neighbours, across month and
// year ends too. Subtracting YYYYMMDD numbers would not give that.
std::int64_t day_index(const DateTime& t) { return t.date().to_seconds() / 86400; }

// The later of two stored dates that are dates; none when neither is.
std::optional<DateTime> last_claim(std::int32_t a, std::int32_t b) {
  const std::optional<DateTime> x = date_of(a), y = date_of(b);
  if (!x) return y;
  if (!y) return x;
  return *x < *y ? y : x;
}

// The three stored numbers the rules need: the calendar's last day and date, and the handler's
// last paid date.
struct Stored {
  std::int32_t day, date, paid;
};

Stored stored() {
  platform::SettingsStore& s = UserPrefs::store();
  return {s.get_int(DailyRewardCalendar::kDayKey), s.get_int(DailyRewardCalendar::kDateKey),
          s.get_int(DailyRewardsInterface::kPaidDateKey)};
}

void set_active(engine::GameObject* parent, const char* child, bool on) {
  if (engine::GameObject* c = parent->find_child(child)) c->set_active(on);
}

}  // namespace

int DailyRewardCalendar::claimable_day(std::int32_t last_day, std::int32_t last_date, std::int32_t paid_date,
                                       const DateTime& now) {
  const std::int64_t today = day_index(now);
  // Paid today (or on a later date of a clock set back): nothing until then.
  if (const std::optional<DateTime> paid = last_claim(paid_date, last_date); paid && day_index(*paid) >= today)
    return 0;
  // From here only the calendar's own date counts; the handler's paid date can block a claim but
  // does not move the round.
  const std::optional<DateTime> last = date_of(last_date);
  if (!last || last_day < 1 || last_day > kDays) return 1;  // no claim yet, or a stored value of another form
  if (today - day_index(*last) != 1) return 1;               // a day missed: from the start
  // The remainder wraps the round: after day 3 comes 3 % 7 + 1 = 4, after day 7 comes 7 % 7 + 1 =
  // 1.
  return last_day % kDays + 1;
}

std::int64_t DailyRewardCalendar::seconds_until_next(std::int32_t last_date, std::int32_t paid_date,
                                                     const DateTime& now) {
  const std::optional<DateTime> last = last_claim(paid_date, last_date);
  if (!last) return 0;
  // The next reward is due at the midnight after the last claim, not 24 hours after it. A claim
  // dated today, seen at 22:30, leaves 5400 seconds; once that midnight has passed the result is
  // held at 0.
  const std::int64_t due = last->date().add_days(1).to_seconds();
  return std::max<std::int64_t>(0, due - now.to_seconds());
}

int DailyRewardCalendar::claimable_day() {
  const Stored s = stored();
  return claimable_day(s.day, s.date, s.paid, engine::clock().now());
}

int DailyRewardCalendar::taken_days() {
  const Stored s = stored();
  const int next = claimable_day(s.day, s.date, s.paid, engine::clock().now());
  // If day 4 is due, days 1 to 3 are taken; if day 1 is due, a new round begins and no tile is
  // ticked. With nothing due, the stored day is itself the last one taken.
  if (next > 0) return next - 1;
  return s.day >= 1 && s.day <= kDays ? s.day : 0;
}

std::int64_t DailyRewardCalendar::seconds_until_next() {
  const Stored s = stored();
  return seconds_until_next(s.date, s.paid, engine::clock().now());
}

void DailyRewardCalendar::awake() {
  instance = this;
  if (calendar.empty()) calendar = authored_daily_calendar();
}

void DailyRewardCalendar::on_enable() { Refresh(); }

void DailyRewardCalendar::on_destroy() {
  if (instance == this) instance = nullptr;
}

bool DailyRewardCalendar::Claim() {
  const int day = claimable_day();
  DailyRewardsInterface* handler = DailyRewardsInterface::instance;
  if (day == 0 || !handler) {
    engine::log("daily calendar: nothing to claim now", handler ? "" : " (no daily reward handler)");
    return false;
  }
  const DateTime now = engine::clock().now();
  const std::int32_t today = date_number(now);
  // The calendar moves only if, inside the transaction, the stored days
  // still make `day` the one due today.
  DailyRewardsInterface::ClaimAlso also{
      {kDayKey, kDateKey}, [day, today, now](const Values& current) -> std::optional<Values> {
        // The paid date is passed as 0, meaning none, because the handler tests its own date in
        // the same transaction. If midnight passes between the first look and this clock reading,
        // the due day changes and the claim is refused.
        if (claimable_day(int_of(current[0]), int_of(current[1]), 0, now) != day) return std::nullopt;
        return Values{SettingValue{std::int32_t{day}}, SettingValue{today}};
      }};
  const bool paid = handler->OnClaimPrize(day, also);
  if (paid) {
    if (engine::GameObject* panel = Panel.get()) panel->set_active(false);  // the reward's own panel shows it
  }
  // Redraws after a refused claim as well, since the stored days may have moved since the last
  // drawing.
  Refresh();
  return paid;
}

void DailyRewardCalendar::Refresh() {
  const int next = claimable_day();
  const int taken = taken_days();
  for (int i = 0; i < kDays; ++i) {
    engine::GameObject* tile = dayTiles[static_cast<std::size_t>(i)].get();
    if (!tile) continue;
    const int day = i + 1;
    // A day with no calendar entry still gets its tile, with 0 coins and an empty picture.
    const auto it = std::find_if(calendar.begin(), calendar.end(), [day](const DailyRewardDay& d) { return d.day == day; });
    if (engine::GameObject* c = tile->find_child("coins"))
      if (auto* l = c->get_component<engine::Label>()) l->text = std::to_string(it != calendar.end() ? it->coins : 0);
    if (engine::GameObject* p = tile->find_child("picture"))
      if (auto* img = p->get_component<engine::Image>()) img->picture = it != calendar.end() ? it->picture : "";
    if (engine::GameObject* d = tile->find_child("day"))
      if (auto* l = d->get_component<engine::Label>()) l->text = reward_text("calendar_day") + " " + std::to_string(day);
    // With day 4 due, tile 4 gets the claimable tint, 1 to 3 the taken one and 5 to 7 white.
    if (engine::GameObject* f = tile->find_child("frame"))
      if (auto* img = f->get_component<engine::Image>())
        img->tint = day == next ? claimableColor : day <= taken ? takenColor : engine::Color::white();
    set_active(tile, "tick", day <= taken);
  }
  if (claimButton) claimButton->interactable = next > 0;
  if (infoText) {
    if (next > 0) {
      infoText->text = reward_text("calendar_claim_today");
    } else {
      // Hours and minutes, with the seconds dropped: 5400 gives "01:30". The hours are not wrapped
      // at 24, so a clock set back by days shows the full wait.
      const std::int64_t s = seconds_until_next();
      char left[32];
      std::snprintf(left, sizeof left, "%02lld:%02lld", static_cast<long long>(s / 3600),
                    static_cast<long long>(s / 60 % 60));
      infoText->text = reward_text("calendar_next_in") + " " + left;
    }
  }
}

}  // namespace zorvi::game
