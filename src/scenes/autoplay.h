#pragma once
// Plays the human seat by itself through the real click path: on the human's
// turn it clicks an enabled card (the one the bots' strategy would choose
// when that card is enabled, else the first enabled card); when the human
// must hide a card it clicks one. Clicks go through the input queue, as a
// pointer's would.

#include <cstdint>

#include "engine/game_object.h"

namespace zorvi::game {

class AutoPlayer : public engine::Behaviour {
 public:
  std::int64_t clicks = 0;

 protected:
  void update() override;
  // Nothing to click unless it is the human's turn to hide a card or to play.
  bool idle() const override;
};

}  // namespace zorvi::game
