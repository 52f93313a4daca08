#pragma once
// Uniform integer draws with an exclusive upper bound. The table's rules draw
// through this interface so that a scene can pass the runtime's shared
// generator and the simulator a fast seeded one.

#include <cstdint>

namespace zorvi {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in [min, maxExclusive); min when the range is empty.
  virtual int Range(int min, int maxExclusive) = 0;
};

// A small, fast, seeded generator (splitmix64: one 64-bit word of state).
class FastRandom final : public RandomSource {
 public:
  explicit FastRandom(std::uint64_t seed = 0) { reseed(seed); }

  void reseed(std::uint64_t seed) { state_ = seed; }

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  int Range(int min, int maxExclusive) override {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(below(static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min)));
  }

  // Range(0, span) for span >= 1, without the virtual call: the same draws.
  std::uint64_t below(std::uint64_t span) {
    // Lemire's multiply-and-reject on 64 bits: unbiased.
    __extension__ using Wide = unsigned __int128;
    Wide m = static_cast<Wide>(next()) * span;
    auto low = static_cast<std::uint64_t>(m);
    if (low < span) {
      const std::uint64_t threshold = (0 - span) % span;
      while (low < threshold) {
        m = static_cast<Wide>(next()) * span;
        low = static_cast<std::uint64_t>(m);
      }
    }
    return static_cast<std::uint64_t>(m >> 64);
  }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace zorvi
