#pragma once
// The stored settings kept in one SQLite file.
//
// Every setter and every update() is one transaction, begun IMMEDIATE (the
// write lock is taken before anything is read) and committed before the call
// returns. A lock held by another connection is waited for and the whole
// transaction tried again, for kBusyBudget in all. A lock still held after
// that keeps the change in this process for the moment and the call reports
// it as not durable: reads see it, and the next transaction that gets the
// lock (or the closing of the store) makes it again on the stored value, in
// order, so a change is neither lost nor doubled. While changes wait, later
// writes wait only briefly, so a stuck lock does not hold every frame. A busy
// lock never turns the store into a memory store.
//
// The committed write is durable: the database runs with a write-ahead
// log and synchronous=FULL, so a committed write is in the log file (and
// flushed to the disk) before the call returns. A kill of the process at any
// moment loses no write that returned; the next open replays the log. FULL
// rather than NORMAL also keeps those writes through a power cut or a system
// crash, which NORMAL does not; the game writes a handful of values per game,
// so the cost of one flush per write is not felt.
//
// A file that is not a settings database of ours (not a database, damaged, or
// written by a newer version of the game) is renamed aside with a timestamp
// suffix, never deleted, and a fresh store is made. When the disk cannot be
// used at all (a read-only folder, a failing write), the store keeps its values
// in memory for the rest of the run, starting from whatever it could read.
//
// Only a regular file is opened: a symbolic link, a pipe, a folder or a
// device in the place of the file (or of its -wal and -shm files) is never
// followed or read, and is kept aside like a damaged file.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/settings_store.h"

namespace zorvi::platform {

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Stored as the database's user_version.
  static constexpr int kSchemaVersion = 1;
  // How long one write waits in all for a lock another connection holds.
  static constexpr std::chrono::milliseconds kBusyBudget{5000};
  // The wait of a write while earlier changes are still waiting.
  static constexpr std::chrono::milliseconds kBusyBudgetWhileWaiting{50};

  // Opens or creates the store in `file` (its folder must exist). Never fails;
  // see persistent().
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& file);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  bool persistent() const override { return connection_ != nullptr; }
  void for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) override;
  const std::filesystem::path& file() const { return file_; }
  // Changes the wait for a busy lock (tests use a short one).
  void set_busy_budget(std::chrono::milliseconds budget) { busy_budget_ = budget; }

  struct Connection;

 protected:
  std::optional<SettingValue> load(std::string_view key) override;
  void save(std::string_view key, const SettingValue& value) override;
  Updated transact(std::string_view key, const Change& change) override;
  UpdatedTogether transact_together(const std::vector<std::string>& keys, const ChangeTogether& change) override;

 private:
  SqliteSettingsStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
  void fall_back_to_memory(const std::string& why);
  // Runs `body` inside BEGIN IMMEDIATE ... COMMIT, writing the pending values
  // first; starts over while the lock is busy, within the busy budget.
  // Returns the SQLite result of the last attempt.
  int in_transaction(const std::function<int()>& body, std::chrono::milliseconds budget);
  // The stored row, then the waiting changes of the key made on it.
  int read_row(std::string_view key, std::optional<SettingValue>* out);
  int read_stored_row(std::string_view key, std::optional<SettingValue>* out);
  int write_row(std::string_view key, const SettingValue& value);
  void note_busy(const std::string& what);

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, SettingValue, std::less<>> memory_;
  // Changes whose transaction found the lock busy past the budget, in order;
  // made again by the next transaction that gets through.
  std::vector<std::pair<std::string, Change>> pending_;
  std::chrono::milliseconds busy_budget_ = kBusyBudget;
  bool busy_reported_ = false;
};

// The name of the settings file inside the data folder.
inline constexpr std::string_view kSettingsFileName = "settings.db";

// Opens `folder`/settings.db, creating the folder; with no argument the folder
// is data_dir(). Never fails: when the folder cannot be made the store lives
// in memory for this run, with a log line.
std::unique_ptr<SettingsStore> open_settings_store(const std::filesystem::path& folder);
std::unique_ptr<SettingsStore> open_settings_store();

}  // namespace zorvi::platform
