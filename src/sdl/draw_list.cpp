/*
 * Flattens the engine's object tree into a list of items in drawing order. build() walks each root
 * depth first through visit(), which hands the faded alpha and the World placement down to the
 * children and lets the add_ methods append what is visible. A second pass then numbers and hashes
 * the items, so that frames can be compared without looking at the objects again. Items point to
 * live objects and labels, so they must not be used once those are gone.
 */
#include "sdl/draw_list.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeinfo>

namespace zorvi::sdl {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// FNV-1a over the fields that change what is seen.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // A float as one word: the same changes show, in a quarter of the steps.
  void f(float v) {
    std::uint32_t w;
    std::memcpy(&w, &v, sizeof w);
    h = (h ^ w) * 1099511628211ull;
  }
  // The closing zero byte keeps neighbouring strings apart: "ab", "c" and "a", "bc" hash
  // differently.
  void s(const std::string& v) {
    bytes(v.data(), v.size());
    bytes("\0", 1);
  }
};

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace

std::array<Vec2, 4> world_corners(const engine::Transform& t, float x, float y, float w, float h) {
  auto at = [&](float lx, float ly) {
    engine::Vec3 p = t.transform_point({lx, ly, 0});
    return Vec2{p.x, p.y};
  };
  return {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)};
}

// The parent's scale applies to the child's offset before its rotation does. With a parent at
// (100, 0), scale 2 and no rotation, a child at (10, 5) lands at (120, 10). Normalizing keeps
// rounding errors from growing down a deep tree.
DrawList::World DrawList::World::child(const engine::Transform& local) const {
  World w;
  w.position = position + rotation * scale.scaled(local.local_position());
  w.rotation = (rotation * local.local_rotation()).normalized();
  w.scale = scale.scaled(local.local_scale());
  return w;
}

Vec2 DrawList::World::point(float x, float y) const {
  engine::Vec3 p = position + rotation * scale.scaled({x, y, 0});
  return {p.x, p.y};
}

namespace {
// The pivot is a fraction of the size, and fill shortens the rectangle from its right edge. A 200
// x 100 rectangle with pivot (0.5, 0.5) and fill 0.25 runs from x = -100 to -50, and from y = -50
// to 50.
std::array<Vec2, 4> rect_corners(const DrawList::World& w, const engine::Transform& t, Vec2 size, float fill = 1) {
  float x = -t.pivot().x * size.x, y = -t.pivot().y * size.y, wd = size.x * fill, h = size.y;
  return {w.point(x, y), w.point(x + wd, y), w.point(x + wd, y + h), w.point(x, y + h)};
}
}  // namespace

// Reuses a slot left by the last build where there is one. The picture string is taken out around
// the reset so that its buffer survives and needs no new allocation. The reference holds only
// until the next call, as growing the vector may move the items.
DrawItem& DrawList::next_item() {
  if (count_ == items_.size()) {
    ++count_;
    return items_.emplace_back();
  }
  DrawItem& it = items_[count_++];
  std::string picture = std::move(it.picture);
  it = DrawItem{};
  picture.clear();
  it.picture = std::move(picture);
  return it;
}

