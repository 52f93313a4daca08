#pragma once
// Scene "MainMenu" as built by build_MainMenu (scenes/scene_flow.h):
//
//   top:     ProfileHeader (an empty anchor at the top left: the profile
//            header, name, picture and balance, is built there by
//            build_profile_header(menuRoot) once it exists), the balance,
//            the title, free coins (only online), rules, settings
//   middle:  the four deck buttons in the scrolled "menuContent", each
//            followed by its options panel when open, and the custom table
//   bottom:  the magic chest, achievements, daily quests, daily reward,
//            wheel, shop, exit
//   panels:  Notice, CustomTablePanel, SettingsPanel, RulesPanel,
//            TryMoreApps, the reward panels, LanguagePanel (over all)

#include <functional>
#include <string_view>

#include "engine/engine.h"

namespace zorvi::game {

// The panels a screenshot can open, as --panel names them.
inline constexpr std::string_view kMenuPanelNames[] = {"menu", "language", "settings", "rules", "custom-table"};
bool is_menu_panel(std::string_view name);

// Opens the named panel of a built main menu ("menu": none); false for a
// name that is not one of kMenuPanelNames.
bool open_menu_panel(engine::GameObject* menuRoot, std::string_view name);

// The day of the daily calendar (1..7) the reward button claims: the day
// after the last one paid when that was paid yesterday, else day 1.
int due_daily_day();

}  // namespace zorvi::game
