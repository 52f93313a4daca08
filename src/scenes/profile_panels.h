#pragma once
// The player's profile in the main menu, built in code: the header at the
// top left (picture in a round frame, name, balance; a click opens the
// profile panel), the profile panel (picture, name and its editor, balance,
// games played and won), the avatar picker, and the list of the pictures
// folder shown when the desktop has no file chooser.
//
//   build_profile_header(menuRoot);          // managers, header and panels
//   show_profile_panel(menuRoot, "avatars"); // for screenshots
//
// The header goes under the menu's "ProfileHeader" object when it has one
// (an anchor at the top-left corner of the header's place: the header, 480
// x 150 canvas units, lies right of and below it), else at the top left of
// the menu itself. A
// "languageSelcetionPanel" under the menu, when there is one, is the panel
// the profile manager shows while no language is stored.

#include <string_view>

#include "engine/game_object.h"
#include "profile/user_profile_manager.h"

namespace zorvi::game {

// Builds the managers (UserProfileManager, UserDP, MediaSelector), the
// header and the panels (inactive) under `menuRoot`; returns the manager.
UserProfileManager* build_profile_header(engine::GameObject* menuRoot);

// The panels, by the names of --panel: "profile" or "avatars". False for
// another name or a menu without them.
bool show_profile_panel(engine::GameObject* menuRoot, std::string_view name);

}  // namespace zorvi::game
