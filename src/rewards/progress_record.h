#pragma once
// The progress record of an achievement or a daily quest: the stored text
// under the counter's key, a JSON object with two string members in this
// order and without white space,
//
//   {"progress":"3","isClaimed":"False"}
//
// "progress" is the count in decimal, "isClaimed" "True" or "False".
//
// How a stored text reads (read_record):
//   not JSON, not an object, a member missing or not a text   unreadable
//   "progress" not plain decimal digits (a sign, a blank, a
//   fraction, letters), or past 2147483647                       unreadable
//   "progress" negative ("-3")                                  unreadable
//   "isClaimed" any text but "False"                            claimed
// An unreadable record is never counted, raised or paid: Increment and
// Decrement leave it as it is, and a board row shows it as 0 and writes a
// fresh record in its place, so its reward can only be earned again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::game {

struct ProgressRecord {
  std::int32_t progress = 0;
  bool isClaimed = false;
};

// The record a text holds; none when it is unreadable (see above). The
// reason, when asked for, says why.
std::optional<ProgressRecord> read_record(std::string_view text, std::string* why = nullptr);

// The stored text of a record, letter for letter.
std::string record_text(std::int64_t progress, bool isClaimed);

// The progress one more or ten less, kept within 0 .. 2147483647.
std::int32_t raised(std::int32_t progress);
std::int32_t lowered_by_ten(std::int32_t progress);

// The stored "QuestList": `count` list positions joined by commas, each a
// plain number below `list_size`, none twice (pieces after the first `count`
// are not read). None when the text cannot be used; `why` says why.
std::optional<std::vector<int>> quest_positions(std::string_view text, std::size_t list_size, std::size_t count,
                                                std::string* why = nullptr);

}  // namespace zorvi::game
