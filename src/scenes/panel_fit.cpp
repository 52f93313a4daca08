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

float scale_for(engine::Vec2 size) {
  if (!tall() || size.x <= 0 || size.y <= 0) return 1;
  const engine::Vec2 r = room();
  return std::clamp(std::min(r.x / size.x, r.y / size.y), 1.0f, kMostScale);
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

}  // namespace zorvi::game::panel_fit
