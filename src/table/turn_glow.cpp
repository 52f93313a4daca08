#include "table/turn_glow.h"

#include "engine/ui.h"

namespace zorvi::game {

bool TurnGlow::markerShown() const { return marker && marker->active_self() && marker->active_in_hierarchy(); }

void TurnGlow::start() {
  show(markerShown());
  rest();
}

void TurnGlow::update() {
  if (markerShown() != lit_) show(!lit_);
  rest();
}

void TurnGlow::rest() {
  // The marker wakes us when it shows or hides (itself or an ancestor).
  if (!marker) return;
  if (followed_.get() != marker) marker->wake_on_change(this);
  followed_ = marker;
  sleep();
}

bool TurnGlow::idle() const { return markerShown() == lit_; }

void TurnGlow::show(bool on) {
  lit_ = on;
  if (glow) glow->set_active(on);
  if (plate) plate->picture = on ? kPlateOnTurn : kPlate;
  if (name) name->color = on ? kNameOnTurn : kNameColor;
}

}  // namespace zorvi::game
