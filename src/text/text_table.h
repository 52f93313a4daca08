#pragma once
// The authored text table: one entry per key with its English, Hindi and
// Gujarati text, kept in assets/text/strings.json as a JSON array of objects
//
//   [{"Key": "play", "ValueE": "Play", "ValueH": "खेलें", "ValueG": "રમો"}, ...]
//
// Where the file is read from, first found wins:
//   1. the path given to set_text_table_path (tests);
//   2. $ZORVI_TEXT_TABLE;
//   3. assets/text/strings.json in the executable's folder or the nearest
//      folder above it that has one (the source tree for a build inside it).
//
// A file that is not the table (not JSON, not an array of objects, a member
// missing or not a string, larger than 4 MB) is refused as a whole: the table is empty and the
// labels keep their authored text. Nothing here throws.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::game {

// One entry of the table. Keys are compared exactly (case-sensitive).
struct LocalizationData {
  std::string Key;
  std::string ValueE;
  std::string ValueH;
  std::string ValueG;
};

struct TextTable {
  std::vector<LocalizationData> entries;  // in file order; the first of a key wins
  bool loaded = false;                    // false: no file, or a file refused
  std::string error;                      // why it was not loaded; empty when it was
  std::string path;                       // the file read (or looked for)
  // The first entry of a key (nullptr when none), without a walk of the list.
  const LocalizationData* find(std::string_view key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second];
  }
  // Key -> place of its first entry in `entries`, filled by the parse.
  std::map<std::string, std::size_t, std::less<>> index;
};

// Reads the table from JSON text; `where` names the source in the error.
TextTable parse_text_table(std::string_view json, std::string_view where = "text table");
// Reads the table from a file.
TextTable load_text_table(const std::filesystem::path& path);

// The path the game reads the table from (see above); empty when none is found.
std::filesystem::path text_table_path();
// Overrides the path (empty: back to the search). Takes effect at the next
// reload_text_table().
void set_text_table_path(std::filesystem::path path);

// The game's table, read on first use and kept for the run (the reference
// holds until the next reload_text_table). A failure is
// logged once, as one line, when it is read.
const TextTable& authored_text_table();
// Reads the table again (tests, after set_text_table_path).
const TextTable& reload_text_table();

}  // namespace zorvi::game
