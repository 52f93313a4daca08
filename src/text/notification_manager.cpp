/*
 * Schedules the evening reminder and the daily bonus notice with the device's notification
 * service. awake() prepares the service, start() clears old notifications and schedules a new pair
 * when the setting is 1, and ToggleNotification() applies a setting changed later. Times are
 * worked out from the engine clock and handed over as seconds.
 */
#include "text/notification_manager.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

// The reminder's text is drawn from a source of its own, so the table's
// draws (and so its games) stay as they were.
int uniform_index(int count) {
  static thread_local std::mt19937 source{std::random_device{}()};
  // Both ends are inclusive, so a count of 5 gives 0 to 4; count must be at least 1, since an
  // upper end below the lower one is undefined.
  return std::uniform_int_distribution<int>(0, count - 1)(source);
}

double seconds_to_midnight() {
  const engine::DateTime now = engine::clock().now();
  return static_cast<double>(engine::seconds_between(now, now.date().add_days(1)));
}

}  // namespace

NotificationManager::NotificationManager()
    : strArr{"Improve your Judgement skills by playing Zorvi Game!", "Have fun by playing Zorvi anytime anywhere!",
             "World\u2019s number 1 Zorvi Game is waiting for you!", "Did you complted today's Quest ? Complete them now!",
             "Complete Daily Quests to earn some Extra Chips !"} {}

void NotificationManager::awake() {
  service().grant_consent();
  service().initialise();
  claim_instance();
}

void NotificationManager::start() {
  // Only the manager that holds instance schedules, so a second one does not repeat the work.
  if (instance != this) return;
  if (!service().initialised() || UserPrefs::Notification() != 1) {
    engine::log("Notification Not intialized");
    return;
  }
  // One write of the stored list for the four changes, not one each.
  service().begin_changes();
  // Cancelling comes first, or it would remove the pair scheduled below as well.
  service().cancel_all_pending();
  service().clear_delivered();
  ScheduleLocalNotificationAtTime();
  SetRewardNotification();
  service().end_changes();
}

platform::NotificationContent NotificationManager::PrepareNotificationContent() {
  return {kReminderTitle, strArr[static_cast<std::size_t>(uniform_index(static_cast<int>(strArr.size())))]};
}

void NotificationManager::ScheduleLocalNotificationAtTime() {
  const platform::NotificationContent content = PrepareNotificationContent();
  const engine::DateTime now = engine::clock().now();
  const engine::DateTime trigger{now.year, now.month, now.day, kReminderHour, kReminderMinute, 0};
  engine::log("Trigger Date: ", trigger.to_string());
  service().schedule(trigger.to_seconds(), content);
}

void NotificationManager::SetRewardNotification() {
  const double left = timeUntilNextReward ? timeUntilNextReward() : seconds_to_midnight();
  // The fraction of a second is dropped from the moment (so it goes down).
  const double whole = std::isfinite(left) ? std::clamp(std::floor(left), -1e9, 1e9) : 0;
  // With 90.7 seconds left this adds 90, and with -0.5 it adds -1; NaN or infinity counts as 0,
  // and the clamp keeps the cast to int64_t in range.
  const engine::DateTime trigger = engine::clock().now().add_seconds(static_cast<std::int64_t>(whole));
  engine::log("Seting Notification At: ", trigger.to_string());
  service().schedule(trigger.to_seconds(), {kBonusTitle, kBonusBody});
}

void NotificationManager::ToggleNotification() {
  if (!service().initialised()) return;
  // Reads the stored setting, so the caller must write it before calling.
  if (UserPrefs::Notification() == 1) {
    engine::log("Notification Intialized");
    ScheduleLocalNotificationAtTime();
    SetRewardNotification();
  } else {
    service().cancel_all_pending();
    service().clear_delivered();
  }
}

}  // namespace zorvi::game
