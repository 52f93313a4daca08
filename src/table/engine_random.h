#pragma once
// The rules' random draws served by the runtime's shared generator, so that a
// seeded runtime replays a whole table.

#include "rules/random_source.h"
#include "engine/random.h"

namespace zorvi::game {

class EngineRandom final : public RandomSource {
 public:
  int Range(int min, int maxExclusive) override { return engine::Random::Range(min, maxExclusive); }
};

inline EngineRandom& engineRandom() {
  static EngineRandom random;
  return random;
}

}  // namespace zorvi::game
