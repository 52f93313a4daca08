// What the SQLite store adds to the contract: persistence, the stored form,
// bad files kept aside, a failing disk, and no lost write on a kill.

#include "platform/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/settings_test_support.h"

namespace zorvi::platform {
namespace {

using testing::LogCapture;
using testing::TempDir;
namespace fs = std::filesystem;

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file when
  // the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file with a connection of its own, as another tool would.
void run_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT leaves the function on failure, which works only in a function returning void.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message, so it has to be given back with sqlite3_free, which accepts null
  // when there was no error.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Gives the first column of the last row as text, "NULL" for an SQL null, and an empty string when
// no row comes or the query fails.
std::string query_one(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string result;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
        // Zero tells sqlite3_exec to go on to the next row; any other value would abort the query.
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

TEST(SqliteSettingsStore, ValuesAndFormsSurviveReopening) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    // The block closes the store, so the reads below come from the file and not from values held
    // by this object.
    auto store = SqliteSettingsStore::open(file);
    store->set_float("coin", 10000.0f);
    store->set_int("sound", 1);
    store->set_string("name", "Guest");
  }
  auto store = SqliteSettingsStore::open(file);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->get_float("coin"), 10000.0f);
  EXPECT_EQ(store->get_int("sound"), 1);
  EXPECT_EQ(store->get_string("name"), "Guest");
  // Checks the label and SQLite's own storage class together: the whole number 10000 must still be
  // stored as a real, not as an integer.
  EXPECT_EQ(query_one(file, "SELECT form || ':' || typeof(value) FROM settings WHERE key = 'coin'"), "float:real");
  EXPECT_EQ(query_one(file, "SELECT form || ':' || typeof(value) FROM settings WHERE key = 'sound'"), "int:integer");
  EXPECT_EQ(query_one(file, "PRAGMA user_version"), std::to_string(SqliteSettingsStore::kSchemaVersion));
  // WAL mode is recorded in the database file, which is why a separate connection sees it.
  EXPECT_EQ(query_one(file, "PRAGMA journal_mode"), "wal");
}

TEST(SqliteSettingsStore, OpenSettingsStoreMakesTheFolderAndTheFile) {
  TempDir dir;
  // Neither "a" nor "b" exists yet, so both levels have to be made.
  const fs::path folder = dir / "a" / "b";
  auto store = open_settings_store(folder);
  store->set_int("bg", 2);
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(fs::exists(folder / "settings.db"));
}

// Rows another tool wrote that do not fit their form.
struct ForeignRow {
  const char* name;
  const char* sql;
  const char* reason;
};

TEST(SqliteSettingsStore, RowsThatDoNotFitTheirFormReadAsAbsent) {
  // 4294967396 is 2^32 + 100: cut to 32 bits it would read as a believable 100, so the test wants
  // 0 and a line naming the range.
  const ForeignRow rows[] = {
      {"TextMarkedInt", "INSERT INTO settings VALUES('k', 'int', 'seven')", "type text"},
      {"IntBeyond32Bits", "INSERT INTO settings VALUES('k', 'int', 4294967396)", "32-bit"},
      {"BlobMarkedText", "INSERT INTO settings VALUES('k', 'text', x'00ff')", "type blob"},
  };
  for (const ForeignRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    // The returned store is dropped at once. It is opened just to make the table that the next
    // statement inserts into.
    SqliteSettingsStore::open(file);
    run_sql(file, row.sql);
    auto store = SqliteSettingsStore::open(file);
    // The capture starts after the open, so the single line comes from the two reads, which share
    // one report although they ask for different forms.
    LogCapture log;
    EXPECT_EQ(store->get_int("k"), 0);
    EXPECT_EQ(store->get_string("k"), "");
    ASSERT_EQ(log.size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].text.find(row.reason), std::string::npos) << log.all();
    // An ordinary write replaces the odd row and makes the key usable again.
    store->set_int("k", 3);
    EXPECT_EQ(store->get_int("k"), 3);
  }
}

TEST(SqliteSettingsStore, AFloatWrittenByAnotherToolReadsAsFloat) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  SqliteSettingsStore::open(file);
  // 300 is given without a decimal point, as another tool might write it, and must still read as
  // the float 300.
  run_sql(file, "INSERT INTO settings VALUES('coin', 'float', 12.9), ('whole', 'float', 300)");
  auto store = SqliteSettingsStore::open(file);
  EXPECT_EQ(store->get_float("coin"), 12.9f);
  EXPECT_EQ(store->get_float("whole"), 300.0f);
}

