#pragma once
// The stored settings kept in one SQLite file.
//
// Every setter commits before it returns: the database runs with a write-ahead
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

#include <filesystem>
#include <map>
#include <memory>

#include "platform/settings_store.h"

namespace zorvi::platform {

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Stored as the database's user_version.
  static constexpr int kSchemaVersion = 1;

  // Opens or creates the store in `file` (its folder must exist). Never fails;
  // see persistent().
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& file);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  bool persistent() const override { return connection_ != nullptr; }
  void for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) override;
  const std::filesystem::path& file() const { return file_; }

  struct Connection;

 protected:
  std::optional<SettingValue> load(std::string_view key) override;
  void save(std::string_view key, const SettingValue& value) override;

 private:
  SqliteSettingsStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
  void fall_back_to_memory(const std::string& why);

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, SettingValue, std::less<>> memory_;
};

// The name of the settings file inside the data folder.
inline constexpr std::string_view kSettingsFileName = "settings.db";

// Opens `folder`/settings.db, creating the folder; with no argument the folder
// is data_dir(). Never fails: when the folder cannot be made the store lives
// in memory for this run, with a log line.
std::unique_ptr<SettingsStore> open_settings_store(const std::filesystem::path& folder);
std::unique_ptr<SettingsStore> open_settings_store();

}  // namespace zorvi::platform
