/*
 * Keeps typed settings in a SQLite table, with an in-memory map as the fallback once the database
 * stops working. Writes go through in_transaction, which takes the write lock, replays the changes
 * queued in pending_, runs the caller's body and commits, retrying while the lock is busy. Reads
 * lay the queued changes over the stored rows, so a change that has not reached the disk is
 * already visible in this process. A null connection_ marks memory mode: fall_back_to_memory
 * copies what can still be read into memory_ and drops the connection, after which the same calls
 * are served from the map.
 */
#include "platform/sqlite_settings_store.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <limits>
#include <random>
#include <thread>
#include <utility>

#include "platform/log.h"
#include "platform/sqlite_connection.h"

namespace zorvi::platform {
namespace {

// Binds with SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's
// buffers may go away before the statement runs.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text pointer is fetched before the byte count because the conversion to text can change the
// length. Using the count keeps embedded zero bytes, and a NULL column becomes an empty string.
std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

// Casting a double outside the float range is undefined behaviour in C++, so the limits are tested
// first: 1e39 becomes infinity and -1e39 becomes negative infinity.
float to_float(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Statements are reset on every exit so no read transaction stays open.
struct ResetOnExit {
  sqlite3_stmt* statement;
  // sqlite3_reset keeps the bound parameters, so they are cleared separately and the next use of
  // the shared statement starts from NULLs. Column pointers end here too, so results must be
  // copied out before the scope closes.
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

// The statements are finalized before the handle is closed; sqlite3_close_v2 would otherwise keep
// the database open until the last of them is gone.
SqliteSettingsStore::Connection::~Connection() {
  for (sqlite3_stmt* statement : {select_one, select_all, upsert, begin, commit, rollback}) sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}

// Compiles each statement once for reuse through the connection's life. It stops at the first
// failure and returns that code, leaving the later statements unprepared.
int SqliteSettingsStore::Connection::prepare() {
  // In both SELECTs the value column directly follows form, which decode_row relies on; the
  // callers pass form's position, 0 for select_one and 1 for select_all.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_one, "SELECT form, value FROM settings WHERE key = ?1"},
      {&select_all, "SELECT key, form, value FROM settings ORDER BY key"},
      {&upsert,
       "INSERT INTO settings(key, form, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET form = excluded.form, value = excluded.value"},
      {&begin, "BEGIN IMMEDIATE"},
      {&commit, "COMMIT"},
      {&rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    if (int rc = sqlite3_prepare_v2(db, sql, -1, statement, nullptr); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// The connection's detailed message is added only while its last error code still equals rc. A
// later call on the handle, such as a ROLLBACK, replaces that message, and it would then describe
// something else.
std::string sqlite_error(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db && sqlite3_errcode(db) == rc) {
    std::string detail = sqlite3_errmsg(db);
    if (detail != text) text += " (" + detail + ")";
  }
  return text;
}

// Turns a form and value pair into a setting when the declared form agrees with the storage type
// SQLite reports. On a mismatch it returns nothing and fills problem, which is otherwise left
// untouched.
std::optional<SettingValue> decode_row(sqlite3_stmt* statement, int form_column, std::string* problem) {
  const std::string form = column_text(statement, form_column);
  const int value_column = form_column + 1;
  // The type is asked for before the value is read, since a converting read makes later type
  // answers undefined.
  const int type = sqlite3_column_type(statement, value_column);
  if (form == "int" && type == SQLITE_INTEGER) {
    sqlite3_int64 value = sqlite3_column_int64(statement, value_column);
    // SQLite integers have 64 bits. 2147483647 passes, while 2147483648 is refused rather than
    // wrapped to a negative number.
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
  // Indexed by SQLite's type codes, which run from 1 for integer to 5 for null; slot 0 serves any
  // other code.
  static constexpr const char* kTypeNames[] = {"?", "integer", "real", "text", "blob", "null"};
  *problem = "a value of type " + std::string(kTypeNames[type >= 1 && type <= 5 ? type : 0]) +
             " marked as form \"" + form + "\"";
  return std::nullopt;
}

namespace {

// Waits a short random while and asks again, until the transaction's
// deadline: short waits find the lock free between another writer's
// transactions far more often than SQLite's own lengthening waits do.
int wait_for_lock(void* context, int) {
  auto* connection = static_cast<SqliteSettingsStore::Connection*>(context);
  // Returning 0 makes SQLite give up and report the lock as busy to the statement that met it. The
  // deadline is the one last set by in_transaction.
  if (std::chrono::steady_clock::now() >= connection->deadline) return 0;
  thread_local std::minstd_rand jitter(std::random_device{}());
  // The wait is 50 to 499 microseconds. The random part keeps competing writers from waking in
  // step.
  std::this_thread::sleep_for(std::chrono::microseconds(50 + jitter() % 450));
  return 1;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {
  // The handler gets the raw Connection pointer, which stays valid because connection_ owns both
  // that object and the handle the handler is installed on.
  if (connection_) sqlite3_busy_handler(connection_->db, wait_for_lock, connection_.get());
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (!connection_ || pending_.empty()) return;
  const std::size_t waiting = pending_.size();
  // The body does nothing: in_transaction replays pending_ before calling it, and that replay is
  // the whole purpose here.
  const int rc = in_transaction([] { return SQLITE_OK; }, busy_budget_);
  if (rc != SQLITE_OK) {
    log_line(LogLevel::Error, "settings: " + std::to_string(waiting) + " changes could not be stored in " +
                                  file_.string() + " before closing it: " + sqlite_error(connection_->db, rc));
  }
}

namespace {

// Runs a statement that gives no rows; SQLITE_OK when it ran.
int run(sqlite3_stmt* statement) {
  ResetOnExit reset{statement};
  int rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// SQLITE_OK with an empty out means the key is absent or its row cannot be decoded; other codes
// mean the read itself failed. Queued changes are not applied here.
int SqliteSettingsStore::read_stored_row(std::string_view key, std::optional<SettingValue>* out) {
  out->reset();
  sqlite3_stmt* statement = connection_->select_one;
  ResetOnExit reset{statement};
  int rc = bind_text(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    std::string problem;
    *out = decode_row(statement, 0, &problem);
    if (!*out) report_once(key, "settings: key \"" + std::string(key) + "\" holds " + problem + "; reading it as absent");
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteSettingsStore::read_row(std::string_view key, std::optional<SettingValue>* out) {
  const int rc = read_stored_row(key, out);
  if (rc != SQLITE_OK) return rc;
  for (const auto& [waiting_key, change] : pending_) {
    if (waiting_key != key) continue;
    // A change that returns nothing leaves the value as it was, so the next queued change of the
    // key sees the result so far.
    if (std::optional<SettingValue> next = change(*out)) *out = std::move(next);
  }
  return SQLITE_OK;
}

int SqliteSettingsStore::write_row(std::string_view key, const SettingValue& value) {
  sqlite3_stmt* statement = connection_->upsert;
  ResetOnExit reset{statement};
  int rc = bind_text(statement, 1, key);
  if (rc == SQLITE_OK) rc = bind_text(statement, 2, form_name(form_of_value(value)));
  if (rc == SQLITE_OK) {
    switch (form_of_value(value)) {
      case ValueForm::Int: rc = sqlite3_bind_int(statement, 3, std::get<std::int32_t>(value)); break;
      // The float widens to double exactly, so to_float gives back the same value on reading.
      case ValueForm::Float: rc = sqlite3_bind_double(statement, 3, std::get<float>(value)); break;
      case ValueForm::Text: rc = bind_text(statement, 3, std::get<std::string>(value)); break;
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The body may run more than once, as may the queued changes, because a busy commit is rolled back
// and the whole sequence repeated. Both must therefore tolerate being called again.
int SqliteSettingsStore::in_transaction(const std::function<int()>& body, std::chrono::milliseconds budget) {
  connection_->deadline = std::chrono::steady_clock::now() + budget;
  for (;;) {
    // The busy handler waits inside BEGIN IMMEDIATE; the loop covers what it
    // does not (a lock taken back between two waits, a busy commit).
    int rc = run(connection_->begin);
    if (rc == SQLITE_OK) {
      // Changes that waited are made first, in their order, on what is stored.
      for (const auto& [key, change] : pending_) {
        // Read inside the transaction, so queued changes of one key build on each other: with 5
        // stored and two waiting increments, the first writes 6 and the second writes 7.
        std::optional<SettingValue> current;
        if ((rc = read_stored_row(key, &current)) != SQLITE_OK) break;
        if (std::optional<SettingValue> next = change(current); next && (rc = write_row(key, *next)) != SQLITE_OK) break;
      }
      if (rc == SQLITE_OK) rc = body();
      if (rc == SQLITE_OK) rc = run(connection_->commit);
      // A failed body or commit can leave the transaction open, and the next BEGIN would then
      // fail. After some errors SQLite has already rolled back by itself; autocommit is then on
      // again and a ROLLBACK would have nothing to end.
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(connection_->db)) run(connection_->rollback);
      if (rc == SQLITE_OK) {
        // The queue is emptied only after the commit succeeded; clearing it earlier would lose the
        // changes if the commit failed.
        pending_.clear();
        return rc;
      }
    }
    // The deadline is checked after an attempt, so even a zero budget gets one try. Errors other
    // than a busy lock return at once.
    if (!is_busy(rc) || std::chrono::steady_clock::now() >= connection_->deadline) return rc;
  }
}

void SqliteSettingsStore::note_busy(const std::string& what) {
  // One warning covers a whole stretch of busy calls; the flag is lowered when a later transaction
  // commits in transact or transact_together.
  if (busy_reported_) return;
  busy_reported_ = true;
  log_line(LogLevel::Warning, "settings: " + what + " waited " + std::to_string(busy_budget_.count()) +
                                  " ms for a lock another program holds on " + file_.string() +
                                  "; keeping it in this process until the next write gets through");
}

std::optional<SettingValue> SqliteSettingsStore::load(std::string_view key) {
  if (!connection_) {
    auto it = memory_.find(key);
    return it == memory_.end() ? std::nullopt : std::optional<SettingValue>(it->second);
  }
  std::optional<SettingValue> result;
  const int rc = read_row(key, &result);
  if (rc == SQLITE_OK) return result;
  if (is_busy(rc)) {
    note_busy("a read of \"" + std::string(key) + "\"");
    return std::nullopt;
  }
  fall_back_to_memory("cannot read \"" + std::string(key) + "\": " + sqlite_error(connection_->db, rc));
  // The connection is gone by now, so this second call ends in the memory branch and cannot
  // recurse further.
  return load(key);
}

void SqliteSettingsStore::save(std::string_view key, const SettingValue& value) {
  // The value is captured by copy because the change may sit in pending_ long after this call
  // returns.
  transact(key, [value](const std::optional<SettingValue>&) { return std::optional<SettingValue>(value); });
}

SettingsStore::Updated SqliteSettingsStore::transact(std::string_view key, const Change& change) {
  if (!connection_) {
    auto it = memory_.find(key);
    std::optional<SettingValue> value = it == memory_.end() ? std::nullopt : std::optional<SettingValue>(it->second);
    if (std::optional<SettingValue> next = change(value)) {
      memory_.insert_or_assign(std::string(key), *next);
      value = std::move(next);
    }
    return {std::move(value), false};
  }
  std::optional<SettingValue> value;
  // With the default budgets a write waits 5000 ms, or 50 ms while changes are queued. A
  // configured budget below 50 ms stays in force in both cases.
  const auto budget = pending_.empty() ? busy_budget_ : std::min(busy_budget_, kBusyBudgetWhileWaiting);
  const int rc = in_transaction(
      [&] {
        // Reads the stored row rather than calling read_row, because the queued changes are
        // already written in this transaction. With 5 stored and one waiting increment the row now
        // holds 6; read_row would add the increment again and give 7.
        if (int read = read_stored_row(key, &value); read != SQLITE_OK) return read;
        std::optional<SettingValue> next = change(value);
        if (!next) return SQLITE_OK;
        value = std::move(next);
        return write_row(key, *value);
      },
      budget);
  if (rc == SQLITE_OK) {
    busy_reported_ = false;
    return {std::move(value), true};
  }
  if (is_busy(rc)) {
    // Not stored yet, but not lost: the change waits in this process and is
    // made on the stored value by the next transaction that gets the lock.
    note_busy("a write of \"" + std::string(key) + "\"");
    pending_.emplace_back(std::string(key), change);
    // The change was queued just above, so this read includes it and the caller gets the value
    // later reads will show. If the read fails as well, the value is reported as absent.
    if (read_row(key, &value) != SQLITE_OK) value.reset();
    return {std::move(value), false};
  }
  fall_back_to_memory("cannot write \"" + std::string(key) + "\": " + sqlite_error(connection_->db, rc));
  return transact(key, change);
}

SettingsStore::UpdatedTogether SqliteSettingsStore::transact_together(const std::vector<std::string>& keys,
                                                                      const ChangeTogether& change) {
  if (!connection_) return SettingsStore::transact_together(keys, change);
  UpdatedTogether result;
  result.values.assign(keys.size(), std::nullopt);
  const auto budget = pending_.empty() ? busy_budget_ : std::min(busy_budget_, kBusyBudgetWhileWaiting);
  const int rc = in_transaction(
      [&] {
        // Results are reset at the start of the body so that a retry does not inherit values from
        // an attempt that was rolled back.
        result.values.assign(keys.size(), std::nullopt);
        result.changed = false;
        for (std::size_t i = 0; i < keys.size(); ++i)
          if (int read = read_stored_row(keys[i], &result.values[i]); read != SQLITE_OK) return read;
        std::optional<Values> next = change(result.values);
        // Refusing the change, or returning a list of the wrong length, writes none of these keys.
        // The transaction still commits, which stores any queued changes.
        if (!next || next->size() != keys.size()) return SQLITE_OK;
        for (std::size_t i = 0; i < keys.size(); ++i)
          if ((*next)[i])
            if (int wrote = write_row(keys[i], *(*next)[i]); wrote != SQLITE_OK) return wrote;
        // The reported values are replaced after all the writes have succeeded; keys without a new
        // value keep what was read.
        for (std::size_t i = 0; i < keys.size(); ++i)
          if ((*next)[i]) result.values[i] = (*next)[i];
        result.changed = true;
        return SQLITE_OK;
      },
      budget);
  if (rc == SQLITE_OK) {
    busy_reported_ = false;
    result.durable = result.changed;
    return result;
  }
  // Rolled back: nothing of it was written. A busy lock leaves it unmade
  // (the caller may offer it again); a failing disk moves to memory first.
  result.changed = false;
  if (is_busy(rc)) {
    note_busy("a change of " + std::to_string(keys.size()) + " keys together");
    // The values are read again, with queued changes applied, because the failed attempt may have
    // left some unread. This change is not added to pending_, unlike one made through transact.
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (read_row(keys[i], &result.values[i]) != SQLITE_OK) result.values[i].reset();
    return result;
  }
  fall_back_to_memory("cannot write " + std::to_string(keys.size()) + " keys together: " +
                      sqlite_error(connection_->db, rc));
  return transact_together(keys, change);
}

void SqliteSettingsStore::for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) {
  if (connection_) {
    std::map<std::string, SettingValue, std::less<>> rows;
    sqlite3_stmt* statement = connection_->select_all;
    int rc;
    {
      // The inner scope resets the statement before the visitor runs, so visit is called on a
      // finished copy of the rows with no read left open.
      ResetOnExit reset{statement};
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string problem;
        if (auto value = decode_row(statement, 1, &problem)) rows.emplace(column_text(statement, 0), *value);
      }
    }
    // A failed listing is logged, but the rows gathered before the failure are still visited.
    if (rc != SQLITE_DONE) {
      log_line(LogLevel::Error, "settings: cannot list " + file_.string() + ": " + sqlite_error(connection_->db, rc));
    }
    // Queued changes are applied to the copy in their order, so a key that so far exists only in
    // the queue is listed too.
    for (const auto& [key, change] : pending_) {
      auto it = rows.find(key);
      std::optional<SettingValue> current = it == rows.end() ? std::nullopt : std::optional<SettingValue>(it->second);
      if (std::optional<SettingValue> next = change(current)) rows.insert_or_assign(key, *next);
    }
    for (const auto& [key, value] : rows) visit(key, value);
    return;
  }
  for (const auto& [key, value] : memory_) visit(key, value);
}

void SqliteSettingsStore::fall_back_to_memory(const std::string& why) {
  log_line(LogLevel::Error, "settings: " + why + " in " + file_.string() +
                                "; keeping settings in memory for the rest of this run");
  std::map<std::string, SettingValue, std::less<>> copy;
  // The copy must be taken while connection_ is still set, since for_each picks its source by it.
  // It also includes the queued changes, which is why pending_ can be cleared below without losing
  // their effect.
  for_each([&](const std::string& key, const SettingValue& value) { copy.emplace(key, value); });
  connection_.reset();
  pending_.clear();
  memory_ = std::move(copy);
}

}  // namespace zorvi::platform