// A file that is not a usable settings database of ours.
struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
  const char* reason;  // part of the log line
};
// googletest finds this overload by its name and prints the case's name in place of the raw bytes
// of the struct.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

const BadFile kBadFiles[] = {
    {"NotADatabase",
     [](const fs::path& file) {
       write_file(file, std::string(4096, 'z'));
       // A companion log lies beside the file, so that the test can check that both are moved
       // together.
       write_file(fs::path(file.string() + "-wal"), "not a log either");
     },
     "not a database"},
    {"NewerSchema",
     [](const fs::path& file) {
       // Version 2 is one above the version the store writes. The coin row lets the test see that
       // nothing is taken over from such a file.
       run_sql(file, "CREATE TABLE settings(key TEXT PRIMARY KEY, form TEXT, value ANY, extra TEXT);"
                     "INSERT INTO settings VALUES('coin', 'float', 5000, 'x'); PRAGMA user_version = 2;");
     },
     "newer version"},
    {"ForeignLayout",
     [](const fs::path& file) { run_sql(file, "CREATE TABLE settings(a, b); INSERT INTO settings VALUES(1, 2);"); },
     "another layout"},
    {"OurVersionOtherColumns",
     [](const fs::path& file) { run_sql(file, "CREATE TABLE settings(k, v); PRAGMA user_version = 1;"); },
     "another layout"},
    {"DamagedPages",
     [](const fs::path& file) {
       {
         // The block closes the store before the damage is done, so the 300 rows are in the main
         // file and no open connection is in the way.
         auto store = SqliteSettingsStore::open(file);
         for (int i = 0; i < 300; ++i) store->set_string("key" + std::to_string(i), std::string(40, 'v'));
       }
       // Opening for both input and output keeps the existing contents; output alone would empty
       // the file first.
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       // Overwrites bytes 4096 to 12287. The header at the start stays whole, so the file still
       // looks like a database and the damage lies deeper in.
       out.seekp(4096);
       out << std::string(8192, 'x');
     },
     "damaged"},
    {"TruncatedHeader", [](const fs::path& file) { write_file(file, "SQLite format 3"); }, "not a database"},
};

class SqliteBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteBadFile, IsKeptAsideAndAFreshStoreIsMade) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  GetParam().make(file);
  // The bytes are read before the store opens, since opening moves the file away.
  const std::string original = read_file(file);
  const fs::path wal(file.string() + "-wal");
  const std::string original_wal = fs::exists(wal) ? read_file(wal) : "";

  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_TRUE(store->persistent());
  // The key is in the NewerSchema file, so finding it here would mean that the rejected file was
  // still in use.
  EXPECT_FALSE(store->has_key("coin"));
  store->set_int("sound", 1);

  std::vector<std::string> kept = dir.names_starting("settings.db.bad-");
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(read_file(dir / kept[0]) == original) << "kept file differs";
  if (!original_wal.empty()) {
    ASSERT_EQ(kept.size(), 2u);
    // The names come sorted and a shorter name sorts before its longer form, so the database is
    // kept[0] and its log kept[1]. The shared stem shows which log belongs to which file.
    EXPECT_EQ(kept[1], kept[0] + "-wal");
    EXPECT_TRUE(read_file(dir / kept[1]) == original_wal) << "kept log differs";
  }
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log.lines()[0].text.find(GetParam().reason), std::string::npos) << log.all();
  EXPECT_NE(log.lines()[0].text.find(kept[0]), std::string::npos) << log.all();

  store.reset();
  EXPECT_EQ(SqliteSettingsStore::open(file)->get_int("sound"), 1);
  // Opening the fresh file again puts nothing further aside: the list of kept files is the same as
  // before.
  EXPECT_EQ(dir.names_starting("settings.db.bad-"), kept);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStore, ASecondBadFileInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  write_file(file, std::string(2048, 'a'));
  SqliteSettingsStore::open(file).reset();
  // The first open left a fresh store in place. Any companions of it are removed so that the
  // second bad file stands alone; removing a file that is not there is no error.
  fs::remove(fs::path(file.string() + "-wal"));
  fs::remove(fs::path(file.string() + "-shm"));
  write_file(file, std::string(2048, 'b'));
  SqliteSettingsStore::open(file).reset();
  std::vector<std::string> kept = dir.names_starting("settings.db.bad-");
  ASSERT_EQ(kept.size(), 2u);
  // Two names with different contents show that the second file did not take the place of the
  // first.
  EXPECT_TRUE(read_file(dir / kept[0]) != read_file(dir / kept[1]));
}

