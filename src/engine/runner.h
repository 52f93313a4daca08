// Internal: the record the engine keeps for each started sequence.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/sequence.h"

namespace zorvi::engine {

enum class Phase : std::uint8_t { Idle, Input, Update, Sequences, Render, EndOfFrame, Destruction };

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, EndOfFrame, Condition, Steps };

struct Runner {
  Engine* engine = nullptr;
  GameObject* owner = nullptr;
  Sequence::Handle root;
  Sequence::Handle leaf;  // innermost suspended coroutine of the chain
  std::function<bool()> condition;
  double deadline = 0;
  std::uint64_t serial = 0;
  std::uint64_t wait_frame = 0;
  WaitKind wait = WaitKind::None;
  Phase wait_phase = Phase::Idle;
  // A Steps wait: the last frame whose end-of-frame moment only steps (the
  // frames up to it may be passed over), the frame time it was worked out
  // for, and the moments given to the sequence when it resumes.
  std::uint64_t steps_last_frame = 0;
  double steps_delta = 0;
  std::uint64_t steps_due = 0;
  bool active = false;          // started and not yet ended
  bool running = false;         // its code is on the stack now
  bool stop_requested = false;  // end at its next suspension
  bool failed = false;          // threw: ends without resuming its parents
};

// The first frame whose end-of-frame moment is due to a wait made at its
// frame and phase: the same frame when made before that moment, else the
// next (a wait made between frames, Idle, belongs to the next).
inline std::uint64_t first_end_of_frame(const Runner& r) {
  const bool before = r.wait_phase != Phase::Idle && r.wait_phase < Phase::EndOfFrame;
  return r.wait_frame + (before ? 0 : 1);
}

}  // namespace detail
}  // namespace zorvi::engine
