#pragma once
// The objects that frame the scenes: the persistent scene controller with
// its loading screen, and the main menu (scenes/menu_scene.h).

#include "engine/engine.h"
#include "menu/scene_controller.h"

namespace zorvi::game {

// The root object that lives through scene changes.
SceneController* build_scene_controller(engine::Engine& engine);

// Scene "MainMenu".
void build_MainMenu(engine::Engine& engine);

// The table the command line starts: two decks with jokers, trump by the
// first seat that cannot follow suit, a boot of kDefaultBoot coins.
inline constexpr int kDefaultBoot = 100;
void set_default_table();

}  // namespace zorvi::game
