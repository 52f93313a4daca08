#include "animation/rotator.h"

#include "engine/engine.h"

namespace zorvi::game {

void Rotator::update() {
  const float angle = speed * static_cast<float>(engine::Time::delta_time());
  transform().rotate({0, 0, angle});
}

void RotationAnimation::update() {
  const float angle = speed * static_cast<float>(engine::Time::delta_time());
  if (engine::GameObject* cw = ClockWise.get()) cw->transform().rotate({0, 0, angle});
  // About the backward axis (0, 0, -1): the same angle the other way.
  if (engine::GameObject* acw = AntiClockWise.get()) acw->transform().rotate({0, 0, -angle});
}

}  // namespace zorvi::game
