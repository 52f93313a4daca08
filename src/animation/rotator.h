#pragma once
// Spinning components: Rotator turns its own object without end (the hidden
// card); RotationAnimation turns two decoration objects about opposite axes.

#include "engine/game_object.h"

namespace zorvi::game {

// The turn is worked out from the scaled time since the Rotator was enabled,
// not added up frame by frame: any frame shows the same angle whether or not
// the frames before it ran, so a headless run may skip them (idle()).
class Rotator : public engine::Behaviour {
 public:
  float speed = 50;  // degrees per second of scaled time

 protected:
  void on_enable() override;
  void update() override;
  bool idle() const override { return true; }

 private:
  engine::Quat from_;    // the local rotation when enabled
  double since_ = 0;     // the scaled time then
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
