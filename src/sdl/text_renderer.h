#pragma once
// Labels: text shaped with HarfBuzz (through SDL2_ttf) in the font of its
// script, with the markup of art/rich_text.h, rendered to textures
// that are kept per (text, script, size, colour, wrap, alignment):
//
//   zorvi::sdl::TextRenderer text(renderer);
//   auto label = text.render("Boot <style=H1>500</style>", {zorvi::art::Script::Latin, 36, {255, 255, 255, 255}});
//   SDL_Rect dst{x, y, label.width, label.height};
//   SDL_RenderCopy(renderer, label.texture, nullptr, &dst);
//
// A missing font is reported once and gives empty labels; nothing throws
// from render().
//
// While keeping (keep_in), a label not made yet in this run is read from a
// kept file of the same label when there is one, so that a start shapes no
// text for its first frame; the ones made meanwhile are written when the
// keeping stops (after the first frame, so that writing does not hold it up).

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "art/fonts.h"
#include "sdl/sdl_handles.h"

namespace zorvi::art {
class PictureFolder;
}

namespace zorvi::sdl {

enum class Align { Left, Centre, Right };

struct TextStyle {
  zorvi::art::Script script = zorvi::art::Script::Latin;
  int size = 32;                        // pixels
  SDL_Color colour{255, 255, 255, 255};
  bool bold = false;
  int wrap_width = 0;                   // pixels; 0: one line per '\n'
  Align align = Align::Left;
  int outline = 0;                      // pixels of outline around the letters; 0: none
  SDL_Color outline_colour{0, 0, 0, 255};
};

// What a named markup style changes.
struct NamedStyle {
  double scale = 1.0;
  bool bold = false;
  bool has_colour = false;
  SDL_Color colour{255, 255, 255, 255};
};

struct Label {
  SDL_Texture* texture = nullptr;  // owned by the renderer's cache; nullptr for empty text
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  // How many label textures are kept; the least recently used go first.
  static constexpr std::size_t kCapacity = 512;

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();

  Label render(std::string_view text, const TextStyle& style);
  // The same, as a surface owned by the caller (for tests and tools).
  SurfacePtr render_surface(std::string_view text, const TextStyle& style);

  // "H1" is defined from the start: a fifth larger, bold, gold.
  void define_style(const std::string& name, const NamedStyle& style);

  std::size_t size() const { return labels_.size(); }
  int rendered() const { return rendered_; }

  // Reads labels from and keeps them in `folder` (not owned; it outlives the
  // keeping), their files named with `tag`. A kept label is named by all it
  // shows (text, style, the named styles) and by the font files and library
  // versions that draw it, so a changed font or library simply misses.
  void keep_in(zorvi::art::PictureFolder* folder, std::string tag);
  // Writes the labels made while keeping, and keeps no more.
  void stop_keeping();
  // Labels read from kept files so far.
  int read_kept() const { return read_kept_; }

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0;
    std::uint64_t used = 0;
  };
  using Key = std::tuple<std::string, int, int, std::uint32_t, bool, int, int, int, std::uint32_t>;
  TTF_Font* font(zorvi::art::Script script, bool bold, int size, int outline = 0);
  void evict();
  // The key part of a kept label's file name; "" when it cannot be named.
  std::string kept_key(const Key& key);
  SurfacePtr read_label(const std::string& kept_key);
  // What names the fonts of a script and their libraries ("" if unknown).
  const std::string& font_identity(zorvi::art::Script script);

  struct Owed {
    std::string key;
    SurfacePtr surface;
  };

  SDL_Renderer* renderer_;
  std::map<std::tuple<int, bool, int, int>, FontPtr> fonts_;
  std::map<std::string, NamedStyle> styles_;
  std::map<Key, Entry> labels_;
  std::uint64_t clock_ = 0;
  int rendered_ = 0;
  bool reported_missing_font_ = false;
  zorvi::art::PictureFolder* kept_ = nullptr;
  std::string kept_tag_;
  bool indexed_ = false;
  std::map<std::string, std::pair<int, int>> kept_sizes_;  // kept labels by key
  std::map<int, std::string> font_identity_;               // by script
  std::vector<Owed> owed_;
  int read_kept_ = 0;
};

}  // namespace zorvi::sdl
