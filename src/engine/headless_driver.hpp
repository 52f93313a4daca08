// Runs an Engine in virtual time with a fixed step and no sleeping: tests and
// the simulator play whole games in milliseconds.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.hpp"

namespace zorvi::engine {

class HeadlessDriver {
 public:
  static constexpr double kDefaultStep = 1.0 / 24.0;

  explicit HeadlessDriver(Engine& engine, double step = kDefaultStep);

  Engine& engine() { return engine_; }
  double step() const { return step_; }
  void set_step(double s) { step_ = s > 0 ? s : kDefaultStep; }

  // One frame of one step.
  void frame() { engine_.frame(step_); }
  void frames(std::uint64_t n);
  // Frames until `seconds` of real time have passed (rounded up to whole
  // steps); returns the number of frames run.
  std::uint64_t run_for(double seconds);
  // Frames until the predicate holds (checked before the first frame and
  // after each); gives up after `max_seconds`. Returns whether it held.
  bool run_until(const std::function<bool()>& done, double max_seconds);

 private:
  Engine& engine_;
  double step_;
};

}  // namespace zorvi::engine
