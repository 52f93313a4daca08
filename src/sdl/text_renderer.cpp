/*
 * Draws marked-up text into textures and keeps them, dropping the least recently used. render()
 * looks in labels_, then, while keeping, among the files of a PictureFolder, and only then has
 * render_surface() split, wrap and draw the text. Labels drawn while keeping also wait in owed_
 * until stop_keeping() writes them, so keep_in() must come before the labels it is to serve. Their
 * files are named by a hash of the label, the named styles and the identity of the fonts. render()
 * catches the exceptions thrown on the way, whereas render_surface() lets them reach its caller.
 */
#include "sdl/text_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <vector>

#include <sys/stat.h>

#include "engine/log.h"
#include "art/picture_cache.h"
#include "art/rich_text.h"
#include "sdl/sdl_error.h"

namespace zorvi::sdl {

using zorvi::art::Script;

namespace {

// One piece of a line drawn with one font and colour.
struct Piece {
  std::string text;
  // Borrowed from fonts_, as the outline font is, so a piece must not close it.
  TTF_Font* font;
  SDL_Color colour;
  TTF_Font* outline_font = nullptr;  // the same face drawn as an outline, under the letters
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
};

// Decodes one UTF-8 code point at s[i], advancing i; bad bytes become U+FFFD.
Uint32 next_code_point(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length, and the mask below keeps its payload. E0 A4 95 has
  // length 3 and payload 0; adding 0x24 and then 0x15, six bits each, gives U+0915.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    // Skips a single byte, so that decoding can pick up again at the very next one.
    ++i;
    return 0xFFFD;
  }
  Uint32 cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<std::size_t>(len);
  return cp;
}

int text_width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Joining neighbours lets shaping and kerning run over the whole stretch. The outline font needs
// no test, since within one call it follows from the letters' font.
void add_piece(Line& line, const Piece& p) {
  if (!line.pieces.empty() && line.pieces.back().font == p.font &&
      std::memcmp(&line.pieces.back().colour, &p.colour, sizeof(SDL_Color)) == 0)
    line.pieces.back().text += p.text;
  else
    line.pieces.push_back(p);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  styles_["H1"] = NamedStyle{1.2, true, true, SDL_Color{255, 204, 64, 255}};
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::define_style(const std::string& name, const NamedStyle& style) { styles_[name] = style; }

TTF_Font* TextRenderer::font(Script script, bool bold, int size, int outline) {
  // The outline is part of the key because it is a setting of the open font itself: a shared font
  // would draw the letters as outlines too. A failure below throws before anything is stored, so
  // the next call tries again.
  const auto key = std::make_tuple(static_cast<int>(script), bold, size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const std::string path = zorvi::art::find_font(script, bold);  // throws ArtError
  FontPtr f(TTF_OpenFont(path.c_str(), size));
  if (!f) throw_sdl_error("TTF_OpenFont");
  // Shaping needs the script (and its direction) to order and join glyphs.
  TTF_SetFontScriptName(f.get(), zorvi::art::script_tag(script));
  TTF_SetFontDirection(f.get(), TTF_DIRECTION_LTR);
  TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f.get(), outline);
  return fonts_.emplace(key, std::move(f)).first->second.get();
}

SurfacePtr TextRenderer::render_surface(std::string_view text, const TextStyle& style) {
  if (text.empty() || style.size <= 0 || style.size > 1000) return nullptr;
  // Split the markup into words carrying their font and colour; text the
  // script's font lacks (digits, Latin words in Hindi) takes the Latin font.
  std::vector<Piece> words;
  int line_height = 0, ascent = 0;
  for (const auto& run : zorvi::art::parse_rich_text(text)) {
    NamedStyle ns;
    // An unknown style name leaves the defaults: scale 1, not bold, no colour of its own.
    if (auto it = styles_.find(run.style); it != styles_.end()) ns = it->second;
    // A size of 36 in "H1" gives 36 x 1.2 = 43.2, so 43. The lower bound matters for small scales,
    // which could round to 0.
    const int size = std::max(1, static_cast<int>(std::lround(style.size * ns.scale)));
    const bool bold = style.bold || ns.bold;
    const SDL_Color colour = ns.has_colour ? ns.colour : style.colour;
    TTF_Font* own = font(style.script, bold, size);
    TTF_Font* latin = style.script == Script::Latin ? own : font(Script::Latin, bold, size);
    TTF_Font* own_outline = style.outline > 0 ? font(style.script, bold, size, style.outline) : nullptr;
    TTF_Font* latin_outline =
        style.outline > 0 ? (style.script == Script::Latin ? own_outline : font(Script::Latin, bold, size, style.outline)) : nullptr;
    // Both faces count even if one goes unused, and the largest values hold for the whole label,
    // so its lines are evenly spaced.
    for (TTF_Font* f : {own, latin}) {
      line_height = std::max(line_height, TTF_FontLineSkip(f));
      ascent = std::max(ascent, TTF_FontAscent(f));
    }
    std::size_t i = 0;
    while (i < run.text.size()) {
      const std::size_t start = i;
      const Uint32 cp = next_code_point(run.text, i);
      const bool breaks = cp == ' ' || cp == '\n';
      // Spaces stay with the face of the words around them; a letter the
      // face lacks (Latin letters in the Devanagari and Gujarati faces) is
      // drawn in the Latin face rather than as a box.
      const bool in_own = breaks || TTF_GlyphIsProvided32(own, cp);
      TTF_Font* f = in_own ? own : latin;
      TTF_Font* fo = in_own ? own_outline : latin_outline;
      std::string piece = run.text.substr(start, i - start);
      // A space or line break is a word of its own, and what follows it starts another: "ab cd"
      // becomes "ab", " " and "cd". A change of font or colour starts a word too, since a piece
      // carries one of each.
      if (!words.empty() && !breaks && words.back().font == f && words.back().text.back() != ' ' &&
          words.back().text != "\n" && std::memcmp(&words.back().colour, &colour, sizeof colour) == 0)
        words.back().text += piece;
      else
        words.push_back({piece, f, colour, fo});
    }
  }
  // Lay the words out in lines.
  std::vector<Line> lines(1);
  for (const auto& w : words) {
    if (w.text == "\n") {
      lines.emplace_back();
      continue;
    }
    const int width = text_width(w.font, w.text);
    // With wrap_width 100, a line of 60, a space of 8 and a word of 40 come to 108, so the word
    // moves down. A space never causes a wrap, and a word wider than the limit still goes on a
    // line by itself.
    if (style.wrap_width > 0 && lines.back().width > 0 && w.text != " " &&
        lines.back().width + width > style.wrap_width)
      lines.emplace_back();
    if (lines.back().width == 0 && w.text == " ") continue;  // no leading space after a wrap
    add_piece(lines.back(), w);
    lines.back().width += width;
  }
  int width = 0;
  for (auto& l : lines) {
    // A space that ended a wrapped line takes no room.
    while (!l.pieces.empty() && !l.pieces.back().text.empty() && l.pieces.back().text.back() == ' ') {
      // Dropping an emptied piece lets the loop go on into the one before it, so a row of trailing
      // spaces goes even when it spans pieces.
      l.pieces.back().text.pop_back();
      if (l.pieces.back().text.empty()) l.pieces.pop_back();
    }
    // Measured again, because spaces may have gone and joined text can be shaped to another width
    // than its words had one by one.
    l.width = 0;
    for (const auto& p : l.pieces) l.width += text_width(p.font, p.text);
    width = std::max(width, l.width);
  }
  // No line has anything to show, as with text made only of spaces.
  if (width == 0) return nullptr;
  const int pad = std::max(0, style.outline);
  width += 2 * pad;
  const int height = line_height * static_cast<int>(lines.size()) + 2 * pad;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) throw_sdl_error("SDL_CreateRGBSurfaceWithFormat");
  SDL_FillRect(out.get(), nullptr, 0);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const int inner = width - 2 * pad;
    // Lines are aligned inside the outline margins: with an inner width of 200, a centred line of
    // 120 starts at pad + 40.
    int x = pad + (style.align == Align::Left ? 0 : style.align == Align::Centre ? (inner - l.width) / 2 : inner - l.width);
    for (const auto& p : l.pieces) {
      // Pieces of different sizes share the line's baseline.
      const int y = pad + static_cast<int>(li) * line_height + ascent - TTF_FontAscent(p.font);
      if (p.outline_font) {
        SurfacePtr o(TTF_RenderUTF8_Blended(p.outline_font, p.text.c_str(), style.outline_colour));
        if (!o) throw_sdl_error("TTF_RenderUTF8_Blended");
        SDL_SetSurfaceBlendMode(o.get(), SDL_BLENDMODE_BLEND);
        // The outline reaches pad pixels beyond the letters, so it starts that much further left
        // and up to sit around them.
        SDL_Rect at{x - pad, y - pad, o->w, o->h};
        if (SDL_BlitSurface(o.get(), nullptr, out.get(), &at) != 0) throw_sdl_error("SDL_BlitSurface");
      }
      SurfacePtr s(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.colour));
      if (!s) throw_sdl_error("TTF_RenderUTF8_Blended");
      SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect dst{x, y, s->w, s->h};
      if (SDL_BlitSurface(s.get(), nullptr, out.get(), &dst) != 0) throw_sdl_error("SDL_BlitSurface");
      // Steps by the measured width rather than s->w, since l.width was summed from the same
      // measure.
      x += text_width(p.font, p.text);
    }
  }
  return out;
}

