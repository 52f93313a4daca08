#pragma once
// On a scene object of scene Game: adds each finished game to the player's
// statistics once its payout went through the wallet.

#include "engine/engine.h"
#include "engine/event.h"
#include "table/game_over.h"

namespace zorvi::game {

class StatisticsListener : public engine::Behaviour {
 public:
  // What the statistics keep of a game's outcome, with the balance after it.
  static void OnGameOver(const GameOutcome& outcome, AfterGame moment);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Event<>::Token token_ = 0;
};

}  // namespace zorvi::game
