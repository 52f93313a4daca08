// The placeholder menu's Play button opens the default table only when the
// balance covers its boot, as the menu's table choice does; otherwise it
// shows its notice and stays.
#include <gtest/gtest.h>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "profile/constants.h"
#include "profile/prefs_fixture.h"
#include "profile/wallet.h"
#include "scenes/scene_flow.h"
#include "table/board_manager.h"

namespace zorvi::game {
namespace {

struct Balance {
  const char* name;
  float coins;
  bool opens;
};
void PrintTo(const Balance& c, std::ostream* out) { *out << c.name; }

class MainMenuPlay : public testing_support::PrefsStoreTest, public ::testing::WithParamInterface<Balance> {
 protected:
  void TearDown() override {
    engine::Log::set_enabled(true);
    PrefsStoreTest::TearDown();
  }
};

TEST_P(MainMenuPlay, OpensTheTableOnlyWhenTheBalanceCoversTheBoot) {
  store.set_float(Constants::coin, GetParam().coins);
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  engine.scenes().register_scene(SceneController::MAINMENU, [](engine::Engine& e) { build_MainMenu(e); });
  engine.scenes().register_scene(SceneController::GAME, [](engine::Engine& e) { e.create("table"); });
  build_scene_controller(engine);
  engine.scenes().load_scene(SceneController::MAINMENU);
  driver.frame();
  BoardManager::betAmount = 12345;  // what the last table left

  engine::GameObject* menu = engine.find("MainMenu");
  ASSERT_TRUE(menu);
  engine::GameObject* play = menu->find_child("Play");
  engine::GameObject* notice = menu->find_child("notice");
  ASSERT_TRUE(play && notice);
  EXPECT_FALSE(notice->active_self());
  play->get_component<engine::Button>()->on_click.raise();
  const bool opened =
      driver.run_until([&] { return engine.scenes().active_scene_name() == SceneController::GAME; }, 5);
  EXPECT_EQ(opened, GetParam().opens);
  if (!GetParam().opens) {
    EXPECT_TRUE(notice->active_self());
    EXPECT_EQ(BoardManager::betAmount, 12345) << "no configuration is written";
  }
  EXPECT_EQ(Wallet::balance(), static_cast<std::int64_t>(GetParam().coins));
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuPlay,
                         ::testing::Values(Balance{"NoCoins", 0, false}, Balance{"FiftyForAHundred", 50, false},
                                           Balance{"ExactlyTheBoot", kDefaultBoot, true},
                                           Balance{"FirstLaunch", 10000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game
