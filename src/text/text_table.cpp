/*
 * Finds, reads and checks the text table, and keeps one copy for the whole process.
 * authored_text_table() reads it at first use through text_table_path(), load_text_table() and
 * parse_text_table(); later calls return the kept result. A failure comes back as a table with an
 * error text instead of entries, and it too is kept until reload_text_table().
 */
#include "text/text_table.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zorvi::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRelativePath = "assets/text/strings.json";
constexpr const char* kMembers[] = {"Key", "ValueE", "ValueH", "ValueG"};
// Far above any table of ours; a file larger than this is not one, and is
// not read into memory.
constexpr std::uintmax_t kMaxBytes = 4u << 20;

TextTable refused(std::string where, std::string why) {
  TextTable t;
  t.error = std::move(where) + ": " + std::move(why);
  return t;
}

std::mutex g_path_mutex;   // guards g_override
std::mutex g_table_mutex;  // guards g_table
fs::path g_override;
std::optional<TextTable> g_table;

// Called with g_table_mutex held.
const TextTable& read_locked() {
  // text_table_path() locks g_path_mutex while g_table_mutex is held; with a single std::mutex for
  // both, one thread would lock it twice.
  const fs::path path = text_table_path();
  if (path.empty()) {
    g_table = refused(kRelativePath, "not found beside the executable or above it");
  } else {
    g_table = load_text_table(path);
  }
  if (!g_table->loaded)
    engine::Log::error("text table not used, labels keep their authored text: ", g_table->error);
  return *g_table;
}

}  // namespace

TextTable parse_text_table(std::string_view json, std::string_view where) {
  const std::string w(where);
  auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return refused(w, "not JSON");
  if (!doc.is_array()) return refused(w, "not an array of entries");
  TextTable t;
  t.entries.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    const std::string at = w + ": entry " + std::to_string(i);
    if (!e.is_object()) return refused(at, "not an object");
    // All four members are checked before they are read below, as operator[] on a const object
    // needs the key to exist. One bad entry refuses the whole table, including the entries already
    // read.
    for (const char* m : kMembers) {
      auto it = e.find(m);
      if (it == e.end()) return refused(at, std::string("has no \"") + m + "\"");
      if (!it->is_string()) return refused(at, std::string("\"") + m + "\" is not a string");
    }
    t.entries.push_back({e["Key"].get<std::string>(), e["ValueE"].get<std::string>(),
                         e["ValueH"].get<std::string>(), e["ValueG"].get<std::string>()});
    t.index.emplace(t.entries.back().Key, t.entries.size() - 1);  // the first of a key wins
  }
  t.loaded = true;
  return t;
}

TextTable load_text_table(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    TextTable t = refused(path.string(), "cannot be read");
    t.path = path.string();
    return t;
  }
  // The limit is 4 << 20 = 4194304 bytes; a file of exactly that size still passes.
  if (size > kMaxBytes) {
    TextTable t = refused(path.string(), "larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB");
    t.path = path.string();
    return t;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TextTable t = parse_text_table(text, path.string());
  t.path = path.string();
  return t;
}

fs::path text_table_path() {
  {
    std::lock_guard lock(g_path_mutex);
    // The override goes before the environment variable, and both before the search; neither is
    // checked for existence here, so a wrong path fails in load_text_table().
    if (!g_override.empty()) return g_override;
  }
  if (const char* env = std::getenv("ZORVI_TEXT_TABLE"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    fs::path candidate = dir / kRelativePath;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    // The parent of the root is the root itself, so without this the walk would never end.
    if (dir == dir.root_path()) break;
  }
  return {};
}

void set_text_table_path(fs::path path) {
  std::lock_guard lock(g_path_mutex);
  // A table already read stays in use; the new path counts from the next read.
  g_override = std::move(path);
}

const TextTable& authored_text_table() {
  std::lock_guard lock(g_table_mutex);
  if (g_table) return *g_table;
  return read_locked();
}

const TextTable& reload_text_table() {
  std::lock_guard lock(g_table_mutex);
  // Destroys the old table, so references from earlier authored_text_table() calls must not be
  // used after this.
  g_table.reset();
  return read_locked();
}

}  // namespace zorvi::game
