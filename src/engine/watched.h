#pragma once
// A field that wakes its followers when its value changes: reads and writes
// as the plain value, so the code that sets it stays as it was.
//
//   engine::Watched<int> currentTurn{0};
//   currentTurn.wake_on_change(glow);   // glow->wake() at every change
//   currentTurn = 3;                    // wakes it
//   int seat = currentTurn;             // reads the value

#include <utility>

#include "engine/game_object.h"

namespace zorvi::engine {

template <typename T>
class Watched {
 public:
  Watched() = default;
  explicit Watched(T v) : value_(std::move(v)) {}
  // A copy is the value alone: the followers stay with the field.
  Watched(const Watched& o) : value_(o.value_) {}
  Watched& operator=(const Watched& o) { return *this = o.value_; }

  Watched& operator=(T v) {
    if (!(v == value_)) {
      value_ = std::move(v);
      followers_.wake();
    }
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT: implicit by design
  const T& get() const { return value_; }

  void wake_on_change(Behaviour* b) { followers_.add(b); }

 private:
  T value_{};
  Wakers followers_;
};

}  // namespace zorvi::engine
