/*
 * Checks which notifications are pending after a scene with the manager starts and after its
 * toggle is used. The fixture supplies scripted services that record what is scheduled, a clock
 * fixed at 21:50 and a reward time set by each test. A start with notifications switched on
 * replaces what was pending with one reminder and one daily bonus, in that order. Services and
 * preferences must be arranged before start_scene, since the start acts on them.
 */
#include "text/notification_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "platform/mobile_services_scripted.h"
#include "profile/prefs_fixture.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

using engine::DateTime;

class NotificationManagerTest : public testing_support::PrefsStoreTest {
 protected:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    platform::set_mobile_services(&services);
    engine.set_clock(clock);
    UserPrefs::set_Notification(1);
    // The hook is static and captures this fixture, so TearDown has to clear it; otherwise it
    // would refer to a fixture that is gone. It reads rewardIn when called, which lets a test
    // change the value up to the start.
    NotificationManager::timeUntilNextReward = [this] { return rewardIn; };
  }
  void TearDown() override {
    NotificationManager::timeUntilNextReward = nullptr;
    platform::set_mobile_services(nullptr);
    PrefsStoreTest::TearDown();
  }
  // A scene carrying the manager starts (the one before goes).
  NotificationManager* start_scene() {
    // The earlier scene is destroyed and a frame run before the next is created, so two managers
    // never overlap. The frame after creation lets the new one start, and its notifications can be
    // examined on return.
    if (scene) engine::destroy(scene);
    driver.frame();
    scene = engine.create("Scene");
    auto* m = scene->add_component<NotificationManager>();
    driver.frame();
    return m;
  }
  std::vector<platform::ScriptedNotifications::Scheduled>& pending() { return services.notes.pending; }
  int pending_titled(const char* title) {
    int n = 0;
    for (const auto& p : pending()) n += p.content.title == title ? 1 : 0;
    return n;
  }

  double rewardIn = 3600.5;
  platform::ScriptedMobileServices services;
  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(DateTime{2025, 3, 1, 21, 50, 0});
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  engine::GameObject* scene = nullptr;
};

TEST_F(NotificationManagerTest, TheReminderIsTodayAtQuarterToTenEvenWhenThatHasPassed) {
  start_scene();
  ASSERT_EQ(pending_titled(NotificationManager::kReminderTitle), 1);
  // The clock stands at 21:50, five minutes past the reminder's time, and the date is still
  // today's, not tomorrow's.
  EXPECT_EQ(pending()[0].at, (DateTime{2025, 3, 1, 21, 45, 0}.to_seconds()));
  EXPECT_TRUE(services.notes.consent);
}

struct BonusCase {
  const char* name;
  double left;
  DateTime at;
};

class BonusTest : public NotificationManagerTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, TheDailyBonusIsNowPlusTheTimeLeftWithoutItsFraction) {
  rewardIn = GetParam().left;
  start_scene();
  ASSERT_EQ(pending_titled(NotificationManager::kBonusTitle), 1);
  EXPECT_EQ(pending()[1].content.body, NotificationManager::kBonusBody);
  EXPECT_EQ(pending()[1].at, GetParam().at.to_seconds());
}

// 3600.5 s after 21:50:00 counts as one hour, and 10800 s crosses into the next day. A fraction is
// cut towards the earlier second: half a second ago gives 21:49:59, not 21:50:00.
INSTANTIATE_TEST_SUITE_P(
    TimeLeft, BonusTest,
    ::testing::Values(BonusCase{"AnHourAndAHalfSecond", 3600.5, {2025, 3, 1, 22, 50, 0}},
                      BonusCase{"PastMidnight", 10800, {2025, 3, 2, 0, 50, 0}},
                      // Already claimable: now or earlier.
                      BonusCase{"Zero", 0, {2025, 3, 1, 21, 50, 0}},
                      BonusCase{"HalfASecondAgo", -0.5, {2025, 3, 1, 21, 49, 59}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationManagerTest, EveryStartReplacesThePendingPairAndTheToggleAddsOrCancels) {
  start_scene();
  NotificationManager* m = start_scene();
  EXPECT_EQ(pending().size(), 2u) << "one of each after two starts";
  EXPECT_GE(services.notes.cleared, 2);
  // With the preference on, the toggle schedules another pair without clearing the first, so there
  // are two of each. With it off, the same call cancels everything.
  m->ToggleNotification();
  EXPECT_EQ(pending_titled(NotificationManager::kReminderTitle), 2);
  EXPECT_EQ(pending_titled(NotificationManager::kBonusTitle), 2);
  UserPrefs::set_Notification(0);
  m->ToggleNotification();
  EXPECT_TRUE(pending().empty());
}

TEST_F(NotificationManagerTest, SwitchedOffTheStartSchedulesNothingAndCancelsNothing) {
  // The older entry is not the manager's own. Its survival shows that a start with notifications
  // off does not clear the list.
  services.notes.pending.push_back({99, 5, {"older", "b"}});
  UserPrefs::set_Notification(0);
  start_scene();
  EXPECT_EQ(pending().size(), 1u);
}

TEST_F(NotificationManagerTest, AServiceThatDidNotStartIsLeftAlone) {
  // The failure has to be set before the scene starts. After it, the start schedules nothing
  // although the preference is on, and the toggle cancels nothing when it is off, so just the
  // older entry is left.
  services.notes.initialiseWorks = false;
  services.notes.pending.push_back({99, 5, {"older", "b"}});
  NotificationManager* m = start_scene();
  UserPrefs::set_Notification(0);
  m->ToggleNotification();
  EXPECT_EQ(pending().size(), 1u);
}

TEST_F(NotificationManagerTest, TheReminderSaysAnyOfItsFiveTextsAlike) {
  NotificationManager* m = start_scene();
  std::map<std::string, int> seen;
  constexpr int kDraws = 5000;
  for (int i = 0; i < kDraws; ++i) ++seen[m->PrepareNotificationContent().body];
  ASSERT_EQ(seen.size(), 5u);
  // Five equally likely texts over 5000 draws average 1000 each. The standard deviation is about
  // 28, so a margin of 150 lies more than five deviations out and chance alone will hardly fail
  // the test.
  for (const std::string& body : m->strArr) EXPECT_NEAR(seen[body], kDraws / 5, 150) << body;
  EXPECT_EQ(m->strArr[2], "World\u2019s number 1 Zorvi Game is waiting for you!");
}

}  // namespace
}  // namespace zorvi::game
