// Lays label text out into lines of styled pieces, then draws it with
// SDL_ttf into one surface: line breaks at "\n", words wrapped to the box
// width, the named style "H1" drawn bold and a little larger.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui.hpp"

namespace zorvi::sdl {

// Font files by role, found once at start-up.
struct FontFiles {
  std::string regular;
  std::string bold;
  std::vector<std::string> fallbacks;  // scripts the Latin font lacks (Devanagari, Gujarati)
  // Looks in the installed font folders; empty fields when nothing is found.
  static FontFiles find();
};

class TextLayout {
 public:
  explicit TextLayout(FontFiles files);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  bool ready() const { return !files_.regular.empty(); }
  // A new surface (caller frees it) with the text in the label's colour on
  // transparent; null for empty text or when no font could be opened.
  SDL_Surface* render(const engine::Label& label, float pixel_size, int max_width);

 private:
  struct Piece {
    std::string text;
    bool bold = false;
    float scale = 1;
  };
  using Line = std::vector<Piece>;
  TTF_Font* font(bool bold, int size);
  TTF_Font* font_for(const std::string& text, bool bold, int size);
  std::vector<Line> lines(const engine::Label& label) const;
  void wrap(std::vector<Line>& lines, float pixel_size, int max_width);
  int width_of(const Piece& p, float pixel_size);

  FontFiles files_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace zorvi::sdl
