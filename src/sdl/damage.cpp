#include "sdl/damage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zorvi::sdl {
namespace {

struct Key {
  const void* object;
  std::uint32_t nth;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<const void*>{}(k.object) ^ (static_cast<std::size_t>(k.nth) * 0x9E3779B97F4A7C15ull);
  }
};

// Anti-aliased edges reach a pixel past the exact outline.
constexpr int kMargin = 2;
// Sparks fly out of their box and fall below it.
constexpr float kSparkReach = 2.6f;
// Past this many raw rectangles, one rectangle around all of them.
constexpr std::size_t kMergeAllAbove = 48;

}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool intersects(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect pixel_box(const DrawItem& item, const CanvasMapping& m) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Vec2& c : item.corners) {
    engine::Vec2 p = m.to_pixels(c);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  if (item.kind == DrawKind::Particles) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::max(x1 - x0, y1 - y0) / 2 * kSparkReach;
    x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  }
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - kMargin);
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - kMargin);
  int ix1 = std::min(m.pixel_width(), static_cast<int>(std::ceil(x1)) + kMargin);
  int iy1 = std::min(m.pixel_height(), static_cast<int>(std::ceil(y1)) + kMargin);
  if (ix1 <= ix0 || iy1 <= iy0) return {};
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::vector<DrawnItem> summarize(const DrawList& list, const CanvasMapping& mapping) {
  std::vector<DrawnItem> out;
  out.reserve(list.items().size());
  for (const DrawItem& it : list.items()) out.push_back({it.object, it.nth, it.signature, pixel_box(it, mapping)});
  return out;
}

std::vector<PixelRect> damage(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                              int max_rects) {
  // An item is looked for first where the one before it was found, then at
  // its own place: frame after frame the lists are mostly the same, in the
  // same order. Only an item found at neither looks in a table of all (made
  // once, when first needed). Items are unique in a list (an object's items
  // come one after another, numbered), so either way finds the same one.
  std::unordered_map<Key, std::size_t, KeyHash> where;
  auto find = [&](std::size_t i, std::size_t guess, const DrawnItem& a) -> std::size_t {
    for (std::size_t j : {guess, i})
      if (j < before.size() && before[j].object == a.object && before[j].nth == a.nth) return j;
    if (where.empty()) {
      where.reserve(before.size());
      for (std::size_t j = 0; j < before.size(); ++j) where.emplace(Key{before[j].object, before[j].nth}, j);
    }
    auto it = where.find(Key{a.object, a.nth});
    return it == where.end() ? before.size() : it->second;
  };

  std::vector<PixelRect> raw;
  auto add = [&](const PixelRect& r) {
    if (r.w > 0 && r.h > 0) raw.push_back(r);
  };
  std::vector<bool> kept(before.size(), false);
  std::size_t latest = 0, guess = 0;
  bool any = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const DrawnItem& a = after[i];
    const std::size_t j = find(i, guess, a);
    if (j == before.size() || kept[j]) {
      add(a.box);
      continue;
    }
    guess = j + 1;
    kept[j] = true;
    const DrawnItem& b = before[j];
    if (b.signature != a.signature || !(b.box == a.box)) {
      add(b.box);
      add(a.box);
    } else if (any && j < latest) {
      add(a.box);  // now drawn over something it was under
    }
    if (!any || j > latest) latest = j;
    any = true;
  }
  for (std::size_t j = 0; j < before.size(); ++j)
    if (!kept[j]) add(before[j].box);
  if (raw.empty()) return raw;

  if (raw.size() > kMergeAllAbove) {
    PixelRect all{};
    for (const PixelRect& r : raw) all = unite(all, r);
    return {all};
  }
  // Merge the pair that grows least while rectangles overlap or are too many.
  while (raw.size() > 1) {
    long long best = -1;
    std::size_t bi = 0, bj = 0;
    for (std::size_t i = 0; i < raw.size(); ++i)
      for (std::size_t j = i + 1; j < raw.size(); ++j) {
        long long growth = area(unite(raw[i], raw[j])) - area(raw[i]) - area(raw[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    bool overlap = intersects(raw[bi], raw[bj]);
    if (!overlap && best > 0 && static_cast<int>(raw.size()) <= max_rects) break;
    raw[bi] = unite(raw[bi], raw[bj]);
    raw.erase(raw.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return raw;
}

}  // namespace zorvi::sdl
