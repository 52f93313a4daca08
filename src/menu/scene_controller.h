#pragma once
// The one object that lives through scene changes: it covers every change
// with the loading screen (give its root a Canvas sorted above the scenes), applies the chosen background (and table top) to
// each scene, and passes a language change on to the objects that outlive
// scenes. On creation it sets the run-time settings of the app.
//
//   SceneController::instance->LoadScene(SceneController::GAME);

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/sequence.h"
#include "engine/singleton.h"

namespace zorvi::game {

class SceneController : public engine::MakeSingleton<SceneController> {
 public:
  static constexpr const char* BackTag = "Background";
  static constexpr const char* TableTag = "Table";
  static constexpr const char* GAME = "Game";
  static constexpr const char* MAINMENU = "MainMenu";

  // Seconds the loading screen shows before the load, and after it for Game.
  static constexpr double kBeforeLoad = 1.5;
  static constexpr double kAfterGameLoad = 0.5;

  // Filled by the scene that creates the controller.
  engine::ObjectRef<engine::GameObject> loadingScreen;
  std::vector<std::string> BackgroundSprite;  // picture ids, in catalogue order
  std::vector<std::string> TableSprite;
  bool isLoading = false;

  void LoadScene(std::string name);
  engine::Sequence LoadSceneWithName(std::string levelName);
  void OnSceneLoded(const std::string& scene);
  void ChangeBackground();
  void ChangeTable();
  void fontsChanged();

 protected:
  void awake() override;
  void start() override;
  void on_enable() override;
  void on_disable() override;

 private:
  void show_loading(bool on);
  engine::Event<const std::string&>::Token loaded_token_{};
  engine::Event<>::Token background_token_{}, table_token_{};
  bool subscribed_ = false;
  int running_loads_ = 0;
};

}  // namespace zorvi::game
