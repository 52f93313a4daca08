#pragma once
// Achievement counters: game events raise a counter by one. A counter's
// progress record is the stored text under its key, for example
// {"progress":"3","isClaimed":"False"}; a counter counts only once its record
// exists (the achievements board creates the records).

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"

namespace zorvi::game {

struct GameOutcome;
enum class AfterGame;

class AchievementInterface {
 public:
  // Raises counter `id` by one; nothing happens when its record is missing
  // or does not parse (logged).
  static void Increment(std::string_view id);
  // Lowers counter `id` by ten, not below 0, and marks it unclaimed.
  static void Decrement(std::string_view id);

  // The record text for a progress and claim state.
  static std::string record(long long progress, bool isClaimed);

  // What a game's outcome raises: "zorvikot" for the human side's clean
  // sweep and the "won…" counters for its win when the game is decided,
  // "welcome" once the table has settled after it.
  static void OnGameOver(const GameOutcome& outcome, AfterGame moment);
};

// On a scene object of scene Game: raises the achievements of each game
// (AchievementInterface::OnGameOver) while enabled.
class AchievementListener : public engine::Behaviour {
 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Event<>::Token token_ = 0;
};

}  // namespace zorvi::game
