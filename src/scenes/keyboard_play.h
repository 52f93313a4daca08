#pragma once
// Playing by keyboard at the table: the arrow keys move a focus over the
// cards that may be clicked now (the legal cards on the human's turn, the
// cards that may be hidden when the human hides one), Enter or Space plays
// the focused card exactly as a click would, L opens and closes the last
// trick, H asks for a hint. The focus is drawn as a gold bar over the card.
// Escape keeps its meaning (the back key) and F11 is the window's.
//
// Tab and Shift-Tab move the table's focus ring (`ring`) over the table's
// controls instead (the buttons, the panels' buttons; never the cards);
// while the ring is on a control, Enter or Space clicks that control, and
// an arrow takes the focus back to the cards.

#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/keyboard_focus.h"

namespace zorvi::game {

class Player;
class LastTrickView;

class KeyboardPlay : public engine::Behaviour {
 public:
  LastTrickView* lastTrick = nullptr;
  // The ring over the table's controls, its keys left to this behaviour.
  engine::ObjectRef<engine::KeyboardFocus> ring;
  // The card with the focus; none before a key moved it or once it is gone.
  engine::GameObject* focused() const { return focus_.get(); }
  // The cards the focus moves over now, in the hand's order.
  static std::vector<engine::GameObject*> candidates(const Player& human);

 protected:
  void on_enable() override;
  void on_disable() override;
  bool idle() const override { return true; }

 private:
  void onKey(engine::KeyCode key);
  void mark(engine::GameObject* card);

  engine::ObjectRef<engine::GameObject> focus_;
  engine::ObjectRef<engine::GameObject> marker_;
  engine::Event<engine::KeyCode>::Token token_ = 0;
};

}  // namespace zorvi::game
