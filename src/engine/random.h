// The shared random generator: one per thread, seeded from entropy unless
// seed() is called. The same seed gives the same numbers on every platform.
#pragma once

#include <cstdint>

namespace zorvi::engine {

class Random {
 public:
  static void seed(std::uint64_t s);
  // Uniform integer in [min, max_exclusive); min when the range is empty.
  static int Range(int min, int max_exclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float value();
  static std::uint64_t next_u64();

  // The generator's whole state: draws made after state() are undone by
  // restore() (a side stream that leaves the game's draws as they were).
  struct State {
    std::uint64_t s[4];
  };
  static State state();
  static void restore(const State& state);
};

}  // namespace zorvi::engine
