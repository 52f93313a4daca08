#pragma once
// The authored data the game ships beside its executable (assets/...): where
// a folder of it is, and reading one of its small files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvi::platform {

// The folder `relative` (such as "assets/shop") of authored data: the
// environment variable `env` when it is set and not empty, else the folder of
// that name in the nearest folder above the executable, else `relative` as it
// stands (from the working folder).
std::filesystem::path authored_folder(const char* env, const char* relative);

// The bytes of `path` when it is a regular file of at most `max_bytes`;
// nothing otherwise (missing, a folder, too large). The caller says why.
std::optional<std::string> read_authored_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

}  // namespace zorvi::platform
