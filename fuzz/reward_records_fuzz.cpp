// Stored texts of the rewards: a progress record and the day's quest list.
// Whatever they hold, they read as something sound or as unreadable, and a
// record that reads writes back to the same reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "rewards/progress_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi::game;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto record = read_record(text)) {
    if (record->progress < 0) std::abort();
    const auto again = read_record(record_text(record->progress, record->isClaimed));
    if (!again || again->progress != record->progress || again->isClaimed != record->isClaimed) std::abort();
  }

  // The list's size rides on the first byte, so short and long lists are both tried.
  const std::size_t list_size = size > 0 ? data[0] % 16 : 0;
  const std::string_view list = size > 0 ? text.substr(1) : text;
  if (const auto positions = quest_positions(list, list_size, 3)) {
    if (positions->size() != 3) std::abort();
    if (std::set<int>(positions->begin(), positions->end()).size() != 3) std::abort();
    for (int p : *positions)
      if (p < 0 || static_cast<std::size_t>(p) >= list_size) std::abort();
  }
  return 0;
}
