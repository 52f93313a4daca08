// The table's slide-in menu and the plain quit confirmation: what the back
// key opens, that time stands still while asking, and the coins check of the
// next round.
#include <gtest/gtest.h>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "menu/game_settings.h"
#include "menu/scene_controller.h"
#include "menu/window_manager.h"
#include "profile/user_prefs.h"
#include "table/board_manager.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

// Builds the menu by hand from bare objects and wires it to GameSettings, so each test can look at
// the parts directly. `engine` is declared before `driver`, which is constructed from it.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    for (const char* name : {SceneController::MAINMENU, SceneController::GAME})
      engine.scenes().register_scene(name, [](engine::Engine&) {});
    GameObject* root = engine.create("SceneController");
    controller = root->add_component<SceneController>();
    // Static, so it outlives the fixture. It is cleared before the first frame, since a menu that
    // starts with it set shows itself as open, and again in the destructor so that no later test
    // inherits an open menu.
    GameSettings::slideIn = false;
    build_menu();
    driver.frame();
  }
  ~MenuTest() override {
    engine::Log::set_enabled(true);
    GameSettings::slideIn = false;
  }

  // Also called after a scene load; the members then point at the new menu's objects.
  void build_menu() {
    GameObject* obj = engine.create("menu");
    button = engine.create("button", obj)->add_component<engine::Image>();
    overlay = engine.create("overlay", obj);
    exit = engine.create("exit", obj);
    warning = engine.create("warningPopup", obj);
    warning->set_active(false);
    text = engine.create("text", exit)->add_component<engine::Label>();
    animator = obj->add_component<engine::Animator>();
    menu = obj->add_component<GameSettings>();
    menu->animator = animator;
    menu->settinButtonImage = button;
    // This picture is on the button while the menu is open, and slideOutImg while it is closed.
    menu->slideInImg = "ui/close";
    menu->slideOutImg = "ui/button_gold";
    menu->Overlay = overlay;
    menu->exit = exit;
    menu->warningText = text;
    menu->warningPopup = warning;
  }

  void reload_table() {
    engine.scenes().load_scene(SceneController::GAME);
    // The load gets a frame of its own before the menu is built, because the scene's builder adds
    // none. The frame after build_menu lets the new menu take up the kept state.
    driver.frame();
    build_menu();
    driver.frame();
  }

  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  SceneController* controller = nullptr;
  GameSettings* menu = nullptr;
  engine::Animator* animator = nullptr;
  engine::Image* button = nullptr;
  engine::Label* text = nullptr;
  GameObject *overlay = nullptr, *exit = nullptr, *warning = nullptr;
};

TEST_F(MenuTest, StartsClosedWithoutOverlayOrQuestion) {
  EXPECT_EQ(button->picture, "ui/button_gold");
  EXPECT_FALSE(overlay->active_self());
  EXPECT_FALSE(exit->active_self());
}

TEST_F(MenuTest, ToggleOpensOverTheOverlayAndTwiceRestores) {
  menu->Toggle();
  EXPECT_TRUE(GameSettings::slideIn);
  EXPECT_TRUE(animator->get_bool("SlideIn"));
  EXPECT_EQ(button->picture, "ui/close");
  EXPECT_TRUE(overlay->active_self());
  menu->Toggle();
  EXPECT_FALSE(animator->get_bool("SlideIn"));
  EXPECT_EQ(button->picture, "ui/button_gold");
  EXPECT_FALSE(overlay->active_self());
}

TEST_F(MenuTest, OpenStateIsKeptAcrossAReloadOfTheTable) {
  menu->Toggle();
  reload_table();
  EXPECT_TRUE(GameSettings::slideIn);
  EXPECT_EQ(button->picture, "ui/close");
  EXPECT_TRUE(animator->get_bool("SlideIn")) << "the panel agrees with its button";
  // Button and animator follow the static flag, but the overlay does not: it starts hidden even
  // when the menu starts open.
  EXPECT_FALSE(overlay->active_self());
}

TEST_F(MenuTest, BackKeyAsksAndStopsTimeOnceOnly) {
  driver.press_back();
  driver.frame();
  EXPECT_TRUE(exit->active_self());
  EXPECT_EQ(text->text, "Are You Sure You Want To Quit!");
  EXPECT_EQ(engine.time().time_scale, 0);
  // Compared exactly below: with the scale at 0, a second of frames must add nothing at all.
  double t = engine.time().time;
  driver.run_for(1);
  EXPECT_EQ(engine.time().time, t) << "the table stands still";

  // A second back key while the question is open does nothing.
  text->text = "changed";
  // This scale and the changed text are markers. Asking again would write the question anew and
  // set the scale to 0, so either would give it away.
  engine.set_time_scale(0.5);
  driver.press_back();
  driver.frame();
  EXPECT_EQ(text->text, "changed");
  EXPECT_EQ(engine.time().time_scale, 0.5);
}

