#pragma once
// Where the game keeps its files, and how a file name that comes from outside
// (a web sheet, a user) becomes a safe name inside that folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvi::platform {

// The app's data folder: $ZORVI_DATA_DIR when set, else $XDG_DATA_HOME/zorvi
// (when that is an absolute path), else ~/.local/share/zorvi. Only computes
// the path; create_dir makes it.
std::filesystem::path data_dir();

// Creates `dir` and its parents when missing. Logs and returns false when it
// cannot (a file in the way, a read-only disk); never throws.
bool create_dir(const std::filesystem::path& dir);

// Reduces an outside name to one plain file name: only its last path part is
// kept, every byte outside [A-Za-z0-9._-] becomes '_', leading dots go (no
// hidden files, no "." or ".."), the length is bounded, and a name that would
// land on one of the game's own files is prefixed. Never returns an empty name.
std::string safe_file_name(std::string_view outside_name);

// data_dir() / safe_file_name(outside_name).
std::filesystem::path data_file_path(std::string_view outside_name);

}  // namespace zorvi::platform
