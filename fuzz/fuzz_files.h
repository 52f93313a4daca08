#pragma once
// A private folder for one fuzzing process, emptied between inputs and
// removed when the process ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zorvi::fuzz {

inline const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path folder = [] {
    const char* shm = "/dev/shm";
    std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    auto p = base / ("zorvi-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }();
  static const bool removed_at_exit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)removed_at_exit;
  return folder;
}

// Removes everything in the scratch folder (a store's kept-aside files too).
inline void empty_scratch_folder() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(scratch_folder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace zorvi::fuzz
