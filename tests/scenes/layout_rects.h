#pragma once
// Rectangles of the objects of a scene, as hit testing places them, for the
// tests that check a layout: nothing overlaps, every text inside its plate.
#include <ostream>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"

namespace zorvi::game::testing {

// An object's rectangle on the canvas (y up).
struct Rect {
  float x0, y0, x1, y1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool inside(const Rect& o, float slack = 0.5f) const {
    return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
  }
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
}

inline Rect rect_of(const engine::GameObject* o) {
  const engine::Vec3 c = o->transform().position();
  const engine::Vec3 s = o->transform().lossy_scale();
  const engine::Vec2 half{o->transform().size().x * s.x / 2, o->transform().size().y * s.y / 2};
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// Every shown label under `o`.
inline void labels_under(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  for (const auto& c : o->children()) {
    if (!c->active_self()) continue;
    if (auto* l = c->get_component<engine::Label>(); l && l->visible && !l->text.empty()) out.push_back(c.get());
    labels_under(c.get(), out);
  }
}

}  // namespace zorvi::game::testing
