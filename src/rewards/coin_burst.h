#pragma once
// The coin burst shown when coins are paid: a handful of coin pictures that
// fly out from the centre of their object and fade over one real second,
// then hide. The burst of the menu registers as the shared instance;
// ShowCoinExplosion plays it (nothing happens when there is none).

#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"

namespace zorvi::game {

class CoinBurst : public engine::Behaviour {
 public:
  static inline thread_local CoinBurst* instance = nullptr;
  static constexpr double kDuration = 1.0;  // real seconds
  static constexpr int kCoins = 12;
  static constexpr float kReach = 260;  // canvas units

  // A burst that is not `shared` (the chest window's own) leaves the shared
  // instance alone.
  explicit CoinBurst(bool shared = true) : shared_(shared) {}

  // Shows the coins and starts them flying (again from the centre when
  // playing); nothing while its object has never been shown.
  void play();
  bool playing() const;

 protected:
  void awake() override;
  void update() override;
  void on_destroy() override;
  bool idle() const override { return !playing(); }

 private:
  engine::ParticleEffect* effect_ = nullptr;
  std::vector<engine::GameObject*> coins_;
  double elapsed_ = 0;
  bool shared_ = true;
};

// Plays the menu's coin burst.
void ShowCoinExplosion();

}  // namespace zorvi::game
