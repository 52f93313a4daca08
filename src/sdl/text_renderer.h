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

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "art/fonts.h"
#include "sdl/sdl_handles.h"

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

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0;
    std::uint64_t used = 0;
  };
  using Key = std::tuple<std::string, int, int, std::uint32_t, bool, int, int, int, std::uint32_t>;
  TTF_Font* font(zorvi::art::Script script, bool bold, int size, int outline = 0);
  void evict();

  SDL_Renderer* renderer_;
  std::map<std::tuple<int, bool, int, int>, FontPtr> fonts_;
  std::map<std::string, NamedStyle> styles_;
  std::map<Key, Entry> labels_;
  std::uint64_t clock_ = 0;
  int rendered_ = 0;
  bool reported_missing_font_ = false;
};

}  // namespace zorvi::sdl
