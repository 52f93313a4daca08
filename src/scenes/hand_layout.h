#pragma once
// Lays the children of a hand area out in a row, centred, overlapping by
// `spacing`, whenever the set or order of its children changes (a card
// arrives, leaves or is sorted). Cards keep their place otherwise, so a move
// running on a child is not fought.

#include <cstdint>
#include <vector>

#include "engine/game_object.h"

namespace zorvi::game {

class HandLayout : public engine::Behaviour {
 public:
  float spacing = 60;  // canvas units between card centres

  void layOut();

 protected:
  void update() override;
  bool idle() const override;

 private:
  std::uint64_t seenVersion_ = ~std::uint64_t{0};  // of the children last looked at
  std::vector<const engine::GameObject*> seen_;
  std::vector<const engine::GameObject*> now_;  // kept to spare an allocation a change
};

}  // namespace zorvi::game