void DrawList::build(const engine::Engine& engine, double now) {
  // Only the count is reset; the old items stay as slots for next_item(), and those left over are
  // erased after the walk.
  count_ = 0;
  animating_ = false;
  now_ = now;
  for (auto& e : effects_) e.seen = false;
  for (engine::GameObject* root : engine::roots_in_draw_order(engine)) visit(root, 1, World{}, true);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(count_), items_.end());
  // An effect not drawn in this build loses its clock, so it starts again at age 0 if it comes
  // back.
  std::erase_if(effects_, [](const EffectClock& e) { return !e.seen; });

  Hasher all;
  std::uint32_t nth = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    DrawItem& it = items_[i];
    // Counts within a run of items of one object, which works because visit() adds an object's own
    // items before its children's. Objects A, A, B get 0, 1, 0.
    nth = i > 0 && items_[i - 1].object == it.object ? nth + 1 : 0;
    it.nth = nth;
    Hasher hash;
    hash.bytes(&it.kind, sizeof it.kind);
    for (const Vec2& c : it.corners) {
      hash.f(c.x);
      hash.f(c.y);
    }
    hash.f(it.color.r);
    hash.f(it.color.g);
    hash.f(it.color.b);
    hash.f(it.color.a);
    hash.s(it.picture);
    if (it.label) {
      hash.s(it.label->text);
      hash.s(it.label->font);
      hash.f(it.label->font_size);
      hash.bytes(&it.label->align, sizeof it.label->align);
      hash.bytes(&it.label->rich_text, sizeof it.label->rich_text);
    }
    // Age makes a playing effect's signature change as time passes, even when nothing else about
    // it does.
    hash.f(it.age);
    it.signature = hash.h;
    // Hashed in list order, so a mere swap of two different items changes the fingerprint too.
    all.bytes(&it.signature, sizeof it.signature);
  }
  fingerprint_ = all.h;
}

// Components by exact type (the common case), anything derived from an
// image or a label by the cast; the answer is kept per dynamic type, as
// comparing types and casting for every component of every frame costs more
// than the rest of the walk.
DrawList::Kind DrawList::kind_of(const engine::Component& c) {
  const std::type_info* type = &typeid(c);
  // A small table indexed by the type's address sits in front of the map. Two types sharing a slot
  // only push each other out, since the stored type is checked before its kind is used.
  RecentKind& recent = recent_kinds_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent_kinds_.size()];
  if (recent.type == type) return recent.kind;
  if (auto it = kinds_.find(type); it != kinds_.end()) {
    recent = {type, it->second};
    return it->second;
  }
  // Types derived from CanvasGroup or ParticleEffect stay Other and draw nothing; only images and
  // labels are also matched by cast.
  Kind k = Kind::Other;
  if (*type == typeid(engine::CanvasGroup))
    k = Kind::Group;
  else if (*type == typeid(engine::Image))
    k = Kind::Image;
  else if (*type == typeid(engine::Label))
    k = Kind::Label;
  else if (*type == typeid(engine::ParticleEffect))
    k = Kind::Particles;
  else if (dynamic_cast<const engine::Image*>(&c))
    k = Kind::DerivedImage;
  else if (dynamic_cast<const engine::Label*>(&c))
    k = Kind::DerivedLabel;
  kinds_.emplace(type, k);
  recent = {type, k};
  return k;
}

void DrawList::visit(const GameObject* obj, float alpha, const World& parent, bool root) {
  if (obj->is_destroyed() || !obj->active_self()) return;
  const World w = root ? World{}.child(obj->transform()) : parent.child(obj->transform());
  const engine::CanvasGroup* group = nullptr;
  // The group is looked for before anything is added, because it also fades components that come
  // ahead of it in the list. With several groups the last one counts.
  for (auto& c : obj->components())
    if (kind_of(*c) == Kind::Group) group = static_cast<const engine::CanvasGroup*>(c.get());
  // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
  if (group && !group->is_destroyed()) alpha *= group->alpha;
  if (alpha <= 0) return;  // a fully faded group hides its whole subtree
  for (auto& c : obj->components()) {
    if (c->is_destroyed()) continue;
    switch (kind_of(*c)) {
      case Kind::Image: add_image(obj, static_cast<const engine::Image&>(*c), alpha, w); break;
      case Kind::Label: add_label(obj, static_cast<const engine::Label&>(*c), alpha, w); break;
      case Kind::Particles: add_particles(obj, static_cast<const engine::ParticleEffect&>(*c), alpha, w); break;
      case Kind::DerivedImage: add_image(obj, dynamic_cast<const engine::Image&>(*c), alpha, w); break;
      case Kind::DerivedLabel: add_label(obj, dynamic_cast<const engine::Label&>(*c), alpha, w); break;
      case Kind::Group:
      case Kind::Other: break;
    }
  }
  // Children come after the object's own items and so are drawn over them.
  for (auto& child : obj->children()) visit(child.get(), alpha, w, false);
}

