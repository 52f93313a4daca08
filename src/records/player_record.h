#pragma once
// The player record of the record server and the reading of request bodies.
//
// Bodies are read strictly: one JSON object whose members are all strings,
// each named member present exactly once, nothing else. A body that does not
// read gives a BodyError that says what is wrong in one line, without echoing
// more than a short piece of the input.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace zorvi::records {

// One stored record; the members on the wire are named as the fields, in this
// order: "GAME", "NAME", "FBID", "EMAIL".
struct PlayerRecord {
  std::string GAME;
  std::string NAME;
  std::string FBID;
  std::string EMAIL;

  bool operator==(const PlayerRecord&) const = default;
};

// Longest member values accepted, in bytes of UTF-8.
inline constexpr std::size_t kMaxGameBytes = 64;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxFbidBytes = 128;
inline constexpr std::size_t kMaxEmailBytes = 254;

// The largest body read at all; longer ones are refused before parsing.
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

struct BodyError {
  std::string message;
};

// The body of "/gameaddplayer" and "/gameupdateplayer": the four members.
// "GAME" must not be empty; the others may be (a player with nothing stored
// sends them empty). No value may hold a control character.
std::variant<PlayerRecord, BodyError> read_record_body(std::string_view body);

// The body of "/gamegetplayer": the single member "FBID".
struct FbidQuery {
  std::string FBID;
};
std::variant<FbidQuery, BodyError> read_fbid_body(std::string_view body);

// The record as a JSON object, members in wire order; and as its compact text.
nlohmann::ordered_json record_value(const PlayerRecord& record);
std::string record_json(const PlayerRecord& record);

}  // namespace zorvi::records
