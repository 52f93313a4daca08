#pragma once
// Pictures kept on disk between runs, so that a costly face set or a table
// top drawn once is read back in milliseconds the next time. Files are named
// by a hash of everything the picture is made from (the SVG text we wrote,
// or the deck file with its size and date, the element and the size), so a
// changed drawing or an updated deck simply misses. A file that cannot be
// read, or is not what it should be, is a miss too; writing failures are
// ignored: the cache only ever saves time.

#include <optional>
#include <string>

#include "art/pixels.h"

namespace zorvi::art {

class PictureCache {
 public:
  // An empty folder disables the cache.
  explicit PictureCache(std::string folder);

  // $XDG_CACHE_HOME/zorvi/pictures, else $HOME/.cache/zorvi/pictures, else "".
  static std::string default_folder();

  bool enabled() const { return !folder_.empty(); }
  std::optional<Pixels> load(const std::string& recipe, int width, int height) const;
  void store(const std::string& recipe, const Pixels& pixels) const;
  // The file a recipe is kept in.
  std::string path_for(const std::string& recipe, int width, int height) const;

 private:
  std::string folder_;
};

}  // namespace zorvi::art
