/*
 * Moves a keyboard focus over the controls that a click could reach and draws a ring around the
 * focused one. The list of candidates is rebuilt from the scene at each move and each activation,
 * so no order is stored that could go stale. The focus is a reference to a control, and beside it
 * the rectangle last drawn is remembered; update() compares the two to follow a control that moves
 * and clears the ring when the control goes away. Activation does not call the control but queues
 * a click, which takes the normal input path.
 */
#include "engine/keyboard_focus.h"

#include <algorithm>
#include <cmath>

namespace zorvi::engine {
namespace {

// The scale can be negative on a mirrored object, hence the absolute values.
Vec2 world_size(const Transform& t) {
  const Vec3 s = t.lossy_scale();
  return {t.size().x * std::abs(s.x), t.size().y * std::abs(s.y)};
}

// The local origin is the pivot, so the centre is offset from it: a pivot of (0, 0) and a size of
// 100 by 40 give the local point (50, 20).
Vec2 world_centre(const Transform& t) {
  const Vec2 size = t.size();
  const Vec2 pivot = t.pivot();
  const Vec3 c = t.transform_point({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
  return {c.x, c.y};
}

// A picture that takes clicks over the whole canvas: what is drawn before it
// is out of reach.
bool is_backdrop(const GameObject* o, Vec2 canvas) {
  const Image* img = o->get_component<Image>();
  if (!img || !img->visible || !img->raycast_target) return false;
  if (!group_blocks_raycasts(o)) return false;
  const Vec2 size = world_size(o->transform());
  // The canvas is centred on the origin. Size and the origin are the whole test, so a large
  // picture shifted a little still counts.
  return size.x >= canvas.x && size.y >= canvas.y && o->transform().contains_point({0, 0});
}

Selectable* control_of(const GameObject* o) {
  if (auto* b = o->get_component<Button>()) return b;
  if (auto* t = o->get_component<Toggle>()) return t;
  return nullptr;
}

// Looks at the object's own Image only; a control without one counts as shown.
bool shown(const GameObject* o) {
  if (group_alpha(o) <= 0) return false;
  if (const Image* img = o->get_component<Image>(); img && !img->visible) return false;
  return true;
}

}  // namespace

std::vector<Selectable*> KeyboardFocus::candidates(const Engine& engine, Vec2 canvas_size, const Skip& skip) {
  std::vector<GameObject*> order;
  collect_draw_order(engine, order);
  std::size_t first = 0;
  // Each backdrop found moves the start past itself, so the last one wins: with backdrops at 3 and
  // 7 the search begins at 8.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (is_backdrop(order[i], canvas_size)) first = i + 1;
  std::vector<Selectable*> out;
  for (std::size_t i = first; i < order.size(); ++i) {
    GameObject* o = order[i];
    Selectable* c = control_of(o);
    if (!c || !c->is_active_and_enabled() || !c->accepts_pointer() || !shown(o)) continue;
    if (skip && skip(o)) continue;
    if (!group_interactable(o) || !group_blocks_raycasts(o)) continue;
    // On the canvas, and what a click at its centre would reach: nothing over it.
    const Vec2 centre = world_centre(o->transform());
    if (std::abs(centre.x) > canvas_size.x / 2 || std::abs(centre.y) > canvas_size.y / 2) continue;
    // The hit may be a child such as a label; its handler is then looked up through its parents,
    // so the control still matches.
    if (InputSystem::hit_test(engine, centre).handler != c) continue;
    out.push_back(c);
  }
  return out;
}

Selectable* KeyboardFocus::focused() const { return focus_.get(); }

void KeyboardFocus::awake() {
  GameObject* ring = engine().create("KeyFocusRing", game_object());
  for (int i = 0; i < 4; ++i) {
    GameObject* bar = engine().create("bar" + std::to_string(i), ring);
    Image* img = bar->add_component<Image>();
    img->picture = "solid";
    img->tint = ring_color;
    // The bars lie over the control's edges and must not take hits, or they could hide controls
    // from hit_test().
    img->raycast_target = false;
  }
  ring->set_active(false);
  ring_ = ring;
}

void KeyboardFocus::on_enable() {
  key_token_ = engine().input().on_key.subscribe([this](KeyCode k) { on_key(k); });
  pointer_token_ = engine().input().on_pointer_down.subscribe([this](Vec2) { clear(); });
}

void KeyboardFocus::on_disable() {
  engine().input().on_key.unsubscribe(key_token_);
  engine().input().on_pointer_down.unsubscribe(pointer_token_);
  clear();
}

void KeyboardFocus::on_key(KeyCode key) {
  if (!takes_keys) return;
  switch (key) {
    case KeyCode::Tab: move(true); return;
    case KeyCode::BackTab: move(false); return;
    case KeyCode::Enter:
    case KeyCode::Space: activate(); return;
    default: return;
  }
}

void KeyboardFocus::move(bool forward) {
  const std::vector<Selectable*> all = candidates(engine(), canvas_size, skip);
  if (all.empty()) {
    clear();
    return;
  }
  // With no focus, or one no longer reachable, the search ends at all.end(), and the move starts
  // from the first control, or from the last when going backwards.
  auto at = std::find(all.begin(), all.end(), focus_.get());
  Selectable* next = nullptr;
  if (at == all.end()) next = forward ? all.front() : all.back();
  else if (forward) next = at + 1 == all.end() ? all.front() : *(at + 1);
  else next = at == all.begin() ? all.back() : *(at - 1);
  focus_ = next;
  place_ring();
}

void KeyboardFocus::activate() {
  Selectable* c = focus_.get();
  if (!c) return;
  // Only what Tab could reach now: a control that went under a panel is not clicked.
  const std::vector<Selectable*> all = candidates(engine(), canvas_size, skip);
  if (std::find(all.begin(), all.end(), c) == all.end()) {
    clear();
    return;
  }
  // When this runs from a key event the queue is already being handled, so the click waits for the
  // next dispatch, where the control is checked again.
  engine().push_input(InputEvent::click_on(c));
}

void KeyboardFocus::clear() {
  focus_ = {};
  placed_ = false;
  if (GameObject* r = ring_.get()) r->set_active(false);
}

bool KeyboardFocus::target_rect(Vec2& centre, Vec2& size) const {
  const Selectable* c = focus_.get();
  if (!c || !c->is_active_and_enabled() || !c->accepts_pointer()) return false;
  centre = world_centre(c->transform());
  size = world_size(c->transform());
  return true;
}

void KeyboardFocus::place_ring() {
  GameObject* ring = ring_.get();
  if (!ring) return;
  Vec2 centre, size;
  if (!target_rect(centre, size)) {
    clear();
    return;
  }
  // The ring's outer edges, kept on the canvas (a control at its edge keeps
  // all four sides of its ring in sight).
  const float out = ring_gap + ring_width;
  const float left = std::max(centre.x - size.x / 2 - out, -canvas_size.x / 2);
  // With a canvas 1000 wide and a control 100 wide centred at 450, the gap of 8 and width of 6 put
  // this edge at 514, cut to 500. The left edge is 386, so the ring is 114 wide.
  const float right = std::min(centre.x + size.x / 2 + out, canvas_size.x / 2);
  const float bottom = std::max(centre.y - size.y / 2 - out, -canvas_size.y / 2);
  const float top = std::min(centre.y + size.y / 2 + out, canvas_size.y / 2);
  const float w = right - left, h = top - bottom;
  // The ring's root is the behaviour's object: place it in world terms.
  ring->transform().set_position({(left + right) / 2, (bottom + top) / 2, 0});
  // Bars are placed by their centres, half a bar's width inside the outer edges, so they do not
  // reach past w and h.
  const float dx = w / 2 - ring_width / 2, dy = h / 2 - ring_width / 2;
  const struct {
    Vec2 at, size;
  } bars[4] = {{{0, dy}, {w, ring_width}}, {{0, -dy}, {w, ring_width}}, {{-dx, 0}, {ring_width, h}}, {{dx, 0}, {ring_width, h}}};
  for (int i = 0; i < 4; ++i) {
    Transform& t = ring->child(static_cast<std::size_t>(i))->transform();
    t.set_local_position({bars[i].at.x, bars[i].at.y, 0});
    t.set_size(bars[i].size);
  }
  ring->set_active(true);
  // The control's rectangle is stored, not the clamped ring's, because update() and idle() compare
  // it with a fresh target_rect().
  placed_centre_ = centre;
  placed_size_ = size;
  placed_ = true;
}

void KeyboardFocus::update() {
  // A focus that vanished while its ring was placed must go on, so that the failed target_rect()
  // clears the ring.
  if (!focus_ && !placed_) return;
  Vec2 centre, size;
  if (!target_rect(centre, size)) {
    clear();
    return;
  }
  // The control may move (a scrolled row, an animated panel): the ring follows.
  if (centre.x != placed_centre_.x || centre.y != placed_centre_.y || size.x != placed_size_.x ||
      size.y != placed_size_.y)
    place_ring();
}

// Has to agree with update(): true only when update() would change nothing. A vanished or moved
// control therefore answers false until the ring is cleared or placed again.
bool KeyboardFocus::idle() const {
  if (!focus_) return !placed_;
  Vec2 centre, size;
  if (!target_rect(centre, size)) return false;
  return centre.x == placed_centre_.x && centre.y == placed_centre_.y && size.x == placed_size_.x &&
         size.y == placed_size_.y;
}

}  // namespace zorvi::engine
