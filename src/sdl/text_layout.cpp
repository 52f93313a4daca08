/*
 * Turns a label's styled runs into one RGBA surface in three passes: lines() cuts the runs at line
 * breaks, wrap() breaks those lines again to fit a width, and render() draws each piece and copies
 * the results into place. Measuring and drawing both take fonts from font_for(), which opens each
 * file and size once and keeps it in fonts_ until the object is destroyed. An empty regular path,
 * after a failed search or a failed TTF_Init, turns drawing off.
 */
#include "sdl/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.hpp"

namespace zorvi::sdl {
namespace {

constexpr float kH1Scale = 1.25f;

std::string first_existing(std::initializer_list<const char*> paths) {
  for (const char* p : paths) {
    // An error while looking goes into ec and counts as "not there" instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return {};
}

// Which script a piece of text needs beyond Latin: 0 none, 1 Devanagari, 2 Gujarati.
int script_of(const std::string& s) {
  // The first matching letter decides for the whole string. Both scripts are three-byte UTF-8
  // starting with E0, so two bytes tell them apart: U+0915 is E0 A4 95 and gives 1, U+0A95 is E0
  // AA 95 and gives 2.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    auto c0 = static_cast<unsigned char>(s[i]), c1 = static_cast<unsigned char>(s[i + 1]);
    if (c0 == 0xE0 && (c1 == 0xA4 || c1 == 0xA5)) return 1;  // U+0900..U+097F
    if (c0 == 0xE0 && (c1 == 0xAA || c1 == 0xAB)) return 2;  // U+0A80..U+0AFF
  }
  return 0;
}

SDL_Color to_sdl(engine::Color c) {
  // Clamping first keeps values outside 0..1 from wrapping in a Uint8; 0.5 becomes 127.5 and
  // rounds to 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

}  // namespace

FontFiles FontFiles::find() {
  FontFiles f;
  f.regular = first_existing({"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  f.bold = first_existing({"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  if (f.bold.empty()) f.bold = f.regular;
  // The position is the script's number from script_of() less one, so a font not found stays as an
  // empty string to hold its place.
  f.fallbacks = {first_existing({"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"}),
                 first_existing({"/usr/share/fonts/truetype/noto/NotoSansGujarati-Regular.ttf"})};
  if (f.regular.empty())
    engine::Log::error("no font found: install fonts-noto-core (or fonts-dejavu-core)");
  return f;
}

TextLayout::TextLayout(FontFiles files) : files_(std::move(files)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    engine::Log::error("TTF_Init: ", TTF_GetError());
    // Makes ready() false, so that render() gives null rather than using a library that did not
    // start.
    files_.regular.clear();
  }
}

TextLayout::~TextLayout() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextLayout::font(bool bold, int size) { return font_for("", bold, size); }

TTF_Font* TextLayout::font_for(const std::string& text, bool bold, int size) {
  int script = script_of(text);
  const std::string* file = bold ? &files_.bold : &files_.regular;
  if (script > 0 && static_cast<std::size_t>(script) <= files_.fallbacks.size() &&
      !files_.fallbacks[script - 1].empty())
    file = &files_.fallbacks[script - 1];
  // Done before the key is made, so sizes past a limit share one font: 500 and 900 both become
  // 400.
  size = std::clamp(size, 4, 400);
  auto key = std::make_pair(*file, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file->c_str(), size);
  if (!f) engine::Log::error("TTF_OpenFont ", *file, ": ", TTF_GetError());
  if (f && script == 1) TTF_SetFontScriptName(f, "Deva");
  if (f && script == 2) TTF_SetFontScriptName(f, "Gujr");
  if (f && bold && file == &files_.regular) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  // A failed open is stored as null too: it is logged once for that file and size, and callers
  // must be ready for null.
  fonts_.emplace(key, f);
  return f;
}

std::vector<TextLayout::Line> TextLayout::lines(const engine::Label& label) const {
  std::vector<Line> out(1);
  for (const engine::TextRun& run : label.runs()) {
    bool h1 = run.style == "H1";
    std::size_t start = 0;
    // A run carries on the line the run before it left open; only "\n" starts another. "a\n\nb"
    // gives three lines, the middle one without pieces.
    while (start <= run.text.size()) {
      std::size_t nl = run.text.find('\n', start);
      std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!part.empty()) out.back().push_back({part, h1 || run.bold, h1 ? kH1Scale : 1.0f});
      if (nl == std::string::npos) break;
      out.emplace_back();
      start = nl + 1;
    }
  }
  return out;
}

int TextLayout::width_of(const Piece& p, float pixel_size) {
  TTF_Font* f = font_for(p.text, p.bold, static_cast<int>(std::lround(pixel_size * p.scale)));
  int w = 0, h = 0;
  if (f) TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
  return w;
}

void TextLayout::wrap(std::vector<Line>& lines, float pixel_size, int max_width) {
  std::vector<Line> out;
  for (Line& line : lines) {
    Line current;
    int used = 0;
    for (Piece& piece : line) {
      // Split the piece into words, keeping the spaces with the word before.
      std::size_t start = 0;
      while (start < piece.text.size()) {
        std::size_t sp = piece.text.find(' ', start);
        std::size_t end = sp == std::string::npos ? piece.text.size() : sp + 1;
        Piece word{piece.text.substr(start, end - start), piece.bold, piece.scale};
        int w = width_of(word, pixel_size);
        // With max_width 100 and 70 used, a word of 40 starts a new line. The test of used lets a
        // line's first word stay however wide it is, so a word too wide for the box sticks out
        // instead of leaving an empty line before it.
        if (used > 0 && used + w > max_width) {
          out.push_back(std::move(current));
          current.clear();
          used = 0;
        }
        if (!current.empty() && current.back().bold == word.bold && current.back().scale == word.scale)
          current.back().text += word.text;
        else
          current.push_back(word);
        used += w;
        start = end;
      }
    }
    // Pushed even when empty, which keeps the blank lines of the text.
    out.push_back(std::move(current));
  }
  lines = std::move(out);
}

SDL_Surface* TextLayout::render(const engine::Label& label, float pixel_size, int max_width) {
  if (!ready() || pixel_size < 1) return nullptr;
  std::vector<Line> ls = lines(label);
  wrap(ls, pixel_size, std::max(max_width, 1));
  SDL_Color colour = to_sdl(label.color);
  struct Drawn {
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
  };
  std::vector<Drawn> drawn;
  int total_w = 0, total_h = 0;
  int line_gap = static_cast<int>(std::lround(pixel_size * 1.2f));
  for (Line& line : ls) {
    Drawn d;
    for (Piece& p : line) {
      TTF_Font* f = font_for(p.text, p.bold, static_cast<int>(std::lround(pixel_size * p.scale)));
      if (!f) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), colour);
      if (!s) continue;
      d.parts.push_back(s);
      d.width += s->w;
      d.height = std::max(d.height, s->h);
    }
    // A blank line still gets a height this way: 24 pixels at a text size of 20.
    d.height = std::max(d.height, line_gap);
    total_w = std::max(total_w, d.width);
    total_h += d.height;
    drawn.push_back(std::move(d));
  }
  // Trailing empty lines take no room.
  while (!drawn.empty() && drawn.back().parts.empty()) {
    total_h -= drawn.back().height;
    drawn.pop_back();
  }
  SDL_Surface* out = nullptr;
  // When this leaves out null, the loop below must still run, because it frees the drawn parts.
  if (total_w > 0 && total_h > 0)
    out = SDL_CreateRGBSurfaceWithFormat(0, total_w, total_h, 32, SDL_PIXELFORMAT_RGBA32);
  // The remainder picks 0 left, 1 centre or 2 right, so a value of 4 centres: a line of 120 in a
  // width of 200 then starts at 40.
  int col = static_cast<int>(label.align) % 3;
  int y = 0;
  for (Drawn& d : drawn) {
    int x = col == 0 ? 0 : col == 1 ? (total_w - d.width) / 2 : total_w - d.width;
    for (SDL_Surface* s : d.parts) {
      if (out) {
        // Copies colour and alpha as they are, where blending would mix the letters' soft edges
        // with the clear black beneath.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y + (d.height - s->h), s->w, s->h};  // pieces share a baseline-ish bottom
        SDL_BlitSurface(s, nullptr, out, &dst);
      }
      x += s->w;
      SDL_FreeSurface(s);
    }
    y += d.height;
  }
  return out;
}

}  // namespace zorvi::sdl
