#pragma once
// Spinning components: Rotator turns its own object without end (the hidden
// card); RotationAnimation turns two decoration objects about opposite axes.

#include "engine/game_object.h"

namespace zorvi::game {

class Rotator : public engine::Behaviour {
 public:
  float speed = 50;  // degrees per second of scaled time

 protected:
  void update() override;
};

class RotationAnimation : public engine::Behaviour {
 public:
  engine::ObjectRef<engine::GameObject> ClockWise;      // optional
  engine::ObjectRef<engine::GameObject> AntiClockWise;  // optional
  float speed = 50;

 protected:
  void update() override;
};

}  // namespace zorvi::game
