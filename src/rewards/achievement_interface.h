#pragma once
// Achievement counters: game events raise a counter by one. A counter's
// progress record is the stored text under its key, for example
// {"progress":"3","isClaimed":"False"}; a counter counts only once its record
// exists (the achievements board creates the records).

#include <string>
#include <string_view>

namespace zorvi::game {

class AchievementInterface {
 public:
  // Raises counter `id` by one; nothing happens when its record is missing
  // or does not parse (logged).
  static void Increment(std::string_view id);
  // Lowers counter `id` by ten, not below 0, and marks it unclaimed.
  static void Decrement(std::string_view id);

  // The record text for a progress and claim state.
  static std::string record(long long progress, bool isClaimed);
};

}  // namespace zorvi::game
