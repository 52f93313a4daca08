/*
 * Suspends and resumes sequence coroutines through the Runner that a chain of nested sequences
 * shares. Each wait records the innermost coroutine, the kind of wait and the frame and phase it
 * was made in, then notifies the engine. Nested sequences pass control to each other directly, by
 * returned coroutine handles. The promise must have its runner set before its code reaches a wait,
 * since the waits write to it.
 */
#include "engine/sequence.h"

#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/runner.h"

namespace zorvi::engine {

// A finished child resumes the parent awaiting it. A root has no continuation and a failed chain
// must leave its parents suspended, so both return control to whoever resumed the coroutine.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  bool failed = p.runner && p.runner->failed;
  if (p.continuation && !failed) return p.continuation;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
  // Set before the final suspension, where FinalAwaiter reads it.
  if (runner) runner->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error("sequence '", name, "' ended by an exception: ", e.what());
  } catch (...) {
    Log::error("sequence '", name, "' ended by an exception");
  }
}

const std::string& Sequence::name() const {
  static const std::string empty;
  return handle_ ? handle_.promise().name : empty;
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) noexcept {
  auto& p = child.promise();
  // Sharing the runner lets a wait at any depth update the same record.
  p.runner = parent.promise().runner;
  p.continuation = parent;
  return child;
}

namespace {
detail::Runner& mark(Sequence::Handle h, detail::WaitKind kind) {
  detail::Runner& r = *h.promise().runner;
  r.leaf = h;
  r.wait = kind;
  r.wait_frame = r.engine->time().frame_count;
  r.wait_phase = r.engine->phase();
  return r;
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  if (seconds <= 0) {
    detail::Runner& r = mark(h, detail::WaitKind::Frame);
    r.engine->note_wait(r);
    return;
  }
  detail::Runner& r = mark(h, detail::WaitKind::ScaledTime);
  r.deadline = r.engine->time().time + seconds;
  r.engine->note_wait(r);
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  if (seconds <= 0) {
    detail::Runner& r = mark(h, detail::WaitKind::Frame);
    r.engine->note_wait(r);
    return;
  }
  detail::Runner& r = mark(h, detail::WaitKind::RealTime);
  r.deadline = r.engine->time().unscaled_time + seconds;
  r.engine->note_wait(r);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  detail::Runner& r = mark(h, detail::WaitKind::Frame);
  r.engine->note_wait(r);
}

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  mark(h, detail::WaitKind::EndOfFrame).engine->note_end_of_frame_wait();
}

void FrameSteps::await_suspend(Sequence::Handle h) noexcept {
  detail::Runner& r = mark(h, detail::WaitKind::Steps);
  runner = &r;
  const TimeState& t = r.engine->time();
  // The first frame whose end-of-frame moment is due, then the passive ones.
  const std::uint64_t first = detail::first_end_of_frame(r);
  // With first = 10 and passive = 3 the last passive frame is 12. A count too large to add is held
  // at UINT64_MAX.
  r.steps_last_frame = passive == 0 ? 0 : (passive >= UINT64_MAX - first ? UINT64_MAX : first + passive - 1);
  r.steps_delta = t.delta_time;
  r.steps_due = 1;
  r.engine->note_end_of_frame_wait();
}

std::uint64_t FrameSteps::await_resume() const noexcept { return runner ? runner->steps_due : 1; }

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
  detail::Runner& r = mark(h, detail::WaitKind::Condition);
  // Reached only after await_ready found the condition false; the runner keeps it for later
  // checks.
  r.condition = std::move(condition);
  r.engine->note_wait(r);
}

bool SequenceHandle::running() const {
  // A serial that no longer matches means the record serves another start, so an old handle cannot
  // stop it.
  return runner_ && runner_->serial == serial_ && runner_->active;
}

void SequenceHandle::stop() const {
  if (running()) runner_->engine->stop_runner(runner_);
}

}  // namespace zorvi::engine
