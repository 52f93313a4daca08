/*
 * Turns the authored JSON into the four theme catalogues, and reads and rewrites the stored lists
 * of bought ids. Parsing goes by the art's counts and not by the file's length, so each catalogue
 * comes out complete even from an empty or broken file, with the gaps free. The list functions
 * work on text alone and leave loading and saving to their callers.
 */
#include "shop/theme_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "art/card_counts.h"
#include "engine/log.h"
#include "platform/authored_files.h"
#include "profile/constants.h"

namespace zorvi::game {

namespace {

namespace fs = std::filesystem;
using Enums::ThemeItem;

constexpr const char* kRelativeFolder = "assets/shop";
constexpr const char* kFile = "themes.json";
// 1u << 20 is 1,048,576 bytes, the size limit handed to the file reader.
constexpr std::uintmax_t kMaxBytes = 1u << 20;
// Empty means no folder was set. Being thread_local, a folder set on one thread is not seen by
// another.
thread_local fs::path g_folder;

// The JSON arrays share their names with the stored bought lists, so changing a key there also
// changes what the parser looks for.
const char* member_of(ThemeItem kind) { return bought_list_key(kind); }

std::vector<Themes>& list_of(ThemeCatalogues& c, ThemeItem kind) {
  switch (kind) {
    case ThemeItem::CardFace: return c.CardFaces;
    case ThemeItem::CardBack: return c.CardBack;
    case ThemeItem::Background: return c.Background;
    case ThemeItem::Table: break;
  }
  return c.Tables;
}

std::string read_file() {
  const fs::path path = shop_data_folder() / kFile;
  std::optional<std::string> text = platform::read_authored_file(path, kMaxBytes);
  if (!text) engine::Log::error("shop data ", path.string(), ": not found or not a catalogue of ours; every theme free");
  // Empty text is not valid JSON, so a missing file follows the parser's path for bad input and
  // still gives full catalogues.
  return std::move(text).value_or(std::string());
}

// A whole number of plain digits, nothing else.
bool whole_number(std::string_view piece, int* out) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so from_chars cannot overflow
  // and its result needs no check.
  if (piece.empty() || piece.size() > 9) return false;
  for (char c : piece)
    if (c < '0' || c > '9') return false;
  std::from_chars(piece.data(), piece.data() + piece.size(), *out);
  return true;
}

}  // namespace

const std::vector<Themes>& ThemeCatalogues::of(ThemeItem kind) const {
  // The cast lets one switch serve both uses; the list goes back out as const and is not changed
  // here.
  return list_of(const_cast<ThemeCatalogues&>(*this), kind);
}

int catalogue_size(ThemeItem kind) {
  switch (kind) {
    case ThemeItem::CardFace: return art::kFaceSetCount;
    case ThemeItem::CardBack: return art::kCardBackCount;
    case ThemeItem::Background: return art::kBackgroundCount;
    case ThemeItem::Table: return art::kTableCount;
  }
  return 0;
}

const char* bought_list_key(ThemeItem kind) {
  switch (kind) {
    case ThemeItem::CardFace: return "CardFace";
    case ThemeItem::CardBack: return "CardBack";
    case ThemeItem::Background: return "Background";
    case ThemeItem::Table: return "Table";
  }
  return "";
}

const char* choice_key(ThemeItem kind) {
  switch (kind) {
    case ThemeItem::CardFace: return Constants::cardFace.data();
    case ThemeItem::CardBack: return Constants::cardBack.data();
    case ThemeItem::Background: return Constants::background.data();
    case ThemeItem::Table: return Constants::table.data();
  }
  return "";
}

std::string theme_picture(ThemeItem kind, int id) {
  const std::string n = std::to_string(id);
  switch (kind) {
    case ThemeItem::CardFace: return "card/face/" + n + "/51";
    case ThemeItem::CardBack: return "card/back/" + n;
    case ThemeItem::Background: return "bg/" + n;
    case ThemeItem::Table: return "table/" + n;
  }
  return {};
}

int chosen_index(ThemeItem kind, int stored) { return stored >= 0 && stored < catalogue_size(kind) ? stored : 0; }

