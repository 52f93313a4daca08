/*
 * Works out the data folder from the environment or the user database and turns outside names into
 * plain file names inside it. data_file_path joins the two results and touches no disk; create_dir
 * has to run before anything is written there.
 */
#include "platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/log.h"

namespace zorvi::platform {
namespace {

constexpr std::size_t kMaxNameLength = 120;
constexpr std::size_t kMaxExtensionLength = 16;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::filesystem::path home_dir() {
  if (std::string home = env("HOME"); !home.empty()) return home;
  // Without a usable HOME the user database is asked; an entry with an empty folder counts as
  // none.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return entry->pw_dir;
  }
  return {};
}

bool allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// Our own files in the data folder; an outside name must never replace them.
bool is_reserved(std::string_view name) {
  return name.starts_with("settings.db") || name == "App_Data.bin" || name == "zorvi.lock";
}

// Cuts a long name down, keeping a short extension so the file stays usable.
std::string bounded(std::string name) {
  // A 130-byte name ending in ".png" is cut to 116 bytes plus the 4 of the extension, 120 in all.
  // A dot in front, or an ending above 16 bytes with its dot, is not taken as an extension.
  if (name.size() <= kMaxNameLength) return name;
  std::string extension;
  if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0 &&
                                         name.size() - dot <= kMaxExtensionLength) {
    extension = name.substr(dot);
  }
  name.resize(kMaxNameLength - extension.size());
  return name + extension;
}

}  // namespace

std::filesystem::path data_dir() {
  if (std::string dir = env("ZORVI_DATA_DIR"); !dir.empty()) return dir;
  // An unset variable gives an empty path, which is not absolute, so it falls through as well.
  if (std::filesystem::path xdg = env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "zorvi";
  std::filesystem::path home = home_dir();
  if (home.empty()) {
    log_line(LogLevel::Warning, "no home folder known; keeping data in ./zorvi-data");
    return "zorvi-data";
  }
  return home / ".local" / "share" / "zorvi";
}

bool create_dir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // create_directories also returns false when the folder already exists, so its result is ignored
  // and this test decides.
  if (!error && std::filesystem::is_directory(dir, error)) return true;
  log_line(LogLevel::Error, "cannot create the data folder " + dir.string() + ": " +
                                (error ? error.message() : std::string("not a folder")));
  return false;
}

std::string safe_file_name(std::string_view outside_name) {
  if (std::size_t slash = outside_name.find_last_of("/\\"); slash != std::string_view::npos) {
    outside_name.remove_prefix(slash + 1);
  }
  std::string name;
  for (char c : outside_name) name += allowed(c) ? c : '_';
  // "a/.my file.png" is ".my_file.png" here and ends as "my_file.png". A name of dots alone finds
  // no other character and is erased whole.
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) name = "unnamed";
  // Tested after the cleaning, since that can produce a reserved name: ".zorvi.lock" has just
  // become "zorvi.lock". The later cut takes bytes from behind the prefix, so it stays.
  if (is_reserved(name)) name = "file_" + name;
  return bounded(std::move(name));
}

std::filesystem::path data_file_path(std::string_view outside_name) {
  return data_dir() / safe_file_name(outside_name);
}

}  // namespace zorvi::platform
