#pragma once
// The pace of the table, the player's choice, stored under "TablePace" as
// "Normal" (the authored timings, the default), "Fast" (about twice as fast)
// or "Instant" (the waits and flights all but gone). Any other stored value
// reads as Normal. It is applied to the table's scaled time as a factor of
// its own (engine::Time::set_pace), so the table's own pauses and time
// scales work as they do at any pace, and the rules never see it.

#include <string_view>

namespace zorvi {

enum class TablePace { Normal, Fast, Instant };

struct TablePaceSetting {
  static constexpr const char* kKey = "TablePace";

  static TablePace stored();
  static void store(TablePace pace);
  // The factor on the table's scaled time.
  static double factor(TablePace pace);
  static std::string_view name(TablePace pace);
  static TablePace from_name(std::string_view name);
};

}  // namespace zorvi
