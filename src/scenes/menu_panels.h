#pragma once
// Builders of the main menu's panels, each under `root` (an object at the
// canvas centre), inactive unless said otherwise.

#include "engine/engine.h"
#include "menu/how_to_play.h"
#include "menu/language_panel.h"
#include "menu/menu_behavior.h"
#include "menu/settings.h"

namespace zorvi::game::menu {

// "Notice": not enough coins, with an OK button.
engine::GameObject* build_notice(engine::GameObject* root);
// "TryMoreApps": the popup offered on exit (hidden by its canvas group;
// always active). Sets the menu's TryMoreAppsPopUp and moreGamesRows.
void build_try_more_apps(engine::GameObject* root, MenuBehavior* menu);
// "CustomTablePanel".
CustomeTable* build_custom_table(engine::GameObject* root);
// "SettingsPanel": slides in from the right (active, closed).
Settings* build_settings_panel(engine::GameObject* root);
// "RulesPanel".
HowToPlay* build_rules_panel(engine::GameObject* root);
// "LanguagePanel": over the whole menu while no language is stored.
LanguageSelection* build_language_panel(engine::GameObject* root);

// The window every panel shares: a dimmed canvas, the panel, its keyed
// title and a close button that hides `root`; returns the panel.
engine::GameObject* window(engine::GameObject* root, engine::Vec2 size, const char* title_key);

}  // namespace zorvi::game::menu
