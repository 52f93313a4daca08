#pragma once
// The human of a table that plays the same game however often it is cut:
// it clicks its first clickable card (the first card, when it hides one),
// drawing nothing from the game's generator, and leaves the table to the
// replay while a game taken up catches up.

#include "engine/input.h"
#include "engine/runtime.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/saved_round.h"

namespace zorvi::game::testing {

class FirstCardClicker : public engine::Behaviour {
 protected:
  void update() override {
    Player* human = Player::instance;
    if (!human || !human->isMyTurn() || engine().input().pending() != 0 || BoardManager::isPaused() ||
        RoundSave::catchingUp())
      return;
    engine::GameObject* target = nullptr;
    if (human->hideCard) {
      if (!human->handCards.empty()) target = human->handCards.front();
    } else if (!human->isPlayed) {
      for (engine::GameObject* g : human->handCards)
        if (Player::looksEnabled(g)) {
          target = g;
          break;
        }
    }
    if (Card* c = cardOf(target); c && c->button) engine().push_input(engine::InputEvent::click_on(c->button));
  }
};

}  // namespace zorvi::game::testing