namespace {

constexpr const char* kKeptPrefix = "label_";

// FNV-1a over what names a kept label.
struct KeyHash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void value(const T& v) {
    // Hashes the raw bytes, so T must have no padding, which could differ between equal values.
    bytes(&v, sizeof v);
  }
  void text(std::string_view v) {
    // The length goes in first, so that "ab" then "c" does not feed the same bytes as "a" then
    // "bc".
    value(v.size());
    bytes(v.data(), v.size());
  }
};

}  // namespace

const std::string& TextRenderer::font_identity(Script script) {
  // The entry goes in empty before anything is looked up, so every early return below leaves ""
  // behind, and a failure is not tried again by this object.
  auto [it, fresh] = font_identity_.try_emplace(static_cast<int>(script));
  if (!fresh) return it->second;
  std::string id;
  try {
    // Both weights count, as a named style can turn part of a plain label bold.
    for (bool bold : {false, true}) {
      const std::string path = zorvi::art::find_font(script, bold);
      struct stat st{};
      if (::stat(path.c_str(), &st) != 0) return it->second;
      id += path + ':' + std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
            std::to_string(st.st_mtim.tv_nsec) + ';';
    }
  } catch (const std::exception&) {
    return it->second;  // no font: nothing is kept
  }
  SDL_version ttf = *TTF_Linked_Version();
  int ft[3] = {}, hb[3] = {};
  TTF_GetFreeTypeVersion(&ft[0], &ft[1], &ft[2]);
  TTF_GetHarfBuzzVersion(&hb[0], &hb[1], &hb[2]);
  char libs[96];
  std::snprintf(libs, sizeof libs, "ttf %d.%d.%d ft %d.%d.%d hb %d.%d.%d", ttf.major, ttf.minor, ttf.patch, ft[0], ft[1],
                ft[2], hb[0], hb[1], hb[2]);
  it->second = id + libs;
  return it->second;
}

