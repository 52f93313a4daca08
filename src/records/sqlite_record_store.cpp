// The SQLite record store: the table, its statements and the pool of
// reading connections.

#include "records/sqlite_record_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace zorvi::records {

namespace {

// WITHOUT ROWID keeps the rows in the primary key's own tree. The second index leads with fbid
// because get() looks a player up over all games, and with game behind it the rows come out
// already in the order kSelect asks for.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " game TEXT NOT NULL, fbid TEXT NOT NULL, name TEXT NOT NULL, email TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,"
    " PRIMARY KEY (game, fbid)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS players_by_fbid ON players (fbid, game);";

// The numbered parameters mean the same here and in kUpdate, which lets bind_record serve both. A
// duplicate key is no error: the old row stays and the change count is 0, which add() reports as
// Exists.
constexpr const char* kInsert =
    "INSERT INTO players (game, fbid, name, email, created_at, updated_at)"
    " VALUES (?1, ?2, ?3, ?4, unixepoch(), unixepoch()) ON CONFLICT (game, fbid) DO NOTHING";
constexpr const char* kUpdate =
    "UPDATE players SET name = ?3, email = ?4, updated_at = unixepoch() WHERE game = ?1 AND fbid = ?2";
constexpr const char* kSelect = "SELECT game, name, fbid, email FROM players WHERE fbid = ?1 ORDER BY game";

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw StoreError("SQLite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

struct SqliteRecordStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* select = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Statements go first, since sqlite3_close refuses while one is unfinalized. Finalizing or
  // closing null does nothing, so this also cleans up after an open() that threw halfway.
  ~Connection() {
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }

  void open(const std::filesystem::path& file, bool set_up) {
    // NOMUTEX leaves out SQLite's own locking, so a connection may serve only one thread at a
    // time: the writer belongs to write_loop once the constructor is done, and get() leases a
    // reader.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) fail(db, "cannot open " + file.string());
    // Comes first so that the statements after it can wait up to ten seconds for another
    // connection's lock instead of failing at once.
    exec("PRAGMA busy_timeout = 10000");
    if (set_up) {
      exec("PRAGMA journal_mode = WAL");
      exec(kSchema);
    }
    // A full sync at every commit, so an acknowledged change survives even a
    // power cut, not only a killed process.
    exec("PRAGMA synchronous = FULL");
    prepare(kInsert, &insert);
    prepare(kUpdate, &update);
    prepare(kSelect, &select);
  }

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string why = message ? message : sqlite3_errmsg(db);
      sqlite3_free(message);
      throw StoreError("SQLite: " + why);
    }
  }

  void prepare(const char* sql, sqlite3_stmt** statement) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      fail(db, "cannot prepare a statement");
    }
  }

  void bind(sqlite3_stmt* statement, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text: a binding outlasts sqlite3_reset, while the
    // caller's string may be gone by then.
    if (sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      fail(db, "cannot bind a value");
    }
  }

  void bind_record(sqlite3_stmt* statement, const PlayerRecord& record) {
    bind(statement, 1, record.GAME);
    bind(statement, 2, record.FBID);
    bind(statement, 3, record.NAME);
    bind(statement, 4, record.EMAIL);
  }

  // Runs a statement that changes rows and returns how many it changed.
  int run_change(sqlite3_stmt* statement, const PlayerRecord& record) {
    sqlite3_reset(statement);
    bind_record(statement, record);
    const int rc = sqlite3_step(statement);
    // Resetting before the check leaves no failed statement active during the rollback; the error
    // text that fail() reads survives it.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) fail(db, "cannot write a record");
    return sqlite3_changes(db);
  }
};

struct SqliteRecordStore::Write {
  bool is_add;
  const PlayerRecord* record;
  bool done = false;
  int changed = 0;
  std::string error;  // not empty: the change is not stored
};

SqliteRecordStore::SqliteRecordStore(const std::filesystem::path& file, int readers) : file_(file) {
  // The records hold names and e-mail addresses: a new file is readable by
  // its owner only (SQLite gives its log and index files the same mode).
  const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // O_EXCL succeeds only for a new file. An existing one keeps its mode, and other failures are
  // left for open() below to report.
  if (made >= 0) ::close(made);
  writer_ = std::make_unique<Connection>();
  // The writer opens first because it creates the table, without which the readers could not
  // prepare their statements.
  writer_->open(file_, true);
  for (int i = 0; i < readers; ++i) {
    auto reader = std::make_unique<Connection>();
    reader->open(file_, false);
    readers_.add(std::move(reader));
  }
  // Started last: if a reader's open() threw while the thread ran, destroying the joinable
  // std::thread would end the program.
  writer_thread_ = std::thread([this] { write_loop(); });
}

