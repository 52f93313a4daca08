// A keyboard focus over the controls of the user interface: Tab and
// Shift-Tab (BackTab) move it over the buttons and toggles a click could
// reach now, in draw order, and Enter or Space clicks the focused control
// exactly as a click on it does. A press of the pointer clears it.
//
// The controls it moves over are the interactable, active, visible Buttons
// and Toggles of the topmost layer: drawn after the last blocking picture
// that covers the whole canvas (a panel's backdrop, an overlay), not under a
// canvas group that is not interactable or does not take raycasts, with
// their centre on the canvas and the topmost target there (so what a panel
// or a popup covers is skipped).
//
// The focus is drawn as a ring of four bars around the control, children of
// the behaviour's object: put it on a root of its own with a Canvas of a high
// sort order so the ring is drawn over everything, and kept on the canvas.
//
// Where other keys share Tab's neighbours (the table, where the arrows and
// Enter play cards), `takes_keys` off leaves the keys to an owner that calls
// move() and activate() itself, and `skip` leaves controls out of the ring.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/canvas_size.h"
#include "engine/ui.h"

namespace zorvi::engine {

class KeyboardFocus : public Behaviour {
 public:
  // The canvas' size (the one in use when the focus is made: a tall window's
  // is taller): a raycast picture at least this large is a layer's backdrop,
  // and a control beyond it is not reached.
  Vec2 canvas_size = ::zorvi::engine::canvas_size();
  Color ring_color{1.0f, 0.84f, 0.35f, 1};
  float ring_width = 6;
  float ring_gap = 8;  // between the control's edge and the ring
  // Off, the keys do nothing here: the owner moves and clicks the focus.
  bool takes_keys = true;
  // Controls that are never in the ring (whose object this answers true).
  using Skip = std::function<bool(const GameObject*)>;
  Skip skip;

  // The control with the focus; null before Tab or once it went away.
  Selectable* focused() const;
  // The controls Tab moves over now, in draw order.
  static std::vector<Selectable*> candidates(const Engine& engine, Vec2 canvas_size = ::zorvi::engine::canvas_size(),
                                             const Skip& skip = {});
  // Moves the focus to the next (or previous) candidate; wraps.
  void move(bool forward);
  // Clicks the focused control (through the input queue, as a click).
  void activate();
  void clear();
  // The ring's object, active while a control has the focus.
  GameObject* ring() const { return ring_.get(); }

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  bool idle() const override;

 private:
  void on_key(KeyCode key);
  void place_ring();
  // Where the ring goes now: the focused control's rectangle in the world.
  bool target_rect(Vec2& centre, Vec2& size) const;

  ObjectRef<Selectable> focus_;
  ObjectRef<GameObject> ring_;
  Vec2 placed_centre_, placed_size_;
  bool placed_ = false;
  Event<KeyCode>::Token key_token_ = 0;
  Event<Vec2>::Token pointer_token_ = 0;
};

}  // namespace zorvi::engine
