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

// The same for content of `size` laid out in `space` rather than in the
// room (the tiles inside a panel): 1 on the landscape canvas, else as large
// as `space` allows, at most kMostScale, never below 1.
float scale_within(engine::Vec2 size, engine::Vec2 space);

// The height of a panel of `size` whose content can use more height: its
// own on the landscape canvas, else the room's height (never less than its
// own).
float height_for(engine::Vec2 size);

// Scales `panel` by scale_for(size) and answers the factor.
float fit(engine::GameObject* panel, engine::Vec2 size);

// The main menu's four deck buttons (scenes/main_menu.cpp). On the landscape
// canvas they stand in one row that scrolls sideways to a deck's options.
// On a taller one they stand in two lines of two, scaled by scale_for of
// kTallTables (a line as wide as a button beside its options, two lines of
// buttons and the custom table button below them) and never scrolled: a
// deck's options open beside its button, in place of the other button of
// that line, which steps out of the window until they close.
inline constexpr engine::Vec2 kDeckButton{400, 540};
inline constexpr float kDeckOptionsWidth = 560;
inline constexpr float kDeckPanelGap = 20;     // a button to its options
inline constexpr float kTallDeckGap = 120;     // the two buttons of a line
inline constexpr float kTallLineGap = 60;      // the two lines
inline constexpr float kTallCustomGap = 50;    // the lines to the custom table button
inline constexpr engine::Vec2 kCustomButton{480, 96};
inline constexpr engine::Vec2 kTallTables{kDeckButton.x + kDeckPanelGap + kDeckOptionsWidth,
                                          2 * kDeckButton.y + kTallLineGap + kTallCustomGap + kCustomButton.y};

// True while the canvas is tall enough for the two lines (the room as tall
// as kTallTables); a canvas only a little taller than the landscape one
// keeps the landscape row.
bool tables_in_lines();

// The main menu's bottom row: the chest's timer and six buttons, one row
// along the bottom edge on the landscape canvas. Where the canvas has the
// height for it (bars_in_lines) they stand in two lines at the bottom,
// scaled by kTallBarScale: the timer and the three blue buttons above, the
// wheel, the shop and exit below. The header's three buttons at the top
// right (free coins, rules, settings) are scaled by kTallTopScale there, and
// the title stands between them and the profile.
inline constexpr engine::Vec2 kBarButton{250, 100};
inline constexpr engine::Vec2 kChestButton{300, 110};
// In the two lines a button is wider than on the landscape canvas, its
// caption with it, so that a caption that just fits there stays on one line
// at the smaller pixel sizes of a narrow window.
inline constexpr float kTallBarWidth = 280;
inline constexpr float kTallBarScale = 1.35f;
inline constexpr float kTallBarGap = 50;       // two buttons of a line
inline constexpr float kTallBarLineGap = 30;   // the two lines
inline constexpr float kTallBarBottom = 45;    // the lower line to the canvas's bottom edge
inline constexpr float kTallBarTop = kTallBarBottom + kTallBarScale * (kBarButton.y + kChestButton.y) + kTallBarLineGap;
inline constexpr float kTallTopScale = 1.25f;
inline constexpr float kTallTopGap = 24;       // two buttons at the top right
inline constexpr float kTallHeader = 190;      // the header, from the canvas's top edge
inline constexpr float kTallTablesGap = 40;    // the tables to the bottom lines

// True while the canvas has the height for the tables in two lines
// (tables_in_lines), at least kTallTablesLeast times their size, with the
// bottom row in two lines below them. Below that the tables' texts would be
// drawn too small: the menu stands as in bars_beside.
inline constexpr float kTallTablesLeast = 1.25f;
bool bars_in_lines();

// The main menu in a window about as tall as it is wide (about 0.82 to 1.14
// times: the tables in two lines, but not the height for the bottom row in
// two lines below them). Everything is laid out at its landscape size in
// one block and the block scaled as a whole to the canvas: the profile at
// the top left, free coins, rules and settings at the top right; below the
// profile the tables in their two lines with the custom table button under
// them; at the right, under the top buttons, the title and then the bottom
// row's seven plates in one column, each as wide as the chest's timer. So
// nothing is squeezed: in a window of 900 x 1000 to 1200 x 1100 every
// button and caption is drawn at least as large, in window pixels, as in a
// 1280 x 720 window.
inline constexpr float kBesideMargin = 20;     // the block's edges
inline constexpr float kBesideGap = 20;        // the header to the tables, the tables to the column
inline constexpr float kBesideLineGap = 40;    // the tables' two lines
inline constexpr float kBesideCustomGap = 30;  // the lines to the custom table button
inline constexpr engine::Vec2 kProfileHeader{480, 150};
inline constexpr float kTopButtonHeight = 90;
inline constexpr engine::Vec2 kBesideTables{kTallTables.x,
                                            2 * kDeckButton.y + kBesideLineGap + kBesideCustomGap + kCustomButton.y};
inline constexpr float kBesideColumn = kChestButton.x;  // the column's plates, the title's box
inline constexpr float kBesideTitle = 150;              // the title's height in the column
inline constexpr engine::Vec2 kBeside{2 * kBesideMargin + kBesideTables.x + kBesideGap + kBesideColumn,
                                      2 * kBesideMargin + kProfileHeader.y + kBesideGap + kBesideTables.y};
bool bars_beside();

// Where the block of bars_beside stands: its scale and the canvas point of
// its top-left corner. at() turns a point of the block (x from its left
// edge, y down from its top, in landscape units) into a canvas point.
struct Beside {
  float scale = 1;
  float left = 0, top = 0;
  engine::Vec2 at(engine::Vec2 p) const { return {left + p.x * scale, top - p.y * scale}; }
  // The centres, in the block, of the column's title and of its plates
  // (the timer first, then achievements, daily quests, daily reward, the
  // wheel, the shop, exit), and of the tables' block.
  engine::Vec2 title;
  engine::Vec2 plates[7];
  engine::Vec2 tables;
};
Beside beside();

// Where the bottom row's lines stand in a tall window (bars_in_lines), in
// canvas units (origin at the canvas centre): the centre of the upper line
// (the timer and the blue buttons) and of the lower one, and the x of each
// plate of a line, left to right.
struct TallBar {
  float line_y[2]{};
  float upper_x[4]{};  // the timer, achievements, daily quests, daily reward
  float lower_x[3]{};  // the wheel, the shop, exit
};
TallBar tall_bar();

// Where the tables' objects go in a tall window, in the units of the
// scaled "Tables" (origin at the canvas centre): the centre of line 0 (the
// first two decks) and line 1, and of the custom table button; `centre_y`
// and `centre_x` are where "Tables" itself stands on the canvas (0 unless
// the bottom row stands in two lines, which takes height from below the
// tables, or beside them).
struct TallTables {
  float scale = 1;
  float line_y[2]{};
  float custom_y = 0;
  float centre_y = 0;
  float centre_x = 0;  // beside the column in bars_beside, else 0
};
TallTables tall_tables();

// The x of a deck button and its options' centre in a line of the tall
// layout: `column` 0 or 1 of the line; with `open`, the deck whose options
// are open in that line (its column), or -1. A button sent out of the window
// answers `out` true.
struct DeckPlace {
  float button_x = 0;
  float options_x = 0;
  bool out = false;
};
DeckPlace tall_deck_place(int column, int open);

}  // namespace zorvi::game::panel_fit
