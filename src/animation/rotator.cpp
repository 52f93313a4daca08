/*
 * Turns objects about their z axis in two ways: Rotator recomputes its angle from the time since
 * enabling, RotationAnimation adds a step per frame.
 */
#include "animation/rotator.h"

#include <cmath>

#include "engine/engine.h"

namespace zorvi::game {

void Rotator::on_enable() {
  from_ = transform().local_rotation();
  since_ = engine::Time::time();
}

void Rotator::update() {
  // Wrapped in double before narrowing to float, which keeps precision: at speed 50, 10 s gives
  // 500, wrapped to 140.
  const double turned = std::fmod(static_cast<double>(speed) * (engine::Time::time() - since_), 360.0);
  transform().set_local_rotation((from_ * engine::Quat::from_euler({0, 0, static_cast<float>(turned)})).normalized());
}

void RotationAnimation::update() {
  const float angle = speed * static_cast<float>(engine::Time::delta_time());
  if (engine::GameObject* cw = ClockWise.get()) cw->transform().rotate({0, 0, angle});
  // About the backward axis (0, 0, -1): the same angle the other way.
  if (engine::GameObject* acw = AntiClockWise.get()) acw->transform().rotate({0, 0, -angle});
}

}  // namespace zorvi::game
