#pragma once
// The trump badge: when the trump becomes known it is brought to the middle
// of the screen over a dimmed table, enlarged, and sent back to its corner,
// where it stays for the rest of the game.

#include <array>
#include <string>

#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/singleton.h"

namespace zorvi::game {

class HakamManager : public engine::MakeSingleton<HakamManager> {
 public:
  engine::GameObject* hakamDisplay = nullptr;  // its first child carries the picture
  std::array<std::string, 4> hakamSprite{"badge/1", "badge/2", "badge/3", "badge/4"};

  void ShowHakam(int i);
  engine::Sequence showAnimation();

 protected:
  void awake() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
