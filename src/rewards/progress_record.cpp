/*
 * Translates stored reward texts to values and back, with no state of its own. The readers refuse
 * doubtful input as a whole, returning nullopt and a reason instead of a partly read value.
 * read_record and record_text are the two directions of one format, and raised and lowered_by_ten
 * change the count without leaving its range.
 */
#include "rewards/progress_record.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <limits>
#include <nlohmann/json.hpp>

namespace zorvi::game {

namespace {

// Lets each check refuse in one line; a null why just drops the reason.
std::optional<ProgressRecord> refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<ProgressRecord> read_record(std::string_view text, std::string* why) {
  // With exceptions off, broken text comes back as a discarded value, which has to be tested
  // before any other use.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return refuse(why, "not JSON");
  if (!j.is_object()) return refuse(why, "not a JSON object");
  const auto p = j.find("progress");
  const auto c = j.find("isClaimed");
  if (p == j.end() || c == j.end()) return refuse(why, "a member is missing");
  if (!p->is_string() || !c->is_string()) return refuse(why, "a member is not a text");
  const std::string& digits = p->get_ref<const std::string&>();
  // from_chars accepts a minus sign, so "-3" would otherwise parse as a valid number.
  if (digits.empty() || digits.front() == '-') return refuse(why, "\"progress\" is not a count from 0");
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) return refuse(why, "\"progress\" is past 2147483647");
  // from_chars stops at the first character it cannot use: "3x" yields 3 without an error, and
  // only the end pointer shows the rest.
  if (ec != std::errc() || end != digits.data() + digits.size()) return refuse(why, "\"progress\" is not a number");
  return ProgressRecord{value, c->get_ref<const std::string&>() != "False"};
}

std::string record_text(std::int64_t progress, bool isClaimed) {
  // Members in this order, as the stored form has them.
  nlohmann::ordered_json j;
  j["progress"] = std::to_string(progress);
  j["isClaimed"] = isClaimed ? "True" : "False";
  return j.dump();
}

std::int32_t raised(std::int32_t progress) {
  // Tested before adding, since signed overflow is undefined; the maximum stays as it is.
  return progress < std::numeric_limits<std::int32_t>::max() ? progress + 1 : progress;
}

// 12 becomes 2, while 7 becomes 0.
std::int32_t lowered_by_ten(std::int32_t progress) { return progress - 10 > 0 ? progress - 10 : 0; }

std::optional<std::vector<int>> quest_positions(std::string_view text, std::size_t list_size, std::size_t count,
                                                std::string* why) {
  std::string ignored;
  // From here on a reason can be written without testing the pointer.
  if (!why) why = &ignored;
  std::vector<int> out;
  std::size_t from = 0;
  while (out.size() < count) {
    // After the last piece from lies one past the end: "4,7" has size 3 and leaves from at 4. A
    // trailing comma leaves it equal to the size, so one more empty piece is read and refused if
    // positions are still wanted.
    if (from > text.size()) break;
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view piece(text.data() + from, comma - from);
    int value = -1;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
      *why = "a piece is not a number";
      return std::nullopt;
    }
    if (value < 0 || static_cast<std::size_t>(value) >= list_size) {
      *why = "a position is past the list";
      return std::nullopt;
    }
    out.push_back(value);
    from = comma + 1;
  }
  if (out.size() < count) {
    *why = "fewer positions than a day's quests";
    return std::nullopt;
  }
  // A set drops duplicates, so a smaller size means some position was repeated.
  if (std::set<int>(out.begin(), out.end()).size() != out.size()) {
    *why = "a position twice";
    return std::nullopt;
  }
  return out;
}

}  // namespace zorvi::game