TEST(SqliteSettingsStore, AFolderThatCannotBeMadeFallsBackToMemory) {
  TempDir dir;
  // A plain file in the middle of the path stops the folder from being made for every user, root
  // included, so this test needs no skip.
  write_file(dir / "plain-file", "x");
  LogCapture log;
  auto store = open_settings_store(dir / "plain-file" / "zorvi");
  EXPECT_FALSE(store->persistent());
  store->set_float("coin", 300.0f);
  EXPECT_EQ(store->get_float("coin"), 300.0f);
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log.all().find("memory"), std::string::npos) << log.all();
}

// Root ignores permissions, so this runs only for an ordinary user.
TEST(SqliteSettingsStore, AReadOnlyFolderKeepsTheStoredValuesInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  TempDir dir;
  const fs::path folder = dir / "data";
  // The store lives for this one statement, so the value is stored and the file closed before the
  // permissions are taken away.
  open_settings_store(folder)->set_float("coin", 4200.0f);
  // Without write permission on the folder no file can be created in it or renamed, so neither new
  // companions nor keeping a file aside is possible.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(folder / "settings.db", fs::perms::owner_read);
  LogCapture log;
  auto store = open_settings_store(folder);
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(store->get_float("coin"), 4200.0f);
  store->set_float("coin", 4700.0f);
  // The new value is seen by this store although it cannot reach the file.
  EXPECT_EQ(store->get_float("coin"), 4700.0f);
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log.all().find("memory"), std::string::npos) << log.all();
  // Deleting the folder's entries takes write permission on it, which TempDir's destructor will
  // need.
  fs::permissions(folder, fs::perms::owner_all);
}

// Another connection (another program, a second copy of the game) holds the
// write lock for a while.
class WriteLockHolder {
 public:
  // Holds the lock for `hold`, then commits `sql` (or gives the lock back
  // unchanged when there is none).
  WriteLockHolder(const fs::path& file, std::chrono::milliseconds hold, std::string sql = "") {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // IMMEDIATE takes the write lock now and not at the first write. It is done on the calling
    // thread, so the lock is already held when the constructor returns and the test cannot run
    // ahead of it.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // `hold` and `sql` are copied because the thread outlives the constructor's arguments. From
    // here until the join the connection belongs to this thread.
    thread_ = std::thread([this, hold, sql] {
      std::this_thread::sleep_for(hold);
      if (sql.empty()) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      } else {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
      }
    });
  }
  ~WriteLockHolder() {
    // The join comes first because the thread still uses the connection. It also means that
    // leaving a holder's scope waits until the lock has been given back.
    thread_.join();
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
  std::thread thread_;
};

// A lock held for a second is waited for: the write lands on the disk, the
// store stays on the disk, and nothing is logged.
TEST(SqliteSettingsStore, AWriteWaitsForALockHeldForASecond) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SqliteSettingsStore::open(file);
  store->set_string("name", "Asha");
  LogCapture log;
  {
    // No budget is set here, so the store's default wait has to be longer than this second.
    WriteLockHolder holder(file, std::chrono::milliseconds(1000));
    store->set_float("coin", 1200.0f);
  }
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(log.lines().empty()) << log.all();
  // Closing the store first makes the check below a test of the file and not of this object's
  // memory.
  store.reset();
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->get_float("coin"), 1200.0f);
  EXPECT_EQ(reopened->get_string("name"), "Asha");
}

// The next start opens the store while another program holds the write
// lock: reading needs no lock, so the store opens on the disk at once.
TEST(SqliteSettingsStore, OpensOnTheDiskWhileAnotherProgramHoldsTheWriteLock) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  SqliteSettingsStore::open(file)->set_float("coin", 300.0f);
  // No SQL is given, so the lock ends in a rollback and the stored 300 is untouched.
  WriteLockHolder holder(file, std::chrono::milliseconds(300));
  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->get_float("coin"), 300.0f);
  EXPECT_TRUE(log.lines().empty()) << log.all();
}

