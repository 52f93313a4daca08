// Runs an Engine in virtual time with a fixed step and no sleeping: tests and
// the simulator play whole games in milliseconds.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "engine/ui.h"

namespace zorvi::engine {

class HeadlessDriver {
 public:
  static constexpr double kDefaultStep = 1.0 / 24.0;

  explicit HeadlessDriver(Engine& engine, double step = kDefaultStep);

  Engine& engine() { return engine_; }
  double step() const { return step_; }
  void set_step(double s) { step_ = s > 0 ? s : kDefaultStep; }

  // Off by default. On, frames(), run_for() and run_until() pass over idle
  // frames (see Engine::skip_idle_frames) by moving the clocks alone: the
  // same frames at the same times, without running the ones in which
  // nothing would happen. run_until's predicate is then checked after each
  // frame that ran, so it must depend on the scene's state, not on the
  // clocks. frame() always runs one frame.
  void set_skip_idle_frames(bool on) { skip_idle_ = on; }
  bool skip_idle_frames() const { return skip_idle_; }

  // One frame of one step.
  void frame() { engine_.frame(step_); }
  void frames(std::uint64_t n);
  // Frames until `seconds` of real time have passed (rounded up to whole
  // steps); returns the number of frames run.
  std::uint64_t run_for(double seconds);
  // Frames until the predicate holds (checked before the first frame and
  // after each); gives up after `max_seconds`. Returns whether it held.
  bool run_until(const std::function<bool()>& done, double max_seconds);

  // As a window's loop that slept `seconds` since its last frame (having
  // asked Engine::seconds_until_due): the frames in which nothing falls due
  // pass by the clocks alone, what fell due runs in its own frame, and one
  // frame runs with the rest.
  void wake_after(double seconds);

  // Input, delivered in the input phase of the next frame (these do not run
  // a frame themselves).
  // A click straight on a control: taken if, at delivery, it is alive, active,
  // enabled and interactable (also through its canvas groups); what is drawn
  // over it does not matter.
  void click(PointerHandler* control) { engine_.push_input(InputEvent::click_on(control)); }
  // A click at a canvas point, hit-tested like a real one.
  void click_at(Vec2 point) { engine_.push_input(InputEvent::click(point)); }
  // A click at the centre of a control's rectangle, hit-tested.
  void tap(const GameObject* obj);
  // Press at `from`, `steps` moves to `to`, release: one event per frame,
  // frames run here (steps + 2 frames).
  void drag(Vec2 from, Vec2 to, int steps = 4);
  void press_back() { engine_.push_input(InputEvent::back()); }
  // The user closes the window (its close button, Alt-F4).
  void close_window() { engine_.push_input(InputEvent::close_window()); }

 private:
  // Skips idle frames, at most `limit`; returns how many.
  std::uint64_t skip(std::uint64_t limit) { return skip_idle_ ? engine_.skip_idle_frames(step_, limit) : 0; }

  Engine& engine_;
  double step_;
  bool skip_idle_ = false;
};

}  // namespace zorvi::engine
