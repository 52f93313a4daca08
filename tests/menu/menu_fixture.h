#pragma once
// The main menu as the game builds it, on settings in memory, with the
// scene controller and a stand-in table scene; the menu's hooks are put
// back after each test.

#include <gtest/gtest.h>

#include <string>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "profile/user_profile_manager.h"
#include "menu/menu_behavior.h"
#include "profile/constants.h"
#include "profile/prefs_fixture.h"
#include "profile/user_prefs.h"
#include "scenes/scene_flow.h"

namespace zorvi::game::testing_support {

class MainMenuTest : public zorvi::testing_support::PrefsStoreTest {
 protected:
  // Balance and language the menu starts with.
  void start_menu(float coins = 10000, const char* language = "English") {
    store.set_float(Constants::coin, coins);
    store.set_int(kFirstLaunchKey, 1);  // a player who has started the game before
    UserPrefs::set_Language(language);
    engine.scenes().register_scene(SceneController::MAINMENU, [](engine::Engine& e) { build_MainMenu(e); });
    engine.scenes().register_scene(SceneController::GAME, [](engine::Engine& e) { e.create("table"); });
    build_scene_controller(engine);
    engine.scenes().load_scene(SceneController::MAINMENU);
    driver.frame();  // builds the menu
    driver.frame();  // its behaviours start
    menu = MenuBehavior::instance;
    ASSERT_TRUE(menu);
    root = engine.find("MainMenu");
    ASSERT_TRUE(root);
  }
  void TearDown() override {
    MenuBehavior::isInternetAvailabel = [] { return false; };
    MenuBehavior::loadSavedMoreGames = [] { return false; };
    MenuBehavior::fillMoreGames = nullptr;
    MenuBehavior::quitApplication = [] { engine::Application::quit(); };
    engine::Log::set_enabled(true);
    PrefsStoreTest::TearDown();
  }
  bool game_loaded() { return engine.scenes().active_scene_name() == SceneController::GAME; }
  engine::GameObject* find(const char* path) const { return root->find_child(path); }
  void click(const char* path) {
    engine::GameObject* o = find(path);
    ASSERT_TRUE(o) << path;
    auto* b = o->get_component<engine::Button>();
    ASSERT_TRUE(b) << path;
    b->on_click.raise();
  }
  // A tap where the plate at `plate` is drawn reaches its button once and
  // opens `opens` (when given).
  void expect_tap_opens(const char* plate, const char* opens) {
    engine::GameObject* o = find(plate);
    ASSERT_TRUE(o && o->active_in_hierarchy()) << plate;
    int clicks = 0;
    o->get_component<engine::Button>()->on_click.subscribe([&clicks] { ++clicks; });
    driver.tap(o);
    driver.run_for(0.5);
    EXPECT_EQ(clicks, 1) << "the click did not reach " << plate;
    if (opens) {
      EXPECT_TRUE(find(opens)->active_self()) << opens;
    }
  }

  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  MenuBehavior* menu = nullptr;
  engine::GameObject* root = nullptr;
};

}  // namespace zorvi::game::testing_support
