/*
 * Takes the queued input events once a frame and turns each into calls on subscribers, on the text
 * field being edited or on a control found by hit testing. A pointer press that lands on a control
 * is kept as a Press, keyed by pointer id, from down to up, so its moves and release go to the
 * control that was pressed and not to whatever lies under the pointer by then. Presses hold their
 * control through an ObjectRef that is read again after a callback, because a callback may make
 * the control go away.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui.h"

namespace zorvi::engine {
namespace {

bool is_raycast_target(const GameObject* o) {
  for (auto& c : o->components()) {
    if (c->is_destroyed()) continue;
    if (auto* img = detail::component_cast<Image>(c.get()); img && img->raycast_target && img->visible)
      return true;
    if (auto* l = detail::component_cast<Label>(c.get()); l && l->raycast_target && l->visible)
      return true;
    if (auto* h = detail::component_cast<PointerHandler>(c.get()); h && h->is_active_and_enabled())
      return true;
  }
  return false;
}

// Reverse of draw order: children last to first, then the object.
GameObject* topmost(GameObject* o, Vec2 p) {
  // Returning here drops the whole subtree, not just this object.
  if (!o->active_in_hierarchy() || o->is_destroyed()) return nullptr;
  if (auto* g = o->get_component<CanvasGroup>(); g && !g->blocks_raycasts) return nullptr;
  auto& ch = o->children();
  // Children are tried before the object's own rectangle is looked at, so a child that sticks out
  // of its parent can still be hit.
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if (GameObject* hit = topmost(it->get(), p)) return hit;
  if (is_raycast_target(o) && o->transform().contains_point(p)) return o;
  return nullptr;
}

// The nearest active and enabled handler, from the hit object upwards, decides alone. If it
// refuses the pointer the answer is null and the climb stops, so a click on a refusing button does
// not fall through to a clickable parent.
PointerHandler* handler_for(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = detail::component_cast<PointerHandler>(c.get()); h && h->is_active_and_enabled())
        return h->accepts_pointer() ? h : nullptr;
  return nullptr;
}

}  // namespace

InputEvent InputEvent::click_on(PointerHandler* h) { return {InputKind::ClickTarget, {}, 0, h, {}}; }

HitResult InputSystem::hit_test(const Engine& engine, Vec2 point) {
  std::vector<GameObject*> roots = roots_in_draw_order(engine);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* hit = topmost(*it, point)) return {hit, handler_for(hit)};
  return {};
}

InputSystem::Press* InputSystem::press(int id) {
  for (auto& p : presses_)
    if (p.pointer_id == id) return &p;
  return nullptr;
}

void InputSystem::release(int id) {
  std::erase_if(presses_, [id](const Press& p) { return p.pointer_id == id; });
}

void InputSystem::dispatch(Engine& engine) {
  if (queue_.empty()) return;
  handling_.clear();
  handling_.swap(queue_);  // events pushed by handlers wait for the next frame
  for (const InputEvent& e : handling_) handle(engine, e);
  handling_.clear();
}

void InputSystem::handle(Engine& engine, const InputEvent& e) {
  switch (e.kind) {
    case InputKind::Back:
      // Set before the event is raised, so subscribers that ask back_pressed() already get true.
      back_frame_ = engine.time().frame_count;
      on_back.raise();
      return;
    case InputKind::Key:
      on_key.raise(e.key_code);
      return;
    case InputKind::CloseWindow:
      engine.application().request_close();
      return;
    case InputKind::TextTyped:
      if (TextInput* t = TextInput::editing()) t->insert(e.text);
      return;
    case InputKind::TextComposition:
      if (TextInput* t = TextInput::editing()) t->set_composition(e.text);
      return;
    case InputKind::EditKey:
      if (TextInput* t = TextInput::editing()) {
        if (e.key == EditKey::Backspace) t->erase_back();
        else if (e.key == EditKey::Enter) t->end_edit();
        else t->cancel_edit();
      }
      return;
    case InputKind::ClickTarget:
      // Checked at delivery, since the control may have gone or stopped accepting after the event
      // was queued.
      if (PointerHandler* h = e.target.get(); h && h->accepts_pointer()) {
        Vec3 c = h->transform().position();
        h->on_pointer_click({{c.x, c.y}, {c.x, c.y}, {}, 0});
      }
      return;
    case InputKind::Click:
      handle(engine, InputEvent::down(e.position, e.pointer_id));
      handle(engine, InputEvent::up(e.position, e.pointer_id));
      return;
    case InputKind::PointerDown: {
      if (e.pointer_id != 0 && !engine.application().multi_touch) return;
      on_pointer_down.raise(e.position);
      // A second down without an up would leave two entries for one id, and press() would go on
      // finding the older one.
      release(e.pointer_id);
      PointerHandler* h = hit_test(engine, e.position).handler;
      // A press anywhere but on the field being edited ends its edit.
      if (TextInput* t = TextInput::editing(); t && t != h) t->end_edit();
      if (!h) return;
      presses_.push_back({e.pointer_id, h, e.position, e.position});
      h->on_pointer_down({e.position, e.position, {}, e.pointer_id});
      return;
    }
    case InputKind::PointerMove: {
      Press* p = press(e.pointer_id);
      // A down that hit no handler left no entry, so its moves are ignored.
      if (!p) return;
      PointerEvent pe{e.position, p->start, e.position - p->last, e.pointer_id};
      p->last = e.position;
      PointerHandler* h = p->handler.get();
      if (!h) return;
      Vec2 moved = e.position - p->start;
      // Squared lengths avoid a root: with a threshold of 5, a move of (3, 4) gives 25 >= 25 and
      // starts the drag. That same move also reaches on_drag below.
      if (!p->dragging && moved.x * moved.x + moved.y * moved.y >= drag_threshold * drag_threshold) {
        p->dragging = true;
        h->on_begin_drag(pe);
      }
      if (p->dragging && p->handler) h->on_drag(pe);
      return;
    }
    case InputKind::PointerUp: {
      Press* p = press(e.pointer_id);
      if (!p) return;
      // Copied because release() erases the entry that p points to.
      Press done = *p;
      release(e.pointer_id);
      PointerHandler* h = done.handler.get();
      if (!h) return;
      PointerEvent pe{e.position, done.start, e.position - done.last, e.pointer_id};
      h->on_pointer_up(pe);
      // A press that became a drag ends as one and does not click. Otherwise the click needs the
      // release to hit the same handler, so sliding off a control cancels it.
      if (done.dragging) {
        if (done.handler) h->on_end_drag(pe);
      } else if (done.handler && hit_test(engine, e.position).handler == h) {
        h->on_pointer_click(pe);
      }
      return;
    }
  }
}

}  // namespace zorvi::engine
