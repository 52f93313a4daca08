// Opening the settings database: checking that the file is ours, setting it
// up, keeping a bad file aside, and falling back to memory when the disk
// cannot be used.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include "platform/data_dir.h"
#include "platform/log.h"
#include "platform/sqlite_connection.h"
#include "platform/sqlite_settings_store.h"

namespace zorvi::platform {
namespace {

namespace fs = std::filesystem;


enum class Verdict { Ok, BadFile, DiskFailure };

struct Attempt {
  Verdict verdict = Verdict::DiskFailure;
  std::string why;
  std::unique_ptr<SqliteSettingsStore::Connection> connection;
};

// What a failing result code says about the file: damage or a foreign layout
// means the file is not usable as ours; anything else is the disk or the lock.
Verdict classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
      return Verdict::BadFile;
    default:
      return Verdict::DiskFailure;
  }
}

Attempt failed(Verdict verdict, std::string why) { return Attempt{verdict, std::move(why), nullptr}; }

Attempt failed_rc(sqlite3* db, int rc) { return failed(classify(rc), sqlite_error(db, rc)); }

// Runs a one-row query and hands back its first column as text.
int query_text(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      *out = text ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out->clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  form TEXT NOT NULL CHECK (form IN ('int', 'float', 'text')),"
    "  value ANY"
    ") STRICT;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(SqliteSettingsStore::kSchemaVersion == 1, "update kCreateSchema with the schema version");

// What is at `path`, without following a symbolic link: none when nothing is
// there, else a description when it is anything but a regular file.
std::optional<std::string> not_a_regular_file(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;  // missing (or unreadable: SQLite says)
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "a device";
}

// The file or one of its companions is something SQLite must not open: a
// link would be followed out of the data folder, a pipe would block.
std::optional<std::string> irregular_part(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path part(file.string() + suffix);
    if (std::optional<std::string> kind = not_a_regular_file(part)) {
      return part.filename().string() + " is " + *kind + ", not a regular file";
    }
  }
  return std::nullopt;
}

// True unless `file` has bytes that cannot be the start of a database. Checked
// before SQLite opens the file: SQLite deletes a log file it cannot use when it
// closes, and a file kept aside should keep everything that was beside it.
// Opened without following a link and without waiting, and read only when it
// is a regular file.
bool has_database_header(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno != ELOOP;  // missing: SQLite creates it
  struct stat info {};
  char header[16] = {};
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
      const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
  }
  ::close(fd);
  if (got == 0) return true;  // empty: a new database, perhaps with its log beside it
  return got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

// Checks that the open database is ours, reading only: nothing is changed in
// a file that may be kept aside.
Attempt check_layout(sqlite3* db, int* version) {
  std::string text;
  int rc = query_text(db, "PRAGMA user_version", &text);
  if (rc != SQLITE_OK) return failed_rc(db, rc);
  *version = std::atoi(text.c_str());
  if (*version > SqliteSettingsStore::kSchemaVersion) {
    return failed(Verdict::BadFile, "it was written by a newer version of the game (schema " +
                                        std::to_string(*version) + ")");
  }
  if ((rc = query_text(db, "PRAGMA quick_check", &text)) != SQLITE_OK) return failed_rc(db, rc);
  if (text != "ok") return failed(Verdict::BadFile, "it is damaged (" + text + ")");
  if (*version == 0) {
    // Our own file carries a version from its first transaction on, so
    // tables without one belong to something else.
    if ((rc = query_text(db, "SELECT count(*) FROM sqlite_schema", &text)) != SQLITE_OK) return failed_rc(db, rc);
    if (text != "0") return failed(Verdict::BadFile, "it has another layout (tables but no version)");
  }
  return Attempt{Verdict::Ok, {}, nullptr};
}

// A URI naming `file` that opens it as a file nobody writes: no locks and no
// index file, which a read-only folder cannot hold.
std::string immutable_uri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

