// The menu's buttons for the wheel, the shop and the calendar: one call each
// shows the panel, built under the menu the first time and the same after.
#include <gtest/gtest.h>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "profile/prefs_fixture.h"
#include "scenes/rewards_panels.h"

namespace zorvi::game {
namespace {

// Gives each test an engine with a bare "MainMenu" object for the panels to be built under.
// Logging is a process-wide switch, so TearDown turns it on again for the tests that follow.
class OpenPanelTest : public testing_support::PrefsStoreTest {
 protected:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    engine::Log::set_enabled(false);
    menu = engine.create("MainMenu");
    driver.frame();
  }
  void TearDown() override {
    engine::Log::set_enabled(true);
    PrefsStoreTest::TearDown();
  }
  engine::Engine engine;
  // The driver is built from the engine, so the engine must be declared before it.
  engine::HeadlessDriver driver{engine};
  engine::GameObject* menu = nullptr;
};

TEST_F(OpenPanelTest, EachButtonShowsItsPanelAndKeepsOneManager) {
  FortuneWheelManager* wheel = open_wheel_panel(menu);
  ThemeManager* shop = open_shop_panel(menu);
  DailyRewardCalendar* calendar = open_calendar_panel(menu);
  driver.frame();
  EXPECT_TRUE(panel_object(wheel)->active_self());
  EXPECT_TRUE(panel_object(shop)->active_self());
  EXPECT_TRUE(panel_object(calendar)->active_self());
  EXPECT_NE(DailyRewardsInterface::instance, nullptr) << "the calendar's claims have a handler";
  EXPECT_TRUE(wheel->watchVideo->active_self()) << "no spin earned";
  // The panels are only hidden, not destroyed, so opening them again must return the same
  // managers; a different pointer would mean a second panel had been built.
  panel_object(wheel)->set_active(false);
  panel_object(shop)->set_active(false);
  panel_object(calendar)->set_active(false);
  EXPECT_EQ(open_wheel_panel(menu), wheel);
  EXPECT_EQ(open_shop_panel(menu), shop);
  EXPECT_EQ(open_calendar_panel(menu), calendar);
  EXPECT_TRUE(panel_object(wheel)->active_self());
  // The claim succeeds on a fresh store and closes the calendar.
  EXPECT_TRUE(calendar->Claim());
  EXPECT_FALSE(panel_object(calendar)->active_self()) << "the reward's own panel shows the prize";
}

}  // namespace
}  // namespace zorvi::game
