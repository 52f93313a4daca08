#pragma once
// One JSON value kept in a file of the data folder, by name:
// <folder>/<name>.bin, compact JSON text in UTF-8. The game keeps one,
// "App_Data", the more-games list (more_games.h).
//
// Saving writes the whole text to a fresh file beside it, flushes it to the
// disk and renames it over the old one, so a reader sees the old content or
// the new, never a mix, and a shorter list leaves nothing of a longer one.
// Loading opens only a regular file (no symlink, FIFO or device), reads at
// most kMaxBytes and accepts only a JSON array.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zorvi::game {

class StorageHandler {
 public:
  static constexpr std::size_t kMaxBytes = 64u << 20;

  // The data folder (platform::data_dir()) unless told.
  StorageHandler();
  explicit StorageHandler(std::filesystem::path folder);

  // Failures are logged as "Excption : " and the error; nothing is returned.
  void SaveData(const nlohmann::json& objectToSave, std::string_view fileName);
  // The array, or nullopt: no file (no log), or a file that cannot be read,
  // is not JSON or is not an array (logged).
  std::optional<nlohmann::json> LoadData(std::string_view fileName);

  // <folder>/<fileName>.bin; empty for a name that is not one plain file name.
  std::filesystem::path path_of(std::string_view fileName) const;
  bool Exists(std::string_view fileName) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace zorvi::game