std::string TextRenderer::kept_key(const Key& key) {
  const auto& [text, script, size, colour, bold, wrap, align, outline, outline_colour] = key;
  // The next call may add to font_identity_, but this reference stays good because std::map does
  // not move its elements.
  const std::string& own = font_identity(static_cast<Script>(script));
  const std::string& latin = font_identity(Script::Latin);
  if (own.empty() || latin.empty()) return {};
  KeyHash h;
  h.text(text);
  h.value(script);
  h.value(size);
  h.value(colour);
  h.value(bold);
  h.value(wrap);
  h.value(align);
  h.value(outline);
  h.value(outline_colour);
  // Every named style is hashed, used or not, so changing any definition misses the older files.
  // The map's sorted order makes the result independent of the order of definition.
  for (const auto& [name, ns] : styles_) {
    h.text(name);
    h.value(ns.scale);
    h.value(ns.bold);
    h.value(ns.has_colour);
    h.value(ns.colour);
  }
  h.text(own);
  h.text(latin);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.h));
  return std::string(kKeptPrefix) + hex;
}

SurfacePtr TextRenderer::read_label(const std::string& key) {
  // The folder is listed only at the first lookup after keep_in(). The sizes are needed because
  // they are part of the file name, while the caller knows just the key. kept_ must be set here,
  // which render() sees to by passing on only keys made while keeping.
  if (!indexed_) {
    indexed_ = true;
    for (const zorvi::art::KeptName& k : kept_->kept(kKeptPrefix)) kept_sizes_[k.key] = {k.width, k.height};
  }
  auto it = kept_sizes_.find(key);
  if (it == kept_sizes_.end()) return nullptr;
  const auto [w, h] = it->second;
  auto file = kept_->open(zorvi::art::kept_name(kept_tag_, key, w, h), w, h);
  if (!file || file->head().format != SDL_PIXELFORMAT_RGBA32) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  // A file whose checksum fails is drawn anew (and kept again).
  if (!file->read_rows(static_cast<std::uint8_t*>(s->pixels), static_cast<std::size_t>(s->pitch))) return nullptr;
  return s;
}

