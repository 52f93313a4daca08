/*
 * Finds authored data by trying the environment, then the executable's parent folders, then the
 * working folder, and reads files whole under a size limit. Failures come back as a fallback path
 * or an empty optional.
 */
#include "platform/authored_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zorvi::platform {

namespace fs = std::filesystem;

fs::path authored_folder(const char* env, const char* relative) {
  if (const char* value = std::getenv(env); value && *value) return value;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return relative;
  // For /opt/zorvi/bin/zorvi this tries bin, /opt/zorvi, /opt and then the root.
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / relative, ec)) return dir / relative;
    // The root is its own parent, so without this break the walk would never end.
    if (dir == dir.root_path()) break;
  }
  return relative;
}

std::optional<std::string> read_authored_file(const fs::path& path, std::uintmax_t max_bytes) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > max_bytes || !fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zorvi::platform
