/*
 * Keeps one controller alive across scenes and runs scene loads behind a loading screen.
 * LoadSceneWithName requests the scene and waits on isLoading, which OnSceneLoded clears once the
 * scene_loaded event arrives. The same handler puts the chosen pictures on the new scene's tagged
 * objects, and theme events repeat that when the player picks another.
 */
#include "menu/scene_controller.h"

#include "shop/theme_manager.h"

#include <stdexcept>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "menu/game_links.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

// The picture at `index` of `pictures`, or an error naming what is wrong.
const std::string& picture_at(const std::vector<std::string>& pictures, int index, const char* what) {
  // An empty list rejects every index, 0 included.
  if (index < 0 || static_cast<std::size_t>(index) >= pictures.size())
    throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " outside 0.." +
                            std::to_string(static_cast<int>(pictures.size()) - 1));
  return pictures[index];
}

void set_picture(engine::GameObject* obj, const std::string& picture) {
  auto* img = obj->get_component<engine::Image>();
  if (!img) throw std::runtime_error("object '" + obj->name() + "' has no image");
  img->picture = picture;
}

}  // namespace

void SceneController::awake() {
  // A controller that fails to claim the instance changes no app settings, and on_enable leaves it
  // unsubscribed.
  if (!claim_instance()) return;
  game_object()->set_dont_destroy_on_load(true);
  // Run-time settings of the app.
  engine::Application::set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  engine::Application::set_target_frame_rate(24);
  engine::Application::set_multi_touch(false);
  engine::Log::set_enabled(false);
}

void SceneController::start() {
  // The loading screen is given after the component is added.
  if (!isLoading && running_loads_ == 0) show_loading(false);
}

void SceneController::on_enable() {
  // The flag pairs each subscription with one removal, however often the component is switched on
  // and off.
  if (instance != this || subscribed_) return;
  loaded_token_ = engine().scenes().scene_loaded.subscribe([this](const std::string& s) { OnSceneLoded(s); });
  background_token_ = ThemeManager::OnBackgroundChosen.subscribe([this] { ChangeBackground(); });
  table_token_ = ThemeManager::OnTableChosen.subscribe([this] { ChangeTable(); });
  subscribed_ = true;
}

void SceneController::on_disable() {
  if (!subscribed_) return;
  engine().scenes().scene_loaded.unsubscribe(loaded_token_);
  ThemeManager::OnBackgroundChosen.unsubscribe(background_token_);
  ThemeManager::OnTableChosen.unsubscribe(table_token_);
  subscribed_ = false;
}

void SceneController::show_loading(bool on) {
  engine::GameObject* screen = loadingScreen.get();
  if (!screen) return;
  screen->set_active(on);
}

void SceneController::LoadScene(std::string name) {
  start_sequence(LoadSceneWithName(std::move(name)).named("LoadSceneWithName"));
}

engine::Sequence SceneController::LoadSceneWithName(std::string levelName) {
  // Covers the wait before the load, while isLoading is still false; start reads both so that it
  // does not hide the screen too early.
  ++running_loads_;
  show_loading(true);
  co_await engine::wait_seconds(kBeforeLoad);
  engine().scenes().load_scene(levelName);
  // Set after the request, so this relies on scene_loaded arriving later and not from inside
  // load_scene.
  isLoading = true;
  while (isLoading) co_await engine::wait_seconds(0);
  if (levelName == GAME) co_await engine::wait_seconds(kAfterGameLoad);
  show_loading(false);
  --running_loads_;
}

void SceneController::OnSceneLoded(const std::string& scene) {
  // Pictures are set before isLoading is cleared, so the loading screen still covers the change.
  ChangeBackground();
  ChangeTable();
  isLoading = false;
  if (scene == MAINMENU) {
    links::HideBanner();
    links::DestroyBanner();
  }
}

void SceneController::ChangeBackground() {
  // Errors stop here: one escaping into OnSceneLoded would skip clearing isLoading and leave
  // LoadSceneWithName waiting.
  try {
    const std::string& picture = picture_at(BackgroundSprite, UserPrefs::Background(), "background");
    for (engine::GameObject* obj : engine().find_objects_with_tag(BackTag)) set_picture(obj, picture);
  } catch (const std::exception& e) {
    engine::Log::error("Exception :", e.what());
  }
}

void SceneController::ChangeTable() {
  try {
    engine::GameObject* table = engine().find_with_tag(TableTag);
    // A scene without a table is normal, so this returns before the stored index is checked.
    if (!table) return;
    set_picture(table, picture_at(TableSprite, UserPrefs::Tabel(), "table"));
  } catch (const std::exception& e) {
    engine::Log::error("Exception :", e.what());
  }
}

void SceneController::fontsChanged() {
  show_loading(true);
  game_object()->send_message("setFonts");
  show_loading(false);
}

}  // namespace zorvi::game
