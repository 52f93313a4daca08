// Sequences: timed behaviour written as C++20 coroutines.
//
//   Sequence deal(GameObject* card) {      // parameters by value
//     co_await wait_seconds(0.5);          // scaled time
//     co_await fly(card);                  // nested: runs now, resumes when done
//     co_await next_frame();
//   }
//   owner->start_sequence(deal(card));     // first step runs at once
//
// A Sequence is lazy (created, it does nothing) and move-only. It runs only
// once started on a GameObject, which owns it: destroying or deactivating the
// object ends it and destroys its coroutine frame. A nested sequence is owned
// by the sequence that awaits it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/pool.h"

namespace zorvi::engine {

class Engine;
class GameObject;

namespace detail {
struct Runner;
}

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::Runner* runner = nullptr;
    std::coroutine_handle<> continuation;
    std::string name;
    // Frames come from the runtime's pool: a game starts thousands.
    static void* operator new(std::size_t n) { return detail::pool_allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::pool_free(p, n); }
    Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;
  };

  struct NestedAwaiter {
    Handle child;
    explicit NestedAwaiter(Handle c) noexcept : child(c) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
  };

  Sequence() = default;
  explicit Sequence(Handle h) noexcept : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // True while it holds a coroutine that has not been started or awaited.
  bool valid() const noexcept { return static_cast<bool>(handle_); }
  // A name shown in logs; returns the sequence for chaining.
  Sequence&& named(std::string name) && {
    if (handle_) handle_.promise().name = std::move(name);
    return std::move(*this);
  }
  const std::string& name() const;

  // Awaiting a sequence runs it nested and resumes when it ends.
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(std::exchange(handle_, nullptr)); }
  NestedAwaiter operator co_await() & noexcept { return NestedAwaiter(std::exchange(handle_, nullptr)); }

  Handle release() noexcept { return std::exchange(handle_, nullptr); }

 private:
  void reset() noexcept {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// Runs a callable that returns a Sequence, keeping the callable (and so its
// captures) alive inside the sequence's own frame:
//   owner->start_sequence(make_sequence([card, to]() -> Sequence { ... }));
// Without it, a capturing lambda coroutine reads its captures from the lambda
// object, which is usually a temporary gone after the first step.
template <typename F, typename... Args>
Sequence make_sequence(F fn, Args... args) {
  co_await fn(std::move(args)...);
}

// --- waits: each names the clock it uses -----------------------------------

// Resumes in the first frame whose scaled time has advanced by `seconds`
// (never while the time scale is 0). A wait of 0 or less is one frame.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// As WaitSeconds in unscaled (real) time.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes in the sequence phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes in the end-of-frame phase of this frame (after render), or of the
// next frame when awaited during or after that phase.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes as EndOfFrame does, and answers how many end-of-frame moments it
// stands for: 1 while every frame runs. For a tween that only sets what its
// steps compute: `passive` is how many of the coming end-of-frame moments
// only step it (at the present frame time). The headless driver's skipping
// may pass over those frames without resuming it; it then resumes it once,
// at the end of the last frame passed over, with their count, so that every
// frame that runs shows what it showed with the fixed step. The first moment
// that is not passive always runs in its own frame.
struct FrameSteps {
  std::uint64_t passive = 0;
  detail::Runner* runner = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  std::uint64_t await_resume() const noexcept;
};
// Goes on at once when the condition already holds; otherwise it is checked
// in the sequence phase of each later frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double s) { return {s}; }
inline WaitRealSeconds wait_real_seconds(double s) { return {s}; }
inline NextFrame next_frame() { return {}; }
inline EndOfFrame end_of_frame() { return {}; }
inline FrameSteps frame_steps(std::uint64_t passive) { return {passive, nullptr}; }
inline WaitUntil wait_until(std::function<bool()> condition) { return {std::move(condition)}; }

// A started sequence, seen from outside: whether it still runs, and a way to
// stop it. Must not outlive the Engine.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(detail::Runner* r, std::uint64_t serial) : runner_(r), serial_(serial) {}
  bool running() const;
  void stop() const;
  explicit operator bool() const { return running(); }

 private:
  detail::Runner* runner_ = nullptr;
  std::uint64_t serial_ = 0;
};

}  // namespace zorvi::engine
