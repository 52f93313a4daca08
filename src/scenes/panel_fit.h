#pragma once
// How the menu's panels, each drawn for the landscape canvas (1920 x 1080),
// are laid out on the canvas in use. On the landscape canvas nothing
// changes. On a taller one (a tall window, engine/canvas_size.h) a panel
// whose content can use more height (a list, a page of text) keeps its
// width and grows in height; any other panel is scaled up as a whole about
// its centre, as far as the room between the menu's header and its bottom
// row allows. Every panel asks here, so they all follow the same room.

#include "engine/game_object.h"
#include "engine/math.h"

namespace zorvi::game::panel_fit {

// A panel is never made larger than this as a whole: past it the texts
// outgrow the rest of the menu.
inline constexpr float kMostScale = 1.5f;
// Kept free at the canvas's left and right edges, and at its top and bottom
// for the menu's header and its bottom row.
inline constexpr float kSideMargin = 40;
inline constexpr float kBarHeight = 140;

// True while the canvas in use is taller than the landscape one.
bool tall();

// The room a panel may fill: the whole landscape canvas, or on a taller one
// the canvas less its margins.
engine::Vec2 room();

// The factor a panel of `size` is scaled by: 1 on the landscape canvas,
// else as large as the room allows (at most kMostScale, never below 1).
float scale_for(engine::Vec2 size);

// The height of a panel of `size` whose content can use more height: its
// own on the landscape canvas, else the room's height (never less than its
// own).
float height_for(engine::Vec2 size);

// Scales `panel` by scale_for(size) and answers the factor.
float fit(engine::GameObject* panel, engine::Vec2 size);

}  // namespace zorvi::game::panel_fit
