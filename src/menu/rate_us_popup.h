#pragma once
// The rate-us popup of the table, shown by the game-over step every fifth
// game: "Rate" takes the player to the rating (and remembers that the player
// rated), "Later" only closes it. Either way the score board under it is free
// again.

#include "engine/game_object.h"

namespace zorvi::game {

class RateUsPopup : public engine::Behaviour {
 public:
  static constexpr const char* kRateCaption = "Rate";
  static constexpr const char* kLaterCaption = "Later";

  // The player rates: the store's rating page opens (AdManager::RateUs) and
  // the stored rate flag becomes 1 (the game-over step then asks again only
  // every hundredth game), and the popup closes.
  void Rate();
  // The player declines for now: the popup closes, nothing is stored.
  void Later();
};

}  // namespace zorvi::game
