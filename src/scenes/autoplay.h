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
  // Nothing to click unless it is the human's turn to hide a card or to play.
  bool idle() const override;

 private:
  engine::GameObject* chooseCard(const Player& human);

  int chosenFor_ = -1;  // the turn the choice was made for
  MaybeCard chosen_;
};

}  // namespace zorvi::game
