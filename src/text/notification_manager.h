#pragma once
// The two local notifications of the device: the evening reminder to play
// (today at 21:45) and the notice that the daily bonus can be collected.
// Every start of the manager replaces what is pending by a fresh pair, when
// the stored setting UserPrefs::Notification is 1; ToggleNotification
// applies the setting (schedules both, or cancels everything) for the
// settings panel's control. Nothing is shown inside the game.
//
// Hook: timeUntilNextReward, the seconds until the next daily reward is due
// (the daily-rewards calendar answers it); until it is wired, the seconds
// to the next local midnight.

#include <array>
#include <functional>
#include <string>

#include "engine/singleton.h"
#include "platform/mobile_services.h"

namespace zorvi::game {

class NotificationManager : public engine::MakeSingleton<NotificationManager> {
 public:
  static constexpr const char* kReminderTitle = "Play Zorvi Now !";
  static constexpr const char* kBonusTitle = "Collect Now !";
  static constexpr const char* kBonusBody = "Your Daily Bonus is Ready To Collect !";
  static constexpr int kReminderHour = 21, kReminderMinute = 45;

  static inline thread_local std::function<double()> timeUntilNextReward;

  std::array<std::string, 5> strArr;

  NotificationManager();

  void ScheduleLocalNotificationAtTime();
  platform::NotificationContent PrepareNotificationContent();
  void SetRewardNotification();
  void ToggleNotification();

 protected:
  void awake() override;
  void start() override;

 private:
  static platform::NotificationService& service() { return platform::mobile_services().notifications(); }
};

}  // namespace zorvi::game
