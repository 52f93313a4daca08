/*
 * Lets a card follow the pointer and notes the drop zone it is released over. The drag's start
 * stores the card's local position; its end looks for a zone under the pointer, then may put the
 * card back. Zones enter a per-thread list when enabled and leave it when disabled.
 */
#include "seats/draggable.h"

#include <algorithm>

#include "engine/log.h"

namespace zorvi::game {

using engine::GameObject;
using engine::PointerEvent;

void Draggable::savePreviousParrent() { parentToReturnTo = game_object()->parent(); }

void Draggable::forgetDrags() {
  draggableParent = nullptr;
  dragging_ = false;
  from_ = {};
  savePreviousParrent();
}

engine::Button* Draggable::button() const { return game_object()->get_component<engine::Button>(); }

// A card that takes no click (locked) is not dragged either.
bool Draggable::accepts_pointer() const {
  const engine::Button* b = button();
  return b ? b->accepts_pointer() : PointerHandler::accepts_pointer();
}

void Draggable::on_pointer_click(const PointerEvent&) {
  if (engine::Button* b = button()) b->click();
}

void Draggable::OnBeginDrag(const PointerEvent&) {
  engine::log("OnBeginDrag");
  dragging_ = true;
  from_ = transform().local_position();
}

void Draggable::OnDrag(const PointerEvent& pointer) {
  transform().set_position({pointer.position.x, pointer.position.y, 0});
}

void Draggable::OnEndDrag(const PointerEvent&) { engine::log("OnEndDrag"); }

void Draggable::on_end_drag(const PointerEvent& e) {
  OnEndDrag(e);
  if (DropZone* zone = DropZone::at(e.position)) zone->OnDrop(e, game_object());
  dragging_ = false;
  // from_ is relative to the parent, so this restores the old place only under the parent the drag
  // began with.
  if (returnToPlace) transform().set_local_position(from_);
}

void DropZone::OnDrop(const PointerEvent&, GameObject* dragged) { OnDrop(dragged); }

void DropZone::OnDrop(GameObject* card) {
  if (!card) return;
  // Replaces the zone of an earlier drop; a release outside the zones leaves that one recorded.
  if (auto* d = card->get_component<Draggable>()) d->draggableParent = game_object();
}

std::vector<DropZone*>& DropZone::zones() {
  static thread_local std::vector<DropZone*> live;  // each engine runs on one thread
  return live;
}

void DropZone::on_enable() { zones().push_back(this); }
void DropZone::on_disable() { std::erase(zones(), this); }

DropZone* DropZone::at(engine::Vec2 point) {
  // Searched from the end: if A and then B were enabled and both contain the point, B is returned.
  const auto& live = zones();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->transform().contains_point(point)) return *it;
  return nullptr;
}

}  // namespace zorvi::game
