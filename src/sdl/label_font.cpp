/*
 * Chooses a label's face from the UTF-8 bytes of its text first, and from the font id only when
 * the text holds neither Indic script.
 */
#include "sdl/label_font.h"

namespace zorvi::sdl {

std::optional<art::Script> indic_script_of(std::string_view s) {
  // The first two bytes decide: U+0915 is E0 A4 95, so E0 A4 is enough. Writing i + 1 < size()
  // also copes with empty text.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    auto c0 = static_cast<unsigned char>(s[i]), c1 = static_cast<unsigned char>(s[i + 1]);
    if (c0 == 0xE0 && (c1 == 0xA4 || c1 == 0xA5)) return art::Script::Devanagari;  // U+0900..U+097F
    if (c0 == 0xE0 && (c1 == 0xAA || c1 == 0xAB)) return art::Script::Gujarati;    // U+0A80..U+0AFF
  }
  return std::nullopt;
}

std::optional<art::Script> script_of_font(std::string_view font) {
  if (font == "Noto Sans Devanagari") return art::Script::Devanagari;
  if (font == "Noto Sans Gujarati") return art::Script::Gujarati;
  if (font == "Noto Sans") return art::Script::Latin;
  return std::nullopt;
}

art::Script label_script(std::string_view font, std::string_view text) {
  if (auto s = indic_script_of(text)) return *s;
  return script_of_font(font).value_or(art::Script::Latin);
}

}  // namespace zorvi::sdl