TEST_F(MenuTest, QuitConfirmedRestartsTimeAndGoesToTheMenu) {
  driver.press_back();
  driver.frame();
  menu->DoConfirmQuitYes();
  EXPECT_EQ(engine.time().time_scale, 1);
  // The change of scene is awaited instead of expected at once; 3 is the limit of the wait.
  EXPECT_TRUE(driver.run_until([&] { return engine.scenes().active_scene_name() == SceneController::MAINMENU; }, 3));
}

TEST_F(MenuTest, QuitDeclinedRestartsTime) {
  // Asks through the menu's own method, so the answer No is tested without the back key.
  menu->OnExitClick();
  EXPECT_EQ(engine.time().time_scale, 0);
  menu->DoConfirmQuitNo();
  EXPECT_EQ(engine.time().time_scale, 1);
}

TEST_F(MenuTest, NextRoundNeedsTheBoot) {
  struct Case {
    const char* name;
    std::int64_t coins;
    bool loads;
  };
  // Static as well, so it is put back to 0 at the end of the test.
  BoardManager::betAmount = 500;
  // The loading case must come last: once GAME is the active scene, the check could no longer tell
  // a refusal from a load.
  for (Case c : {Case{"one coin short", 499, false}, Case{"exactly the boot", 500, true}}) {
    SCOPED_TRACE(c.name);
    // change() takes a difference, so the balance is moved by what is lacking: from 499 to 500
    // that is 500 - 499 = 1.
    Wallet::change(c.coins - Wallet::balance());
    warning->set_active(false);
    // Time stands still as it does while a question is open; both outcomes must set it running
    // again.
    engine.set_time_scale(0);
    menu->NextRound();
    EXPECT_EQ(engine.time().time_scale, 1);
    EXPECT_EQ(warning->active_self(), !c.loads);
    // For the refused case this waits out the whole limit, which shows that no late load follows.
    bool loaded = driver.run_until([&] { return engine.scenes().active_scene_name() == SceneController::GAME; }, 3);
    EXPECT_EQ(loaded, c.loads);
  }
  BoardManager::betAmount = 0;
}

// Two areas share one centre: a button of 100 by 100 and, created after it, a panel of 800 by 600.
// A click at 500, 500 therefore lies on both, and `clicks` tells whether it reached the button
// beneath.
class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() {
    engine.scenes().register_scene(SceneController::MAINMENU, [](engine::Engine&) {});
    // A button of the scene, and the question drawn over it.
    GameObject* under = engine.create("under");
    under->transform().set_position({500, 500, 0});
    under->transform().set_size({100, 100});
    under->add_component<engine::Image>();
    auto* b = under->add_component<engine::Button>();
    b->on_click.subscribe([this] { ++clicks; });
    GameObject* quit = engine.create("quit");
    canvas = quit->add_component<engine::CanvasGroup>();
    GameObject* panel = engine.create("panel", quit);
    panel->transform().set_position({500, 500, 0});
    panel->transform().set_size({800, 600});
    panel->add_component<engine::Image>();
    manager = quit->add_component<WindowManager>();
    // Set before the first frame, after which the question is expected to be hidden.
    manager->QuitCanvas = canvas;
    driver.frame();
  }
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  engine::CanvasGroup* canvas = nullptr;
  WindowManager* manager = nullptr;
  int clicks = 0;
};

TEST_F(WindowManagerTest, QuestionCatchesClicksOnlyWhileShown) {
  EXPECT_EQ(canvas->alpha, 0);
  driver.click_at({500, 500});
  driver.frame();
  EXPECT_EQ(clicks, 1) << "a hidden question lets clicks through";

  driver.press_back();
  driver.frame();
  EXPECT_EQ(canvas->alpha, 1);
  EXPECT_EQ(engine.time().time_scale, 0);
  driver.click_at({500, 500});
  driver.frame();
  // The button is still there and enabled; only the panel above keeps the count at 1.
  EXPECT_EQ(clicks, 1) << "the open question catches the click";

  manager->DoConfirmQuitNo();
  EXPECT_EQ(engine.time().time_scale, 1);
  driver.click_at({500, 500});
  driver.frame();
  // Exactly 2: the click caught by the question was dropped, not delivered later.
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowManagerTest, YesGoesToTheMenuWithTimeRunning) {
  manager->DoQuit();
  manager->DoConfirmQuitYes();
  // Checked before the frame, so the answer itself must restart the time, not the new scene.
  EXPECT_EQ(engine.time().time_scale, 1);
  driver.frame();
  EXPECT_EQ(engine.scenes().active_scene_name(), SceneController::MAINMENU);
}

}  // namespace
}  // namespace zorvi::game