// A lock held past the whole wait does not turn the store into a memory
// store: the change waits in this process (and reads see it), and the next
// write that gets the lock makes it again on what is stored then, so what
// the other program wrote meanwhile is kept and the change counts once.
TEST(SqliteSettingsStore, AChangeThatFindsTheLockHeldPastTheWaitIsMadeLaterOnce) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SqliteSettingsStore::open(file);
  // 100 ms of waiting against a lock held for 600 ms: the wait runs out well before the lock is
  // free.
  store->set_busy_budget(std::chrono::milliseconds(100));
  store->set_int("games_played", 3);
  // Works on whatever it is handed, so the result shows which value it ran on: 3 gives 13 and 500
  // gives 510.
  auto add_ten = [](const std::optional<SettingValue>& current) {
    const std::int32_t* games = current ? std::get_if<std::int32_t>(&*current) : nullptr;
    return std::optional<SettingValue>((games ? *games : 0) + 10);
  };
  LogCapture log;
  SettingsStore::Updated waited;
  {
    WriteLockHolder holder(file, std::chrono::milliseconds(600),
                           "UPDATE settings SET value = 500 WHERE key = 'games_played'");
    waited = store->update("games_played", add_ten);
    // The lock is still held and the file still has 3; the read already includes the waiting
    // change.
    EXPECT_EQ(store->get_int("games_played"), 13);
  }
  // The answer was given while the change existed in this process alone, so it may not claim to be
  // on the disk.
  EXPECT_FALSE(waited.durable);
  EXPECT_EQ(waited.value, std::optional<SettingValue>(13));
  EXPECT_TRUE(store->persistent());
  ASSERT_EQ(log.size(), 1u) << log.all();
  EXPECT_NE(log.lines()[0].text.find("lock"), std::string::npos) << log.all();
  // The holder has committed 500 by now. The change counts on that: 500 + 10 = 510, where 13 would
  // have lost the other program's write and 520 would count the change twice.
  EXPECT_EQ(store->get_int("games_played"), 510);
  // This write finds the lock free, so it is durable itself; the reopened file below must show the
  // earlier change beside it.
  EXPECT_TRUE(store->update("sound", [](const std::optional<SettingValue>&) {
    return std::optional<SettingValue>(std::int32_t{1});
  }).durable);
  store.reset();
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->get_int("games_played"), 510);
  EXPECT_EQ(reopened->get_int("sound"), 1);
}

// Changes still waiting when the store closes are stored then.
TEST(SqliteSettingsStore, ChangesStillWaitingAreStoredWhenTheStoreCloses) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SqliteSettingsStore::open(file);
  store->set_busy_budget(std::chrono::milliseconds(100));
  {
    WriteLockHolder holder(file, std::chrono::milliseconds(300));
    LogCapture log;
    // The lock is held for 300 ms and the wait is 100 ms, so the value is still waiting when the
    // setter returns. No later write follows it.
    store->set_float("coin", 700.0f);
  }
  // The holder's scope has ended and with it the lock, so closing is the one remaining chance to
  // store the value.
  store.reset();
  EXPECT_EQ(SqliteSettingsStore::open(file)->get_float("coin"), 700.0f);
}

// What may stand in the place of the file or its companions. None of them is
// followed or read: it is kept aside and a fresh store is made, promptly.
struct Irregular {
  // `make` receives the place to fill and the path of a sound database outside the data folder,
  // which the link cases point to.
  const char* name;
  const char* part;  // "settings.db", "settings.db-wal", ...
  void (*make)(const fs::path& at, const fs::path& outside);
  const char* reason;
};
void PrintTo(const Irregular& c, std::ostream* out) { *out << c.name; }

const Irregular kIrregular[] = {
    {"Pipe", "settings.db", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
     "a pipe"},
    {"LinkToADatabaseOutside", "settings.db",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }, "a symbolic link"},
    {"LinkToNothing", "settings.db",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside.string() + ".none", at); },
     "a symbolic link"},
    {"Folder", "settings.db", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "a folder"},
    {"LinkedLog", "settings.db-wal",
     [](const fs::path& at, const fs::path& outside) {
       // A real store is made first so that just the companion is irregular. Whatever is at the
       // place is then removed, because a link cannot be created over an existing file.
       SqliteSettingsStore::open(at.parent_path() / "settings.db")->set_int("sound", 1);
       fs::remove(at);
       fs::create_symlink(outside, at);
     },
     "a symbolic link"},
    {"PipedIndex", "settings.db-shm",
     [](const fs::path& at, const fs::path&) {
       // As with the linked log, the database itself is good and only the companion is replaced.
       SqliteSettingsStore::open(at.parent_path() / "settings.db")->set_int("sound", 1);
       fs::remove(at);
       ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
     },
     "a pipe"},
};

class SqliteIrregularFile : public ::testing::TestWithParam<Irregular> {};

