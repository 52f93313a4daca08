/*
 * Stores the chosen language first, then notifies the text manager and the scene controller, and
 * asks for the menu reload last, so the later steps run with the new choice in place.
 */
#include "menu/language_panel.h"

#include "menu/scene_controller.h"
#include "menu/settings.h"
#include "profile/user_prefs.h"
#include "text/localization_manager.h"

namespace zorvi::game {

void choose_language(int i) {
  UserPrefs::set_Language(language_for_button(i));
  if (LocalizationManager::instance) LocalizationManager::instance->OnFontsChanged();
  if (SceneController* sc = SceneController::instance) {
    sc->fontsChanged();
    sc->LoadScene(SceneController::MAINMENU);
  }
}

bool LanguageSelection::needed() { return !current_language().has_value(); }

// Decided before the first frame is drawn.
void LanguageSelection::start() {
  if (engine::GameObject* p = languageSelcetionPanel.get()) p->set_active(needed());
}

void LanguageSelection::OnLanguageButton(int i) {
  // The reload waits before it replaces the scene, so the panel is hidden by hand.
  if (engine::GameObject* p = languageSelcetionPanel.get()) p->set_active(false);
  choose_language(i);
}

}  // namespace zorvi::game