SqliteRecordStore::~SqliteRecordStore() {
  {
    // Without the mutex the writer could test the flag, miss the change and sleep through the
    // notification. Changes already queued are still written before the join returns.
    std::lock_guard lock(writes_mutex_);
    closing_ = true;
  }
  writes_waiting_.notify_one();
  writer_thread_.join();
}

int SqliteRecordStore::write(bool is_add, const PlayerRecord& record) {
  // The queue holds a pointer to this local, which stays valid because the wait below ends only
  // once done is set.
  Write change{is_add, &record, false, 0, {}};
  std::unique_lock lock(writes_mutex_);
  writes_.push_back(&change);
  writes_waiting_.notify_one();
  writes_done_.wait(lock, [&] { return change.done; });
  if (!change.error.empty()) throw StoreError(change.error);
  return change.changed;
}

void SqliteRecordStore::write_loop() {
  constexpr std::size_t kMostAtOnce = 512;
  std::vector<Write*> batch;
  for (;;) {
    {
      std::unique_lock lock(writes_mutex_);
      writes_waiting_.wait(lock, [&] { return closing_ || !writes_.empty(); });
      if (writes_.empty()) return;  // closing, with nothing left to write
      // With 700 changes waiting, this takes 512 and leaves 188 for the next round. The lock is
      // dropped before any SQL runs, so callers can keep queueing.
      while (!writes_.empty() && batch.size() < kMostAtOnce) {
        batch.push_back(writes_.front());
        writes_.pop_front();
      }
    }
    std::string error;
    try {
      // IMMEDIATE takes the write lock here, so a wait for another writer happens before any
      // change has run.
      writer_->exec("BEGIN IMMEDIATE");
      try {
        for (Write* change : batch) {
          // Changes run in queue order: of two adds with the same new key in one batch, the first
          // changes 1 row and the second 0, so the second reports Exists.
          change->changed = writer_->run_change(change->is_add ? writer_->insert : writer_->update, *change->record);
        }
        writer_->exec("COMMIT");
      } catch (const StoreError&) {
        // Some errors make SQLite roll back by itself, which autocommit shows. Otherwise the open
        // transaction must end here, or the next BEGIN would fail. The rollback's own result is
        // ignored so that the first error reaches the callers.
        if (!sqlite3_get_autocommit(writer_->db)) sqlite3_exec(writer_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    } catch (const StoreError& e) {
      error = e.what();
    }
    {
      std::lock_guard lock(writes_mutex_);
      // After this lock is released a caller that sees done may return and destroy its Write, so
      // the pointers must not be followed again.
      for (Write* change : batch) {
        change->error = error;
        change->done = true;
      }
    }
    // All callers share this condition variable and each checks its own done, so waking just one
    // could wake the wrong one.
    writes_done_.notify_all();
    batch.clear();
  }
}

AddResult SqliteRecordStore::add(const PlayerRecord& record) {
  return write(true, record) == 0 ? AddResult::Exists : AddResult::Added;
}

UpdateResult SqliteRecordStore::update(const PlayerRecord& record) {
  // A matched row counts as changed even when the new values equal the old, so 0 means that there
  // is no such record.
  return write(false, record) == 0 ? UpdateResult::NotFound : UpdateResult::Updated;
}

std::vector<PlayerRecord> SqliteRecordStore::get(const std::string& fbid) {
  const ConnectionPool<Connection>::Lease reader(readers_);

  sqlite3_stmt* select = reader->select;
  sqlite3_reset(select);
  reader->bind(select, 1, fbid);
  std::vector<PlayerRecord> found;
  auto column = [&](int i) {
    // The text is fetched before its length, because sqlite3_column_bytes then measures the form
    // that was just returned.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, i)));
  };
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    found.push_back(PlayerRecord{column(0), column(1), column(2), column(3)});
  }
  // Ends the read here; a statement left midway would hold its snapshot and keep the log from
  // being fully checkpointed.
  sqlite3_reset(select);
  if (rc != SQLITE_DONE) fail(reader->db, "cannot read records");
  return found;
}

std::string SqliteRecordStore::describe() const { return "SQLite " + file_.string(); }

}  // namespace zorvi::records