TEST_P(SqliteIrregularFile, IsNeverFollowedNorReadAndIsKeptAside) {
  TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directory(data);
  const fs::path outside = dir / "outside.db";
  // The outside database holds a coin of 5. If the link were followed, the new store would have
  // that key, which is checked below.
  SqliteSettingsStore::open(outside)->set_float("coin", 5.0f);
  const std::string outside_bytes = read_file(outside);
  GetParam().make(data / GetParam().part, outside);

  LogCapture log;
  // Opening a pipe for reading can block until a writer appears, so the open runs on its own
  // thread and gets five seconds.
  auto opening = std::async(std::launch::async, [&] { return SqliteSettingsStore::open(data / "settings.db"); });
  if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Free the blocked open so the test can end.
    for (const char* part : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
      // Opening the write end releases a reader that is stuck in open. With O_NONBLOCK this call
      // fails at once if there is no reader, so it cannot get stuck itself. It has to be done
      // before leaving, since the future's destructor waits for the thread.
      int fd = ::open((data / part).c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
    FAIL() << "opening the store blocked";
  }
  auto store = opening.get();
  EXPECT_TRUE(store->persistent());
  EXPECT_FALSE(store->has_key("coin"));
  store->set_float("coin", 10.0f);
  // symlink_status looks at the entry itself; a plain status would follow a link and report its
  // target as a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "settings.db")));
  EXPECT_TRUE(read_file(outside) == outside_bytes) << "the file outside the data folder changed";
  // Beyond having the same bytes, the outside database still opens and gives its value.
  EXPECT_EQ(SqliteSettingsStore::open(outside)->get_float("coin"), 5.0f);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.all().find(GetParam().reason), std::string::npos) << log.all();
  EXPECT_NE(log.all().find("kept it aside"), std::string::npos) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteIrregularFile, ::testing::ValuesIn(kIrregular),
                         [](const auto& info) { return std::string(info.param.name); });

