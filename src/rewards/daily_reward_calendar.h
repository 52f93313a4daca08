#pragma once
// The daily rewards' calendar: our own stand-in for the platform component
// that decides when a daily reward is due. Seven days of authored coins and
// pictures (assets/rewards/daily_rewards.json); one claim a local calendar
// day; after day 7 it starts again at day 1, and so does a missed day (a
// day without a claim between two claims). A claim calls
// DailyRewardsInterface::OnClaimPrize(day) with the day from 1, and the
// calendar's own keys are written in the same transaction as the coins:
//
//   "DailyCalendarDay"   the day of the last claim, 1..7 (0 before any)
//   "DailyCalendarDate"  its local date as YYYYMMDD
//
// So a kill cannot pay a day without moving the calendar, nor move it
// without paying, and a second tap pays nothing. A clock set back before
// the last claim offers nothing until it passes that date again (as the
// handler's own "DailyRewardPaidDate" says); a stored date that is not a
// date counts as no claim.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "rewards/reward_lists.h"

namespace zorvi::game {

class DailyRewardsInterface;

class DailyRewardCalendar : public engine::Behaviour {
 public:
  static inline thread_local DailyRewardCalendar* instance = nullptr;
  static constexpr const char* kDayKey = "DailyCalendarDay";
  static constexpr const char* kDateKey = "DailyCalendarDate";
  static constexpr int kDays = 7;

  std::vector<DailyRewardDay> calendar;  // the authored calendar when empty at creation
  engine::ObjectRef<engine::GameObject> Panel;
  // One tile a day, each with children "frame" (image), "picture" (image),
  // "day" and "coins" (labels) and "tick" (shown once taken).
  std::array<engine::ObjectRef<engine::GameObject>, kDays> dayTiles;
  engine::Button* claimButton = nullptr;
  engine::Label* infoText = nullptr;  // when the next reward is due
  engine::Color claimableColor{1, 0.85f, 0.3f, 1};
  engine::Color takenColor{0.55f, 0.55f, 0.6f, 1};

  // The day that can be claimed now (1..7), or 0 when today's is taken.
  static int claimable_day();
  // Days 1..n of the current round already taken.
  static int taken_days();
  // Claims today's day through the daily reward's handler; returns whether
  // it was paid.
  bool Claim();
  // Seconds until a reward is due again (0 while one can be claimed), from
  // the stored claims and the runtime's clock: the notifications ask it,
  // with or without a calendar on the scene.
  static std::int64_t seconds_until_next();
  // Redraws the tiles, the claim control and the info text.
  void Refresh();

  // The rules, on stored values: the last claimed day and date (YYYYMMDD)
  // of the calendar, and the date the handler last paid.
  static int claimable_day(std::int32_t last_day, std::int32_t last_date, std::int32_t paid_date,
                           const engine::DateTime& now);
  static std::int64_t seconds_until_next(std::int32_t last_date, std::int32_t paid_date, const engine::DateTime& now);
  static std::int32_t date_number(const engine::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

 protected:
  void awake() override;
  void on_enable() override;
  void on_destroy() override;
};

}  // namespace zorvi::game
