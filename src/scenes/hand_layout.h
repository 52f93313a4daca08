#pragma once
// Lays the children of a hand area out in a row, centred, overlapping by
// `spacing`, whenever the set or order of its children changes (a card
// arrives, leaves or is sorted). Cards keep their place otherwise, so a move
// running on a child is not fought.

#include <vector>

#include "engine/game_object.h"

namespace zorvi::game {

class HandLayout : public engine::Behaviour {
 public:
  float spacing = 60;  // canvas units between card centres

  void layOut();

 protected:
  void update() override;

 private:
  std::vector<const engine::GameObject*> seen_;
};

}  // namespace zorvi::game
