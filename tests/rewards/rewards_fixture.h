#pragma once
// A menu with the reward panels on the headless driver: settings in memory,
// the runtime's clock a FakeClock the test moves, and the authored lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/prefs_fixture.h"
#include "profile/wallet.h"
#include "scenes/rewards_panels.h"
#include "text/localization_manager.h"

namespace zorvi::game::testing {

class RewardsFixture : public testing_support::PrefsStoreTest {
 protected:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    engine::Log::set_enabled(false);
    engine.set_clock(clock);
    engine::Random::seed(7);
    store.set_float("coin", 1000.0f);
    UserPrefs::set_Language("English");
    engine.create("localization")->add_component<LocalizationManager>();
  }
  void TearDown() override {
    engine::Log::set_enabled(true);
    PrefsStoreTest::TearDown();
  }

  // A fresh menu start: the old menu goes, a new one is built and its
  // first frame runs.
  // Shows one board (so its buttons take taps), the others hidden.
  void open_menu(bool show_quests = false) {
    if (menu) engine::destroy(menu);
    driver.frame();
    menu = engine.create("MainMenu");
    achievements = build_achievements_panel(menu);
    quests = build_quests_panel(menu);
    daily = build_daily_reward_panel(menu);
    build_coin_burst(menu);
    driver.frame();
    panel_object(show_quests ? quests : achievements)->set_active(true);
    driver.frame();
  }

  AchievemetItem* row_of(AchievementInterface* board, const std::string& nameId) {
    for (AchievemetItem* row : board->rows())
      if (row->nameId == nameId) return row;
    return nullptr;
  }

  std::int64_t coins() { return Wallet::balance(); }

  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime{2026, 3, 5, 9, 0, 0});
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  engine::GameObject* menu = nullptr;
  AchievementInterface* achievements = nullptr;
  DailyQuest* quests = nullptr;
  DailyRewardsInterface* daily = nullptr;
};

}  // namespace zorvi::game::testing
