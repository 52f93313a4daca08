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

// A small, fast, seeded generator (xoshiro128** seeded through splitmix64).
class FastRandom final : public RandomSource {
 public:
  explicit FastRandom(std::uint64_t seed = 0) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    for (auto& word : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

  std::uint32_t next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
  }

  int Range(int min, int maxExclusive) override {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
      const auto threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
      while (low < threshold) {
        m = static_cast<std::uint64_t>(next()) * span;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return min + static_cast<int>(m >> 32);
  }

 private:
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t s_[4] = {};
};

}  // namespace zorvi