void DrawList::add_image(const GameObject* obj, const engine::Image& img, float alpha, const World& w) {
  const engine::Transform& t = obj->transform();
  Vec2 size = t.size();
  if (!img.visible || img.picture.empty() || size.x <= 0 || size.y <= 0) return;
  Color color = faded(img.tint, alpha);
  if (color.a <= 0) return;
  float fill = std::clamp(img.fill_amount, 0.0f, 1.0f);
  if (fill <= 0) return;
  DrawItem& it = next_item();
  it.kind = DrawKind::Picture;
  it.corners = rect_corners(w, t, size, fill);
  engine::Vec3 s = w.scale;
  // The full size, whatever the fill; only the corners shrink with it. A negative scale likewise
  // mirrors the corners but leaves the size positive.
  it.size = {size.x * std::abs(s.x), size.y * std::abs(s.y)};
  it.color = color;
  it.picture.assign(img.picture);
  it.object = obj;
}

void DrawList::add_label(const GameObject* obj, const engine::Label& label, float alpha, const World& w) {
  const engine::Transform& t = obj->transform();
  Vec2 size = t.size();
  // Unlike an image, a label with an empty box still gets an item.
  if (!label.visible || label.text.empty() || label.font_size <= 0) return;
  Color color = faded(label.color, alpha);
  if (color.a <= 0) return;
  DrawItem& it = next_item();
  it.kind = DrawKind::Text;
  it.corners = rect_corners(w, t, size);
  engine::Vec3 s = w.scale;
  it.size = {size.x * std::abs(s.x), size.y * std::abs(s.y)};
  it.font_scale = std::abs(s.y);
  it.color = color;
  it.label = &label;
  it.object = obj;
}

void DrawList::add_particles(const GameObject* obj, const engine::ParticleEffect& fx, float alpha, const World& w) {
  if (!fx.is_playing()) return;
  auto clock = std::find_if(effects_.begin(), effects_.end(),
                            [&](const EffectClock& e) { return e.effect == &fx; });
  // A new play count means the effect was started again, so its clock restarts at this frame's
  // time.
  if (clock == effects_.end() || clock->plays != fx.play_count()) {
    if (clock == effects_.end()) clock = effects_.insert(effects_.end(), {&fx, 0, 0, false});
    clock->plays = fx.play_count();
    clock->started = now_;
  }
  clock->seen = true;
  const engine::Transform& t = obj->transform();
  Vec2 size = t.size();
  // An effect without a usable size gets a 400 x 400 box. The box is centred on the object,
  // whatever its pivot.
  if (size.x <= 0 || size.y <= 0) size = {400, 400};
  DrawItem& it = next_item();
  it.kind = DrawKind::Particles;
  it.corners = {w.point(-size.x / 2, -size.y / 2), w.point(size.x / 2, -size.y / 2), w.point(size.x / 2, size.y / 2),
                w.point(-size.x / 2, size.y / 2)};
  it.size = size;
  it.color = faded(Color::white(), alpha);
  // Started at 10.0 and built at 10.25, the effect has age 0.25.
  it.age = static_cast<float>(now_ - clock->started);
  // The seed stays the same through one play, keeping its randomness steady from frame to frame,
  // and changes with the next play.
  it.seed = std::hash<std::string>{}(obj->name()) ^ (fx.play_count() * 0x9E3779B97F4A7C15ull);
  it.object = obj;
  animating_ = true;
}

// Searches from the end, so an object with several items gives its topmost one. The pointer is
// into items_ and does not outlast the next build().
const DrawItem* DrawList::find(const GameObject* obj) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->object == obj) return &*it;
  return nullptr;
}

}  // namespace zorvi::sdl
