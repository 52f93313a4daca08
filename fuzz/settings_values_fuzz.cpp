// Stored settings of any form and value: the input is cut into rows
// (key, form, value) written straight into a settings database, which is
// then opened through the store and read through every typed property.
//
// Input: rows separated by 0xFF; in each row the key, the form and the
// value are separated by 0xFE. The value's first byte picks what SQLite
// holds: 'i' an integer of the rest's digits, 'r' a real, 'b' a blob,
// 'n' NULL, anything else the text of all the bytes.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_files.h"
#include "platform/log.h"
#include "platform/sqlite_settings_store.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"

namespace {

std::vector<std::string_view> cut(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

void bind_value(sqlite3_stmt* st, std::string_view v) {
  const std::string rest(v.empty() ? std::string_view() : v.substr(1));
  switch (v.empty() ? 't' : v[0]) {
    case 'i': sqlite3_bind_int64(st, 3, std::strtoll(rest.c_str(), nullptr, 10)); break;
    case 'r': sqlite3_bind_double(st, 3, std::strtod(rest.c_str(), nullptr)); break;
    case 'b': sqlite3_bind_blob(st, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT); break;
    case 'n': sqlite3_bind_null(st, 3); break;
    default: sqlite3_bind_text(st, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
}

// The database a store of this version writes, holding the rows of `input`
// whatever their form (the form's check is switched off to write them).
bool write_database(const std::string& file, std::string_view input) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints = ON;"
                         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
                         " form TEXT NOT NULL CHECK (form IN ('int', 'float', 'text')), value ANY) STRICT;"
                         "PRAGMA user_version = 1;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2, ?3)", -1, &st, nullptr) == SQLITE_OK;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (std::string_view row : cut(input, '\xff')) {
    if (!ok) break;
    const auto f = cut(row, '\xfe');
    sqlite3_bind_text(st, 1, f[0].data(), static_cast<int>(f[0].size()), SQLITE_TRANSIENT);
    const std::string_view form = f.size() > 1 ? f[1] : std::string_view("text");
    sqlite3_bind_text(st, 2, form.data(), static_cast<int>(form.size()), SQLITE_TRANSIENT);
    bind_value(st, f.size() > 2 ? f[2] : std::string_view());
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorvi::platform::set_log_sink([](zorvi::platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi;
  if (size > 4096) return -1;
  fuzz::empty_scratch_folder();
  const std::string file = (fuzz::scratch_folder() / "settings.db").string();
  if (!write_database(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  auto store = platform::SqliteSettingsStore::open(file);
  UserPrefs::set_store(store.get());
  (void)UserPrefs::Coins();
  (void)UserPrefs::GamesPlayed();
  (void)UserPrefs::GamesWon();
  (void)UserPrefs::RateUs();
  (void)UserPrefs::LastRewardedDay();
  (void)UserPrefs::UserName();
  (void)UserPrefs::Sound();
  (void)UserPrefs::Notification();
  (void)UserPrefs::Language();
  (void)UserPrefs::CardFace();
  (void)UserPrefs::CardBack();
  (void)UserPrefs::Background();
  (void)UserPrefs::Tabel();
  for (std::string_view key : {Constants::cardFace, Constants::cardBack, Constants::background, Constants::table,
                               Constants::coin, Constants::gamesPlayed, Constants::gamesWon, Constants::userName,
                               Constants::sound, Constants::notification, Constants::language, Constants::rate}) {
    (void)store->get_int(key);
    (void)store->get_float(key);
    (void)store->get_string(key);
    (void)store->form_of(key);
  }
  store->for_each([](const std::string&, const platform::SettingValue&) {});
  // A write after reading what was there must read back.
  UserPrefs::set_Coins(1234);
  if (UserPrefs::Coins() != 1234) std::abort();
  UserPrefs::set_store(nullptr);
  return 0;
}