Attempt attempt_open(const fs::path& file, int flags) {
  if (std::optional<std::string> why = irregular_part(file)) return failed(Verdict::BadFile, *why);
  if (!has_database_header(file)) return failed(Verdict::BadFile, "file is not a database");
  auto connection = std::make_unique<SqliteSettingsStore::Connection>();
  const bool immutable = (flags & SQLITE_OPEN_URI) != 0;
  const std::string name = immutable ? immutable_uri(file) : file.string();
  int rc = sqlite3_open_v2(name.c_str(), &connection->db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  sqlite3* db = connection->db;
  if (rc != SQLITE_OK) return failed(Verdict::DiskFailure, sqlite_error(db, rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(SqliteSettingsStore::kBusyBudget.count()));
  const bool read_only = (flags & SQLITE_OPEN_READONLY) != 0;
  if (!read_only && sqlite3_db_readonly(db, "main") == 1) return failed(Verdict::DiskFailure, "the file is read-only");

  int version = 0;
  if (Attempt checked = check_layout(db, &version); checked.verdict != Verdict::Ok) return checked;
  if (!read_only && version == 0 && (rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    Attempt attempt = failed_rc(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return attempt;
  }
  if ((rc = connection->prepare()) != SQLITE_OK) {
    Attempt attempt = failed_rc(db, rc);
    if (attempt.verdict == Verdict::BadFile) attempt.why = "it has another layout: " + attempt.why;
    return attempt;
  }
  if (!read_only) {
    std::string mode;
    if ((rc = query_text(db, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return failed_rc(db, rc);
    if (mode != "wal") {
      log_line(LogLevel::Info, "settings: no write-ahead log on this disk; using the " + mode + " journal");
    }
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return failed_rc(db, rc);
    }
  }
  return Attempt{Verdict::Ok, {}, std::move(connection)};
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

fs::path with_suffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Renames `file` with its log and index files to `<file>.bad-<UTC time>`
// (and `-wal`, `-shm` after that name, so the kept file opens as it was).
// Returns the new name, or none when the main file could not be moved.
std::optional<fs::path> keep_aside(const fs::path& file) {
  const std::string base = ".bad-" + utc_stamp();
  fs::path target = with_suffix(file, base);
  for (int n = 2; path_exists(target) || path_exists(with_suffix(target, "-wal")); ++n) {
    target = with_suffix(file, base + "-" + std::to_string(n));
  }
  std::error_code error;
  const fs::path wal = with_suffix(file, "-wal");
  if (path_exists(wal)) {
    fs::rename(wal, with_suffix(target, "-wal"), error);
    if (error) return std::nullopt;
  }
  fs::rename(file, target, error);
  if (error) {
    std::error_code ignored;
    if (path_exists(with_suffix(target, "-wal"))) fs::rename(with_suffix(target, "-wal"), wal, ignored);
    return std::nullopt;
  }
  if (const fs::path shm = with_suffix(file, "-shm"); path_exists(shm)) {
    fs::rename(shm, with_suffix(target, "-shm"), error);
  }
  return target;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& file) {
  constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  Attempt attempt = attempt_open(file, kReadWrite);
  if (attempt.verdict == Verdict::BadFile) {
    attempt.connection.reset();
    if (std::optional<fs::path> kept = keep_aside(file)) {
      log_line(LogLevel::Error, "settings: " + file.string() + " is not usable (" + attempt.why +
                                    "); kept it aside as " + kept->filename().string() +
                                    " and started a fresh store");
      attempt = attempt_open(file, kReadWrite);
    } else {
      attempt.verdict = Verdict::DiskFailure;
      attempt.why = "it is not usable (" + attempt.why + ") and cannot be renamed aside";
    }
  }
  if (attempt.verdict == Verdict::Ok) {
    return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(file, std::move(attempt.connection)));
  }

  // The disk cannot be used: keep what can still be read, in memory.
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, nullptr));
  Attempt reader = attempt_open(file, SQLITE_OPEN_READONLY);
  if (reader.verdict == Verdict::DiskFailure) reader = attempt_open(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  std::size_t recovered = 0;
  if (reader.verdict == Verdict::Ok) {
    SqliteSettingsStore source(file, std::move(reader.connection));
    source.for_each([&](const std::string& key, const SettingValue& value) {
      store->memory_.emplace(key, value);
      ++recovered;
    });
  }
  log_line(LogLevel::Error, "settings: cannot use " + file.string() + " (" + attempt.why +
                                "); keeping settings in memory for this run, starting from " +
                                std::to_string(recovered) + " stored values");
  return store;
}

std::unique_ptr<SettingsStore> open_settings_store(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) {
    log_line(LogLevel::Error, "settings: cannot create the data folder " + folder.string() + " (" +
                                  (error ? error.message() : std::string("not a folder")) +
                                  "); keeping settings in memory for this run");
    return std::make_unique<MemorySettingsStore>();
  }
  return SqliteSettingsStore::open(folder / kSettingsFileName);
}

std::unique_ptr<SettingsStore> open_settings_store() { return open_settings_store(data_dir()); }

}  // namespace zorvi::platform
