#pragma once
// Pieces the menu's panels share: their colours, labels that follow the
// player's language, and the window a panel stands in.

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace zorvi::game::panel_parts {

inline constexpr engine::Color kGold{1.0f, 0.84f, 0.35f, 1};
inline constexpr engine::Color kSoft{1, 1, 1, 0.85f};
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
// A label showing the text of a text-table key in the player's language.
engine::Label* localized(engine::Label* label, const char* key);
// A label whose text the code writes, drawn in the language's face.
engine::Label* in_language(engine::Label* label);
// The window every panel shares under `root`: a dimmed canvas, the panel,
// its title and a close button that hides `root`; returns the panel.
engine::GameObject* window(engine::GameObject* root, engine::Vec2 size, const char* title_key);

}  // namespace zorvi::game::panel_parts
