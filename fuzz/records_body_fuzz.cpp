// Request bodies of the player-record server. Whatever they hold, they read
// as a record within the limits or as one short error line, and a record
// that reads writes back to the same reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "records/player_record.h"

namespace {

using namespace zorvi::records;

void check_error(const BodyError& error) {
  if (error.message.empty() || error.message.size() > 200) std::abort();
  if (error.message.find('\n') != std::string::npos) std::abort();
}

bool has_control_character(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  const auto record = read_record_body(body);
  if (const auto* error = std::get_if<BodyError>(&record)) {
    check_error(*error);
  } else {
    const PlayerRecord& r = std::get<PlayerRecord>(record);
    if (r.GAME.empty() || r.GAME.size() > kMaxGameBytes || r.NAME.size() > kMaxNameBytes ||
        r.FBID.size() > kMaxFbidBytes || r.EMAIL.size() > kMaxEmailBytes) {
      std::abort();
    }
    for (const std::string* value : {&r.GAME, &r.NAME, &r.FBID, &r.EMAIL}) {
      if (has_control_character(*value)) std::abort();
    }
    const auto again = read_record_body(record_json(r));
    if (!std::holds_alternative<PlayerRecord>(again) || std::get<PlayerRecord>(again) != r) std::abort();
  }

  const auto query = read_fbid_body(body);
  if (const auto* error = std::get_if<BodyError>(&query)) {
    check_error(*error);
  } else if (std::get<FbidQuery>(query).FBID.size() > kMaxFbidBytes ||
             has_control_character(std::get<FbidQuery>(query).FBID)) {
    std::abort();
  }
  return 0;
}
