/*
 * Asks before leaving for the main menu: the back key shows the dialog and stops time, and either
 * answer starts time again.
 */
#include "menu/window_manager.h"

#include "menu/scene_controller.h"

namespace zorvi::game {
namespace {

void show(engine::CanvasGroup* g, bool on) {
  if (!g) return;
  g->alpha = on ? 1.0f : 0.0f;
  g->interactable = on;
  g->blocks_raycasts = on;
}

}  // namespace

void WindowManager::update() {
  if (engine().input().back_pressed(engine().time().frame_count)) DoQuit();
}

void WindowManager::DoQuit() {
  engine().set_time_scale(0);
  show(QuitCanvas.get(), true);
}

void WindowManager::DoConfirmQuitNo() {
  engine().set_time_scale(1);
  show(QuitCanvas.get(), false);
}

// Time runs again before the load, or the time scale of 0 would still hold while the scene
// changes.
void WindowManager::DoConfirmQuitYes() {
  engine().set_time_scale(1);
  if (SceneController::instance)
    SceneController::instance->LoadScene(SceneController::MAINMENU);
  else
    engine().scenes().load_scene(SceneController::MAINMENU);
}

}  // namespace zorvi::game
