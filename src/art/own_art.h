#pragma once
// Our own pictures, written as SVG text by code so that each is drawn at
// the size it is shown: jokers, backgrounds, table tops, avatars, the trump
// badges and the pieces of the table and the menus.

#include <string>
#include <vector>

#include "art/card_counts.h"

namespace zorvi::art {

struct JokerStyle;

std::string joker_svg(const JokerStyle& style, int width, int height);

inline constexpr int kPlayerAvatarCount = 4;   // avatars 0..3, offered to the player
inline constexpr int kBotAvatarCount = 24;     // avatars 4..27, given to the bots
inline constexpr int kAvatarCount = kPlayerAvatarCount + kBotAvatarCount;

// `draft`: without the costly parts (wallpaper, blurs, grain), for a quick
// stand-in while the whole picture is drawn.
std::string background_svg(int index, int width, int height, bool draft = false);
std::string table_svg(int index, int width, int height, bool draft = false);
std::string avatar_svg(int index);
// Trump badge of a suit: 1 club, 2 diamond, 3 heart, 4 spade.
std::string badge_svg(int suit);

// Names of the menu and table pieces ("button_green", "chips", ...).
const std::vector<std::string>& ui_names();
// Throws ArtError for an unknown name.
std::string ui_svg(const std::string& name, int width, int height);

}  // namespace zorvi::art
