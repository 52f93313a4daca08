// Internal: the record the engine keeps for each started sequence.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/sequence.h"

namespace zorvi::engine {

enum class Phase : std::uint8_t { Idle, Input, Update, Sequences, Render, EndOfFrame, Destruction };

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, EndOfFrame, Condition };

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
  bool active = false;          // started and not yet ended
  bool running = false;         // its code is on the stack now
  bool stop_requested = false;  // end at its next suspension
  bool failed = false;          // threw: ends without resuming its parents
};

}  // namespace detail
}  // namespace zorvi::engine