ThemeCatalogues parse_theme_catalogues(std::string_view json, std::string_view where) {
  ThemeCatalogues out;
  // With exceptions off, malformed text gives a discarded value instead of throwing.
  const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  // Only logged: entries then stays null for each kind, and the loop below fills in free themes.
  if (doc.is_discarded() || !doc.is_object()) engine::Log::error(where, ": not a JSON object; every theme free");
  for (ThemeItem kind : kThemeKinds) {
    std::vector<Themes>& list = list_of(out, kind);
    const int size = catalogue_size(kind);
    const nlohmann::json* entries = nullptr;
    if (doc.is_object()) {
      auto it = doc.find(member_of(kind));
      if (it != doc.end() && it->is_array()) entries = &*it;
    }
    for (int id = 0; id < size; ++id) {
      Themes t{id, kind, false, 0, theme_picture(kind, id)};
      // Entries are matched by position and must also state that position as their id. If the file
      // holds ids 0, 2, 3, position 1 finds id 2 and position 2 finds id 3, so both are refused,
      // and position 3 finds nothing; all three become free.
      const nlohmann::json* e = entries && id < static_cast<int>(entries->size()) ? &(*entries)[static_cast<std::size_t>(id)] : nullptr;
      if (e) {
        // The order of the tests matters: value() throws on anything but an object, and operator[]
        // on a const json needs the key to be there. The price is compared as long long, so an
        // accepted one fits the int it is cast to.
        const bool ok = e->is_object() && e->value("id", -1) == id && e->contains("isBuyable") &&
                        (*e)["isBuyable"].is_boolean() && e->contains("price") && (*e)["price"].is_number_integer() &&
                        (*e)["price"].get<long long>() >= 0 && (*e)["price"].get<long long>() <= 100000000;
        if (ok) {
          t.isBuyable = (*e)["isBuyable"].get<bool>();
          // A free theme costs 0 even when the file gives it a price.
          t.price = t.isBuyable ? static_cast<int>((*e)["price"].get<long long>()) : 0;
        } else {
          engine::Log::error(where, ": ", member_of(kind), " entry ", id, " is not a theme of ours; it is free");
        }
      }
      list.push_back(std::move(t));
    }
    if (entries && static_cast<int>(entries->size()) > size)
      engine::Log::error(where, ": ", member_of(kind), " has ", entries->size(), " entries, the art draws ", size,
                         "; the rest left out");
  }
  return out;
}

ThemeCatalogues authored_theme_catalogues() { return parse_theme_catalogues(read_file(), kFile); }

fs::path shop_data_folder() {
  // A folder that was set wins over the platform's lookup; setting an empty path brings the lookup
  // back.
  if (!g_folder.empty()) return g_folder;
  return platform::authored_folder("ZORVI_SHOP_DATA", kRelativeFolder);
}

void set_shop_data_folder(fs::path folder) { g_folder = std::move(folder); }

// With size 7, "3,x,3,9,1," gives 3 and 1: x is no number, the second 3 is a repeat and 9 is past
// the end. "3,1" gives only 3.
std::vector<int> read_bought_list(std::string_view text, int size) {
  std::vector<int> ids;
  std::size_t start = 0;
  // Only pieces followed by a comma count: the one after the last comma is
  // what a list ends with (empty in the stored form).
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
    const std::string_view piece = text.substr(start, comma - start);
    // Moved on before the checks, since a skipped piece would otherwise be found again without
    // end.
    start = comma + 1;
    int id = -1;
    // whole_number accepts digits only, so an id cannot be negative and the upper bound is enough.
    if (!whole_number(piece, &id) || id >= size) continue;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    ids.push_back(id);
  }
  return ids;
}

// An id at or beyond size is never found, even if the text contains it.
bool is_bought_in(std::string_view text, int id, int size) {
  const std::vector<int> ids = read_bought_list(text, size);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An id already in the list moves to the end instead of appearing twice: "3,1," with 3 becomes
// "1,3,". Pieces the reader skips are dropped from the result. The new id is not checked against
// size, so the caller does that.
std::string with_bought(std::string_view text, int id, int size) {
  std::string out;
  for (int kept : read_bought_list(text, size))
    if (kept != id) out += std::to_string(kept) + ",";
  return out + std::to_string(id) + ",";
}

}  // namespace zorvi::game
