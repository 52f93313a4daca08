/*
 * Checks the sheet's shape in steps and derives names from its text. The whole answer must be an
 * object, and a row becomes a SheetRow only when its three members are strings; a malformed row
 * gives nullopt or false, so a caller can skip it and go on. The functions share no state.
 */
#include "online/sheet.h"

#include <cstdint>
#include <cstdio>

#include "online/bounded_json.h"
#include "platform/data_dir.h"

namespace zorvi::game {
namespace {

// XORs in each byte, then multiplies, wrapping at 64 bits. The result is part of the icon file
// names, so changing a constant orphans the icons already cached.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::optional<nlohmann::json> read_sheet_answer(std::string_view body, std::string* error) {
  std::optional<nlohmann::json> parsed = parse_bounded_json(body, error);
  if (parsed && !parsed->is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return parsed;
}

std::optional<SheetRow> read_sheet_row(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  auto text = [&row](const char* key) -> const std::string* {
    auto it = row.find(key);
    // Points into `row` instead of copying; the strings are copied only when the SheetRow is
    // built.
    return it != row.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* name = text("App_Name");
  const std::string* package = text("Package_Name");
  const std::string* image = text("Image");
  if (!name || !package || !image) return std::nullopt;
  return SheetRow{*name, *package, *image};
}

bool is_own_row(const nlohmann::json& row, const std::string& own_id) {
  if (!row.is_object()) return false;
  auto it = row.find("Package_Name");
  return it != row.end() && it->is_string() && it->get_ref<const std::string&>() == own_id;
}

std::string icon_file_name(std::string_view app_name) {
  // A hash of the whole name, so that two names that reduce alike keep two files.
  std::string safe = platform::safe_file_name(app_name).substr(0, 48);
  // Sixteen hex digits and the terminator. The longest result is 48 + 1 + 16 + 4 = 69 bytes.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(app_name)));
  return safe + "-" + hash + ".png";
}

std::string first_code_points(const std::string& s, std::size_t n) {
  std::size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    // Steps over a lead byte, then its continuation bytes (10xxxxxx), so no character is split.
    // "aéb" with n = 2 moves i to 1, then 3 of 4 bytes, and gives "aé…".
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++count;
  }
  return i < s.size() ? s.substr(0, i) + "…" : s;
}

}  // namespace zorvi::game
