#include "engine/headless_driver.h"

#include <cmath>

namespace zorvi::engine {

HeadlessDriver::HeadlessDriver(Engine& engine, double step) : engine_(engine), step_(kDefaultStep) {
  set_step(step);
  // A headless step is never clamped, whatever its length.
  if (engine_.time().max_delta_time < step_) engine_.set_max_delta_time(step_);
}

void HeadlessDriver::frames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    // The last frame always runs, so what it leaves is what the caller sees.
    i += skip(n - 1 - i);
    frame();
  }
}

std::uint64_t HeadlessDriver::run_for(double seconds) {
  if (!(seconds > 0)) return 0;
  auto n = static_cast<std::uint64_t>(std::ceil(seconds / step_ - 1e-9));
  frames(n);
  return n;
}

bool HeadlessDriver::run_until(const std::function<bool()>& done, double max_seconds) {
  if (done()) return true;
  double elapsed = 0;
  while (elapsed < max_seconds - 1e-9) {
    if (skip_idle_) {
      // Fewer than the frames left, so that the last ones run as before;
      // a skipped frame counts as one that ran and left `done` false.
      const double left = (max_seconds - elapsed) / step_ - 2;
      const std::uint64_t skipped = left >= 1 ? skip(static_cast<std::uint64_t>(left)) : 0;
      for (std::uint64_t i = 0; i < skipped; ++i) elapsed += step_;
    }
    frame();
    elapsed += step_;
    if (done()) return true;
  }
  return false;
}

void HeadlessDriver::wake_after(double seconds) {
  const double rest = engine_.pass_slept_time(seconds, step_);
  if (rest > 0) engine_.frame(rest);
}

void HeadlessDriver::tap(const GameObject* obj) {
  if (!obj) return;
  const Transform& t = obj->transform();
  Vec2 centre_local{(0.5f - t.pivot().x) * t.size().x, (0.5f - t.pivot().y) * t.size().y};
  Vec3 c = t.transform_point({centre_local.x, centre_local.y, 0});
  click_at({c.x, c.y});
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int steps) {
  if (steps < 1) steps = 1;
  engine_.push_input(InputEvent::down(from));
  frame();
  for (int i = 1; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    engine_.push_input(InputEvent::move(from + (to - from) * f));
    frame();
  }
  engine_.push_input(InputEvent::up(to));
  frame();
}

}  // namespace zorvi::engine