// The child writes values and reports each one on a pipe once its setter has
// returned; it dies by SIGKILL, either from the parent at an unknown point or
// by its own hand straight after a setter. Every reported write must be found.
struct KillCase {
  const char* name;
  // True when the parent sends the signal at a point the child does not choose; false when the
  // child kills itself right after its last report.
  bool parent_kills;
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class SqliteKill : public ::testing::TestWithParam<KillCase> {};

// Runs in the forked child and must not return into the test framework's copy there. It leaves by
// _exit or a signal, so exit handlers inherited from the parent do not run.
[[noreturn]] void write_until_killed(const fs::path& file, int report_fd, bool kill_self_at, int last) {
  set_log_sink([](LogLevel, std::string_view) {});
  auto store = SqliteSettingsStore::open(file);
  for (int i = 0; i <= last; ++i) {
    const std::string key = "k" + std::to_string(i);
    // The three forms take turns: k3 is the int 3, k4 the float 4.5 and k5 the text "v5". The
    // parent works out the expected values by the same rule.
    switch (i % 3) {
      case 0: store->set_int(key, i); break;
      case 1: store->set_float(key, static_cast<float>(i) + 0.5f); break;
      default: store->set_string(key, "v" + std::to_string(i)); break;
    }
    // The report follows the setter, so a number in the pipe means that the write had returned. So
    // few bytes go into a pipe in one piece, and the parent does not read half a number.
    if (write(report_fd, &i, sizeof i) != sizeof i) _exit(3);
    // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to finish
    // anything on closing.
    if (kill_self_at && i == last) raise(SIGKILL);
  }
  // Reached when no kill came in time; the parent then sees an ordinary exit and its check for the
  // signal fails.
  _exit(0);
}

TEST_P(SqliteKill, EveryWriteThatReturnedIsFound) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  constexpr int kLastInKillSelf = 150;
  constexpr int kParentKillsAfter = 150;
  constexpr int kMaxWrites = 1000000;  // the parent kills long before
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    write_until_killed(file, pipe_fds[1], !GetParam().parent_kills,
                       GetParam().parent_kills ? kMaxWrites : kLastInKillSelf);
  }
  // The parent must give up its own write end, or the read loop would never see the end of the
  // pipe after the child dies.
  close(pipe_fds[1]);
  int reported = -1;
  int index = 0;
  // Reading goes on after the kill until the pipe is empty, so `reported` can end above 150 and
  // the later reports are checked too.
  while (read(pipe_fds[0], &index, sizeof index) == sizeof index) {
    reported = index;
    if (GetParam().parent_kills && reported == kParentKillsAfter) kill(child, SIGKILL);
  }
  close(pipe_fds[0]);
  int status = 0;
  // Waits until the child is gone, so its connection and locks are gone as well before the file is
  // opened here.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // Makes sure that enough writes took place; a child that died early would leave little to check.
  ASSERT_GE(reported, GetParam().parent_kills ? kParentKillsAfter : kLastInKillSelf);

  LogCapture log;
  auto store = SqliteSettingsStore::open(file);
  EXPECT_TRUE(store->persistent());
  // A log left behind by a killed process is normal, so the store has to recover it without a
  // message and without putting the file aside.
  EXPECT_TRUE(log.lines().empty()) << log.all();
  // Stops at the last reported index. A write after it may have been stored without its report and
  // is not judged.
  for (int i = 0; i <= reported; ++i) {
    const std::string key = "k" + std::to_string(i);
    switch (i % 3) {
      case 0: ASSERT_EQ(store->get_int(key), i) << key; break;
      case 1: ASSERT_EQ(store->get_float(key), static_cast<float>(i) + 0.5f) << key; break;
      default: ASSERT_EQ(store->get_string(key), "v" + std::to_string(i)) << key; break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kills, SqliteKill,
                         ::testing::Values(KillCase{"KilledByParent", true}, KillCase{"KilledAfterASetter", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::platform

namespace zorvi::platform {
namespace {

// Several keys change in one transaction: every answered key is written,
// a key answered none is left as it is, and a change that answers none
// writes nothing.
TEST(SqliteSettingsStoreTogether, WritesTheAnsweredKeysInOneCommit) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SqliteSettingsStore::open(file);
  store->set_float("coin", 100.0f);
  store->set_string("won10", "before");
  store->set_int("other", 7);
  // The order here is the order of the values passed to the change and expected back from it: 0 is
  // "coin", 1 is "won10", 2 is "other".
  const std::vector<std::string> keys{"coin", "won10", "other"};
  const auto done = store->update_together(keys, [](const SettingsStore::Values& now) {
    EXPECT_EQ(now[0], std::optional<SettingValue>(100.0f));
    // The empty third place means that "other" is left as it is, so it must still be 7 after
    // reopening.
    return std::optional<SettingsStore::Values>({SettingValue{150.0f}, SettingValue{std::string("after")}, std::nullopt});
  });
  EXPECT_TRUE(done.changed);
  EXPECT_TRUE(done.durable);
  // Here the whole answer is empty, not just one place in it, so no key is written and `changed`
  // is false.
  const auto nothing = store->update_together(keys, [](const SettingsStore::Values&) {
    return std::optional<SettingsStore::Values>();
  });
  EXPECT_FALSE(nothing.changed);
  store.reset();
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->get_float("coin"), 150.0f);
  EXPECT_EQ(reopened->get_string("won10"), "after");
  EXPECT_EQ(reopened->get_int("other"), 7);
}

// A lock another program holds past the wait: the change is not made at all,
// now or later, so the caller can offer it again without counting it twice.
TEST(SqliteSettingsStoreTogether, ALockHeldPastTheWaitLeavesTheChangeUnmade) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SqliteSettingsStore::open(file);
  // The wait of 100 ms is shorter than the 500 ms for which the lock is held below.
  store->set_busy_budget(std::chrono::milliseconds(100));
  store->set_float("coin", 100.0f);
  LogCapture log;
  SettingsStore::UpdatedTogether tried;
  {
    WriteLockHolder holder(file, std::chrono::milliseconds(500));
    tried = store->update_together({"coin", "won10"}, [](const SettingsStore::Values&) {
      return std::optional<SettingsStore::Values>({SettingValue{999.0f}, SettingValue{std::string("claimed")}});
    });
  }
  EXPECT_FALSE(tried.changed);
  EXPECT_FALSE(tried.durable);
  // The values returned are the stored ones, 100 and not the 999 the change asked for.
  EXPECT_EQ(tried.values[0], std::optional<SettingValue>(100.0f));
  // With update() a waiting change is made later by such a write. Here the later write must not
  // bring back the 999, which the reopened file confirms.
  store->set_int("later", 1);  // a later write gets the lock
  EXPECT_TRUE(store->persistent());
  store.reset();
  auto reopened = SqliteSettingsStore::open(file);
  EXPECT_EQ(reopened->get_float("coin"), 100.0f);
  // "won10" was part of the same change and is absent too, so neither half of it was stored.
  EXPECT_FALSE(reopened->has_key("won10"));
}

}  // namespace
}  // namespace zorvi::platform
