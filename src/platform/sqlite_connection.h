#pragma once
// Internal to the SQLite settings store: the open connection, its prepared
// statements and the decoding of one stored row.

#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"

namespace zorvi::platform {

struct SqliteSettingsStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select_one = nullptr;  // key -> form, value
  sqlite3_stmt* select_all = nullptr;  // key, form, value in key order
  sqlite3_stmt* upsert = nullptr;      // key, form, value
  sqlite3_stmt* begin = nullptr;       // BEGIN IMMEDIATE: takes the write lock first
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  // When the current transaction stops waiting for a busy lock.
  std::chrono::steady_clock::time_point deadline;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Prepares the statements; returns the SQLite result code.
  int prepare();
};

// Decodes the form and value columns at `form_column` and `form_column + 1`.
// A row whose value does not fit its form gives none and says why in `problem`.
std::optional<SettingValue> decode_row(sqlite3_stmt* statement, int form_column, std::string* problem);

std::string sqlite_error(sqlite3* db, int rc);

// True for the result codes that mean another connection holds a lock.
inline bool is_busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace zorvi::platform
