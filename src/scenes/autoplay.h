#pragma once
// Plays the human seat by itself through the real click path: on the human's
// turn, once the hand is open, it clicks the card the bots' strategy would
// choose (the first enabled card when that one is locked); when the human
// must hide a card it clicks one. Clicks go through the input queue, as a
// pointer's would; while the table is paused it waits.

#include <cstdint>

#include "engine/game_object.h"
#include "rules/card_value.h"

namespace zorvi::game {

class Player;

class AutoPlayer : public engine::Behaviour {
 public:
  std::int64_t clicks = 0;

 protected:
  void update() override;
  // Nothing to click unless it is the human's turn to hide a card or to
  // play, and, in that turn, until the hand lets a card be clicked (its
  // cards still opening, the chosen card still on its way back).
  bool idle() const override;

 private:
  // The card a click goes to now, for the choice made this turn; nullptr
  // when none, and `choiceDue` set when the turn's choice is still to make.
  engine::GameObject* pick(const Player& human, bool* choiceDue) const;
  // The turn's choice, as the bots' strategy would make it (its random
  // draws taken once).
  void choose(const Player& human);
  // Asleep until the turn or the hand changes (Player::followTurn,
  // followHand); false when the seat cannot wake us.
  bool follow(Player& human);

  int chosenFor_ = -1;  // the turn the choice was made for
  MaybeCard chosen_;
  engine::ObjectRef<Player> followed_;  // the seat whose turn and hand wake us
};

}  // namespace zorvi::game
