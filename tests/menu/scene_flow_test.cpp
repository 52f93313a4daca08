// The scene change under its loading screen, the background of each scene,
// and the run-time settings the controller sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/headless_driver.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "menu/scene_controller.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

// Drives one SceneController on a headless engine and checks what it leaves on the screen, in the
// log and in the application settings. The constructor registers two small scenes, each with one
// tagged background image, and fills in the controller's loading screen and sprite lists before
// the first frame. Tests then call the controller directly and, for a scene change, step the
// driver until it is done. The stored background is 1, so bg/1, the second sprite, is the picture
// to expect.
class SceneFlow : public ::testing::Test {
 protected:
  SceneFlow() {
    for (const char* name : {SceneController::MAINMENU, SceneController::GAME})
      engine.scenes().register_scene(name, [name](engine::Engine& e) {
        GameObject* bg = e.create(std::string(name) + "-background");
        bg->set_tag(SceneController::BackTag);
        bg->add_component<engine::Image>();
      });
    GameObject* root = engine.create("SceneController");
    controller = root->add_component<SceneController>();
    loading = engine.create("loading", root);
    controller->loadingScreen = loading;
    controller->BackgroundSprite = {"bg/0", "bg/1"};
    controller->TableSprite = {"table/0", "table/1"};
    UserPrefs::set_Background(1);
    driver.frame();
  }
  // The controller switches logging off when it is created. The switch is static, so it would stay
  // off for the tests that follow.
  ~SceneFlow() override { engine::Log::set_enabled(true); }

  // Frames until the loading screen goes away; the seconds it was up.
  double seconds_shown() {
    double from = engine.time().time;
    // If the screen stays up, the wait gives up at 10 and the time returned fails the caller's
    // comparison.
    driver.run_until([&] { return !loading->active_self(); }, 10);
    return engine.time().time - from;
  }

  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  SceneController* controller = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(SceneFlow, CreationSetsTheRunTimeSettingsAndHidesTheLoadingScreen) {
  EXPECT_FALSE(loading->active_self());
  EXPECT_EQ(engine::Application::target_frame_rate(), 24);
  EXPECT_EQ(engine::Application::sleep_timeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_FALSE(engine::Application::multi_touch());
  EXPECT_FALSE(engine::Log::enabled());
  EXPECT_EQ(SceneController::instance, controller);
}

// The copy goes away inside add_component, before a frame runs, and instance still points to the
// first controller.
TEST_F(SceneFlow, LaterCopyDestroysItself) {
  GameObject* copy = engine.create("copy");
  copy->add_component<SceneController>();
  EXPECT_TRUE(copy->is_destroyed());
  EXPECT_EQ(SceneController::instance, controller);
}

TEST_F(SceneFlow, LoadingScreenCoversTheChange) {
  struct Case {
    const char* scene;
    double shown;  // seconds from the request until it goes
  };
  // 1.5 s, then the load at the end of a frame, then the first frame after
  // it; the table waits half a second more.
  for (Case c : {Case{SceneController::MAINMENU, 1.5}, Case{SceneController::GAME, 2.0}}) {
    SCOPED_TRACE(c.scene);
    controller->LoadScene(c.scene);
    EXPECT_TRUE(loading->active_self());
    // The flag is still false right after the request, although the screen is already up, so it
    // does not tell that a change is pending.
    EXPECT_TRUE(controller->isLoading == false);
    double shown = seconds_shown();
    EXPECT_NEAR(shown, c.shown, 2.5 * driver.step());
    EXPECT_EQ(engine.scenes().active_scene_name(), c.scene);
    EXPECT_FALSE(controller->isLoading);
    EXPECT_EQ(engine.find(c.scene + std::string("-background"))->get_component<engine::Image>()->picture, "bg/1");
  }
}

TEST_F(SceneFlow, ControllerSurvivesTheChange) {
  controller->LoadScene(SceneController::GAME);
  // Stops as soon as the table scene is active, within the extra half second in which the screen
  // still covers it.
  driver.run_until([&] { return engine.scenes().active_scene_name() == SceneController::GAME; }, 5);
  ASSERT_FALSE(controller->is_destroyed());
  EXPECT_TRUE(loading->active_self());
  EXPECT_EQ(SceneController::instance, controller);
}

TEST_F(SceneFlow, BackgroundFailureStopsThereAndIsLogged) {
  std::vector<std::string> lines;
  engine::Log::set_enabled(true);
  // The sink writes to the local lines, so it has to be removed before the test returns.
  engine::Log::set_sink([&](engine::LogLevel, std::string_view s) { lines.emplace_back(s); });
  std::vector<GameObject*> tagged;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = engine.create("bg" + std::to_string(i));
    o->set_tag(SceneController::BackTag);
    // The second object has no Image: the first gets its picture, the second raises the failure,
    // and one line is logged for the whole call.
    if (i != 1) o->add_component<engine::Image>();
    tagged.push_back(o);
  }
  controller->ChangeBackground();
  EXPECT_EQ(tagged[0]->get_component<engine::Image>()->picture, "bg/1");
  EXPECT_EQ(tagged[2]->get_component<engine::Image>()->picture, "");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Exception :", 0), 0u) << lines[0];

  lines.clear();
  // There are two sprites, so index 7 fails at the first object, which keeps the bg/1 it had.
  UserPrefs::set_Background(7);  // no such background
  controller->ChangeBackground();
  EXPECT_EQ(tagged[0]->get_component<engine::Image>()->picture, "bg/1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Exception :", 0), 0u);
  engine::Log::set_sink({});
  UserPrefs::set_Background(1);
}

// The stored choice is an index into TableSprite, so 1 gives table/1.
TEST_F(SceneFlow, TableTopFollowsTheChoice) {
  GameObject* table = engine.create("table");
  table->set_tag(SceneController::TableTag);
  table->add_component<engine::Image>();
  UserPrefs::set_Tabel(1);
  controller->ChangeTable();
  EXPECT_EQ(table->get_component<engine::Image>()->picture, "table/1");
  UserPrefs::set_Tabel(0);
}

// No frame is driven here: covering, sending setFonts down the tree and uncovering all happen
// inside the one call.
TEST_F(SceneFlow, FontsChangedReachesTheControllerTreeAndEndsUncovered) {
  int heard = 0;
  GameObject* child = engine.create("child", controller->game_object());
  auto* receiver = child->add_component<engine::Behaviour>();
  receiver->on_message("setFonts", [&] {
    ++heard;
    EXPECT_TRUE(loading->active_self()) << "covered while the fonts change";
  });
  controller->fontsChanged();
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(loading->active_self());
}

}  // namespace
}  // namespace zorvi::game
