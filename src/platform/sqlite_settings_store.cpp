#include "platform/sqlite_settings_store.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/sqlite_connection.h"

namespace zorvi::platform {
namespace {

// Binds with SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's
// buffers may go away before the statement runs.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

float to_float(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Statements are reset on every exit so no read transaction stays open.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

SqliteSettingsStore::Connection::~Connection() {
  sqlite3_finalize(select_one);
  sqlite3_finalize(select_all);
  sqlite3_finalize(upsert);
  sqlite3_close_v2(db);
}

int SqliteSettingsStore::Connection::prepare() {
  int rc = sqlite3_prepare_v2(db, "SELECT form, value FROM settings WHERE key = ?1", -1, &select_one, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db, "SELECT key, form, value FROM settings ORDER BY key", -1, &select_all, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO settings(key, form, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET form = excluded.form, value = excluded.value",
                            -1, &upsert, nullptr);
  }
  return rc;
}

std::string sqlite_error(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db && sqlite3_errcode(db) == rc) {
    std::string detail = sqlite3_errmsg(db);
    if (detail != text) text += " (" + detail + ")";
  }
  return text;
}

std::optional<SettingValue> decode_row(sqlite3_stmt* statement, int form_column, std::string* problem) {
  const std::string form = column_text(statement, form_column);
  const int value_column = form_column + 1;
  const int type = sqlite3_column_type(statement, value_column);
  if (form == "int" && type == SQLITE_INTEGER) {
    sqlite3_int64 value = sqlite3_column_int64(statement, value_column);
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(value);
    }
    *problem = "an int out of the 32-bit range (" + std::to_string(value) + ")";
    return std::nullopt;
  }
  // SQLite stores a NaN as NULL; other tools may write a whole number.
  if (form == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
    if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return to_float(sqlite3_column_double(statement, value_column));
  }
  if (form == "text" && type == SQLITE_TEXT) return column_text(statement, value_column);
  static constexpr const char* kTypeNames[] = {"?", "integer", "real", "text", "blob", "null"};
  *problem = "a value of type " + std::string(kTypeNames[type >= 1 && type <= 5 ? type : 0]) +
             " marked as form \"" + form + "\"";
  return std::nullopt;
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

std::optional<SettingValue> SqliteSettingsStore::load(std::string_view key) {
  if (!connection_) {
    auto it = memory_.find(key);
    return it == memory_.end() ? std::nullopt : std::optional<SettingValue>(it->second);
  }
  sqlite3_stmt* statement = connection_->select_one;
  std::optional<SettingValue> result;
  int rc = SQLITE_OK;
  {
    ResetOnExit reset{statement};
    rc = bind_text(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      std::string problem;
      result = decode_row(statement, 0, &problem);
      if (!result) {
        report_once(key, "settings: key \"" + std::string(key) + "\" holds " + problem + "; reading it as absent");
      }
      return result;
    }
    if (rc == SQLITE_DONE) return std::nullopt;
  }
  fall_back_to_memory("cannot read \"" + std::string(key) + "\": " + sqlite_error(connection_->db, rc));
  return load(key);
}

void SqliteSettingsStore::save(std::string_view key, const SettingValue& value) {
  if (!connection_) {
    memory_.insert_or_assign(std::string(key), value);
    return;
  }
  sqlite3_stmt* statement = connection_->upsert;
  int rc = SQLITE_OK;
  {
    ResetOnExit reset{statement};
    rc = bind_text(statement, 1, key);
    if (rc == SQLITE_OK) rc = bind_text(statement, 2, form_name(form_of_value(value)));
    if (rc == SQLITE_OK) {
      switch (form_of_value(value)) {
        case ValueForm::Int: rc = sqlite3_bind_int(statement, 3, std::get<std::int32_t>(value)); break;
        case ValueForm::Float: rc = sqlite3_bind_double(statement, 3, std::get<float>(value)); break;
        case ValueForm::Text: rc = bind_text(statement, 3, std::get<std::string>(value)); break;
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return;
  }
  fall_back_to_memory("cannot write \"" + std::string(key) + "\": " + sqlite_error(connection_->db, rc));
  memory_.insert_or_assign(std::string(key), value);
}

void SqliteSettingsStore::for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) {
  if (connection_) {
    sqlite3_stmt* statement = connection_->select_all;
    ResetOnExit reset{statement};
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string problem;
      if (auto value = decode_row(statement, 1, &problem)) visit(column_text(statement, 0), *value);
    }
    if (rc == SQLITE_DONE) return;
    log_line(LogLevel::Error, "settings: cannot list " + file_.string() + ": " + sqlite_error(connection_->db, rc));
    return;
  }
  for (const auto& [key, value] : memory_) visit(key, value);
}

void SqliteSettingsStore::fall_back_to_memory(const std::string& why) {
  log_line(LogLevel::Error, "settings: " + why + " in " + file_.string() +
                                "; keeping settings in memory for the rest of this run");
  std::map<std::string, SettingValue, std::less<>> copy;
  for_each([&](const std::string& key, const SettingValue& value) { copy.emplace(key, value); });
  connection_.reset();
  memory_ = std::move(copy);
}

}  // namespace zorvi::platform
