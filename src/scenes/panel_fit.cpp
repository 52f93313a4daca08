/*
 * Computes positions and scales for the menu from the canvas size at the moment of the call,
 * keeping no state, so results go stale when the canvas changes. tables_in_lines, bars_in_lines
 * and bars_beside pick the arrangement, and the last two are never true together. tall_tables
 * follows that choice itself; tall_bar, beside and tall_deck_place return coordinates without
 * checking it, so the matching test belongs before them.
 */
#include "scenes/panel_fit.h"

#include <algorithm>

#include "engine/canvas_size.h"

namespace zorvi::game::panel_fit {

bool tall() { return engine::canvas_size().y > engine::kBaseCanvasHeight; }

engine::Vec2 room() {
  const engine::Vec2 canvas = engine::canvas_size();
  if (!tall()) return canvas;
  return {canvas.x - 2 * kSideMargin, canvas.y - 2 * kBarHeight};
}

float scale_for(engine::Vec2 size) { return scale_within(size, room()); }

float scale_within(engine::Vec2 size, engine::Vec2 space) {
  // The size test also keeps the divisions below from dividing by zero.
  if (!tall() || size.x <= 0 || size.y <= 0) return 1;
  // The tighter axis decides: a 1240 x 760 panel in 1840 x 1320 gets min(1.48, 1.74) = 1.48. A
  // panel larger than the space stays at 1 and overhangs it.
  return std::clamp(std::min(space.x / size.x, space.y / size.y), 1.0f, kMostScale);
}

float height_for(engine::Vec2 size) {
  if (!tall()) return size.y;
  return std::max(size.y, room().y);
}

float fit(engine::GameObject* panel, engine::Vec2 size) {
  const float s = scale_for(size);
  if (panel && s != 1) panel->transform().set_local_scale({s, s, 1});
  return s;
}

// kTallTables is 1286 high and room() takes 140 off both ends, so a canvas height of 1566 is
// needed.
bool tables_in_lines() { return tall() && room().y >= kTallTables.y; }

namespace {

// The height between the header and the bottom row's two lines, and its
// centre on the canvas.
struct Between {
  float height = 0;
  float centre = 0;
};
Between between_bars() {
  const float half = engine::canvas_size().y / 2;
  // kTallBarTop comes to 358.5, so the height is the canvas's less 588.5, and the centre lies
  // 104.25 above the canvas centre at any height.
  const float top = half - kTallHeader, bottom = -half + kTallBarTop + kTallTablesGap;
  return {top - bottom, (top + bottom) / 2};
}

// The centres of plates of `widths` side by side, `gap` apart, the line
// centred on x = 0.
template <std::size_t N>
void centred(const float (&widths)[N], float (&x)[N]) {
  float total = kTallBarGap * static_cast<float>(N - 1);
  for (float w : widths) total += w;
  float at = -total / 2;
  for (std::size_t i = 0; i < N; ++i) {
    x[i] = at + widths[i] / 2;
    at += widths[i] + kTallBarGap;
  }
}

}  // namespace

// 1286 x 1.25 = 1607.5 between the bars, which takes a canvas 2196 high.
bool bars_in_lines() { return tables_in_lines() && between_bars().height >= kTallTables.y * kTallTablesLeast; }

TallBar tall_bar() {
  TallBar b;
  const float s = kTallBarScale;
  const float bottom = -engine::canvas_size().y / 2 + kTallBarBottom;
  b.line_y[1] = bottom + s * kBarButton.y / 2;
  b.line_y[0] = bottom + s * kBarButton.y + kTallBarLineGap + s * kChestButton.y / 2;
  const float w = s * kTallBarWidth;
  const float upper[4] = {s * kChestButton.x, w, w, w};
  const float lower[3] = {w, w, w};
  centred(upper, b.upper_x);
  centred(lower, b.lower_x);
  return b;
}

bool bars_beside() { return tables_in_lines() && !bars_in_lines(); }

Beside beside() {
  Beside b;
  const engine::Vec2 canvas = engine::canvas_size();
  // The smaller ratio keeps the whole 1340 x 1456 block on the canvas; left and top then centre
  // it.
  b.scale = std::min(canvas.x / kBeside.x, canvas.y / kBeside.y);
  b.left = -kBeside.x * b.scale / 2;
  b.top = kBeside.y * b.scale / 2;
  const float below_header = kBesideMargin + kProfileHeader.y + kBesideGap;
  b.tables = {kBesideMargin + kBesideTables.x / 2, below_header + kBesideTables.y / 2};
  // The column: the title under the top buttons, the plates spread evenly
  // below it down to the tables' bottom edge.
  const float x = kBeside.x - kBesideMargin - kBesideColumn / 2;
  const float top = kBesideMargin + kTopButtonHeight + kBesideGap;
  b.title = {x, top + kBesideTitle / 2};
  const float bottom = kBeside.y - kBesideMargin;
  const float heights[7] = {kChestButton.y, kBarButton.y, kBarButton.y, kBarButton.y,
                            kBarButton.y,   kBarButton.y, kBarButton.y};
  float used = 0;
  for (float h : heights) used += h;
  // One gap goes above each plate and none below the last, whose lower edge meets `bottom`: (1436
  // - 280 - 710) / 7, about 63.7.
  const float gap = (bottom - (top + kBesideTitle) - used) / 7;
  float at = top + kBesideTitle;
  for (int i = 0; i < 7; ++i) {
    at += gap;
    b.plates[i] = {x, at + heights[i] / 2};
    at += heights[i];
  }
  return b;
}

TallTables tall_tables() {
  TallTables t;
  if (bars_beside()) {
    const Beside b = beside();
    t.scale = b.scale;
    const engine::Vec2 c = b.at(b.tables);
    t.centre_x = c.x;
    t.centre_y = c.y;
    const float top = kBesideTables.y / 2;
    t.line_y[0] = top - kDeckButton.y / 2;
    t.line_y[1] = t.line_y[0] - kDeckButton.y - kBesideLineGap;
    t.custom_y = -top + kCustomButton.y / 2;
    return t;
  }
  if (bars_in_lines()) {
    const Between space = between_bars();
    t.scale = scale_within(kTallTables, {room().x, space.height});
    t.centre_y = space.centre;
  } else {
    // Reached only when tables_in_lines is false, where the scale comes out as 1.
    t.scale = scale_for(kTallTables);
  }
  // The block of both lines and the custom button, centred on the canvas.
  const float top = kTallTables.y / 2;
  t.line_y[0] = top - kDeckButton.y / 2;
  t.line_y[1] = t.line_y[0] - kDeckButton.y - kTallLineGap;
  t.custom_y = -top + kCustomButton.y / 2;
  return t;
}

DeckPlace tall_deck_place(int column, int open) {
  DeckPlace p;
  const float side = column == 0 ? -1.0f : 1.0f;
  if (open < 0) {
    p.button_x = side * (kDeckButton.x + kTallDeckGap) / 2;
    return p;
  }
  const float left = -kTallTables.x / 2;
  if (open == column) {
    // The open deck's button goes to the left end whichever column it is in: x = -290, with its
    // options at 210.
    p.button_x = left + kDeckButton.x / 2;
    p.options_x = left + kDeckButton.x + kDeckPanelGap + kDeckOptionsWidth / 2;
    return p;
  }
  // Past the window's edge on its own side, however wide the canvas.
  p.out = true;
  // Dividing by the scale turns half the canvas into units of "Tables". The extra 400 clears the
  // edge even in bars_beside, where "Tables" stands 160 of its units left of centre.
  p.button_x = side * (engine::canvas_size().x / 2 / tall_tables().scale + kDeckButton.x);
  return p;
}

}  // namespace zorvi::game::panel_fit