void TextRenderer::keep_in(zorvi::art::PictureFolder* folder, std::string tag) {
  // A disabled folder counts as none. Clearing the index below makes the next lookup list the new
  // folder.
  kept_ = folder && folder->enabled() ? folder : nullptr;
  kept_tag_ = std::move(tag);
  indexed_ = false;
  kept_sizes_.clear();
}

// Label files are written only here. kept_ is cleared after the loop that needs it, and from then
// on render() makes no keys and adds nothing to owed_.
void TextRenderer::stop_keeping() {
  for (const Owed& o : owed_) {
    SDL_Surface* s = o.surface.get();
    zorvi::art::PictureFileHead head;
    head.width = s->w;
    head.height = s->h;
    head.format = SDL_PIXELFORMAT_RGBA32;
    if (kept_)
      kept_->write(zorvi::art::kept_name(kept_tag_, o.key, s->w, s->h), head, static_cast<const std::uint8_t*>(s->pixels),
                   static_cast<std::size_t>(s->pitch));
  }
  owed_.clear();
  kept_ = nullptr;
  kept_sizes_.clear();
}

Label TextRenderer::render(std::string_view text, const TextStyle& style) {
  // Gold (255, 204, 64, 255) becomes 0xFFCC40FF.
  auto packed = [](SDL_Color c) { return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a; };
  // An outline of zero or less is stored as 0 with colour 0, so styles that differ only in an
  // unused outline colour share one entry.
  Key key{std::string(text), static_cast<int>(style.script), style.size, packed(style.colour), style.bold,
          style.wrap_width, static_cast<int>(style.align), std::max(0, style.outline),
          style.outline > 0 ? packed(style.outline_colour) : 0};
  if (auto it = labels_.find(key); it != labels_.end()) {
    // The clock counts uses, not time; evict() drops the entry with the smallest number.
    it->second.used = ++clock_;
    return {it->second.texture.get(), it->second.width, it->second.height};
  }
  Entry e;
  e.used = ++clock_;
  // If drawing or making the texture throws, the entry stays empty but is stored all the same, so
  // the failing text is not tried again on each frame while the entry lasts.
  try {
    const std::string kept = kept_ ? kept_key(key) : std::string();
    SurfacePtr s = kept.empty() ? nullptr : read_label(kept);
    const bool made = !s;
    if (s) ++read_kept_;
    else s = render_surface(text, style);
    if (s) {
      e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
      if (!e.texture) throw_sdl_error("SDL_CreateTextureFromSurface");
      SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
      e.width = s->w;
      e.height = s->h;
      // The surface is moved away here, so its size has to be read before. The limit bounds the
      // memory held until stop_keeping(); labels past it are shown but not written.
      if (made && !kept.empty() && s->format->format == SDL_PIXELFORMAT_RGBA32 && owed_.size() < kCapacity)
        owed_.push_back({kept, std::move(s)});
    }
    if (made) ++rendered_;
  } catch (const std::exception& ex) {
    if (!reported_missing_font_) zorvi::engine::Log::error("text: ", ex.what());
    reported_missing_font_ = true;
  }
  // Room is made before the insertion, so the map stays within kCapacity and the new label cannot
  // be the one dropped. A dropped entry takes its texture with it, so a Label should be used soon
  // rather than stored across many calls.
  evict();
  auto& stored = labels_.emplace(std::move(key), std::move(e)).first->second;
  return {stored.texture.get(), stored.width, stored.height};
}

void TextRenderer::evict() {
  while (labels_.size() >= kCapacity) {
    // Looks through all the entries, a cost paid only when a new label meets a full cache.
    auto oldest = std::min_element(labels_.begin(), labels_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    labels_.erase(oldest);
  }
}

}  // namespace zorvi::sdl
