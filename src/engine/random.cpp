/*
 * Each thread has its own generator, created and seeded from entropy at its first use, and both
 * the integer and float draws advance that one state. Integer ranges repeat a draw that would bias
 * the result, so one call may take several steps of the stream, while a float takes exactly one.
 */
#include "engine/random.h"

#include <random>

namespace zorvi::engine {
namespace {

// xoshiro256** seeded through splitmix64.
struct Generator {
  std::uint64_t s[4];
  explicit Generator(std::uint64_t seed) { reseed(seed); }
  void reseed(std::uint64_t x) {
    for (auto& w : s) {
      // Stepping x before mixing gives each word a different input, so even seed 0 avoids the
      // all-zero state, which would yield only zeros.
      x += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      w = z ^ (z >> 31);
    }
  }
  static std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
  std::uint64_t next() {
    std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

std::uint64_t entropy() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

Generator& gen() {
  thread_local Generator g(entropy());
  return g;
}

// Uniform in [0, n) without bias (rejection of the short top range).
std::uint64_t below(std::uint64_t n) {
  // For n = 6 the limit is 4: draws 0 to 3 are rejected and the count left divides evenly by 6. n
  // must not be 0.
  std::uint64_t limit = -n % n;  // 2^64 mod n
  for (;;) {
    std::uint64_t x = gen().next();
    if (x >= limit) return x % n;
  }
}

}  // namespace

void Random::seed(std::uint64_t s) { gen().reseed(s); }

std::uint64_t Random::next_u64() { return gen().next(); }

Random::State Random::state() {
  State st{};
  for (int i = 0; i < 4; ++i) st.s[i] = gen().s[i];
  return st;
}

void Random::restore(const State& st) {
  for (int i = 0; i < 4; ++i) gen().s[i] = st.s[i];
}

int Random::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Widened first because the difference can overflow int: the full int range gives 4294967295.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

// 24 bits fit a float exactly, so both 0 and 1 can be reached.
float Random::value() { return static_cast<float>(gen().next() >> 40) / static_cast<float>((1 << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace zorvi::engine
