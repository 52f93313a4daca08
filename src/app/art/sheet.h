#pragma once
// Contact sheets: every picture of the game laid out with its id, to look at.

#include <string>

namespace zorvi::tool {

struct SheetOptions {
  std::string out;
  std::string what = "all";  // all, faces, backs, scenery, avatars, ui
  int card_width = 120;
};

// Writes the sheet; returns an error message, empty on success.
std::string write_sheet(const SheetOptions& options);

}  // namespace zorvi::tool
