#pragma once
// Reading the more-games sheet, which comes from outside: its answer, its
// rows, and the names made from them (the icon's file, the shown name).
// Plain functions on text, tried by the fuzz target more_games_sheet.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zorvi::game {

// The answer as a JSON object (nested at most 64 deep); nullopt with *error.
std::optional<nlohmann::json> read_sheet_answer(std::string_view body, std::string* error);

struct SheetRow {
  std::string App_Name;
  std::string Package_Name;
  std::string Image;
};

// The three members of a row, each a string; nullopt when the row is not an
// object or lacks one of them.
std::optional<SheetRow> read_sheet_row(const nlohmann::json& row);

// Whether a row lists this game itself (its "Package_Name" is `own_id`).
bool is_own_row(const nlohmann::json& row, const std::string& own_id);

// The icon's cache file name for an app name: a readable part reduced to
// [A-Za-z0-9._-], a hash of the whole name, ".png". Never holds '/', never
// starts with '.', at most 70 bytes.
std::string icon_file_name(std::string_view app_name);

// The first `n` code points of UTF-8 text, with "…" when cut.
std::string first_code_points(const std::string& text, std::size_t n);

}  // namespace zorvi::game
