#pragma once
#include <string>

namespace zorvi::tool {
// Writes <dir>/<NN>-<Name>.wav for every effect and prints their figures.
// Returns an error message, empty on success.
std::string write_sounds(const std::string& dir, bool json);
}  // namespace zorvi::tool
