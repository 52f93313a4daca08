#pragma once
// Dragging a card with the pointer and dropping it on a marked area: a
// gesture to look at only. A card is played by a click (the Button beside
// this on the card object, to which a click is handed on); no game logic
// reads what a drag or a drop recorded, and a drag never plays a card.
//
// Draggable goes on a card object before its Button, so that the pointer's
// press, drag and release reach it; DropZone on the area cards may be dropped
// on. With `returnToPlace` (as the table sets it) a dragged card goes back to
// where it lay in the hand when it is let go.

#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"

namespace zorvi::game {

class DropZone;

class Draggable : public engine::PointerHandler {
 public:
  engine::GameObject* draggableParent = nullptr;   // the drop zone it was last dropped on
  engine::GameObject* parentToReturnTo = nullptr;  // its parent on creation or at savePreviousParrent
  bool returnToPlace = false;

  void savePreviousParrent();
  // As on creation under its present parent: not being dragged, dropped on
  // nothing (a card object kept from one game for the next).
  void forgetDrags();
  void saveDraggableParent(engine::GameObject* parent) { draggableParent = parent; }
  bool canDrop() const { return draggableParent != nullptr; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(const engine::PointerEvent& pointer);
  void OnDrag(const engine::PointerEvent& pointer);
  void OnEndDrag(const engine::PointerEvent& pointer);

  bool accepts_pointer() const override;
  void on_begin_drag(const engine::PointerEvent& e) override { OnBeginDrag(e); }
  void on_drag(const engine::PointerEvent& e) override { OnDrag(e); }
  void on_end_drag(const engine::PointerEvent& e) override;
  void on_pointer_click(const engine::PointerEvent& e) override;

 protected:
  void awake() override { savePreviousParrent(); }

 private:
  engine::Button* button() const;
  bool dragging_ = false;
  engine::Vec3 from_{};  // the local position the drag began at
};

class DropZone : public engine::Behaviour {
 public:
  // The pointer let a dragged object go over this zone.
  void OnDrop(const engine::PointerEvent& pointer, engine::GameObject* dragged);
  // Marks `card` as dropped here.
  void OnDrop(engine::GameObject* card);

  // The live zone under `point` (canvas units), the last made first; null if none.
  static DropZone* at(engine::Vec2 point);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  static std::vector<DropZone*>& zones();
};

}  // namespace zorvi::game
