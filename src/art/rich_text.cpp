/*
 * Splits label markup into runs of text with a style name, in one pass from left to right. Text is
 * added through a helper that joins neighbours of equal style, so rejected tags leave no seams.
 */
#include "art/rich_text.h"

#include <algorithm>
#include <cctype>

namespace zorvi::art {

namespace {

void append(std::vector<TextRun>& runs, std::string_view text, const std::string& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), style});
}

// Accepts 1 to 32 letters, digits, underscores or hyphens. The cast matters because isalnum is
// undefined for negative char values.
bool valid_style_name(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

// Tags do not nest: the first closing tag ends a run, and an opening tag inside it stays as text.
std::vector<TextRun> parse_rich_text(std::string_view text) {
  std::vector<TextRun> runs;
  constexpr std::string_view open = "<style=", close = "</style>";
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t tag = text.find(open, pos);
    if (tag == std::string_view::npos) break;
    const std::size_t name_end = text.find('>', tag + open.size());
    const std::size_t end = name_end == std::string_view::npos ? name_end : text.find(close, name_end + 1);
    std::string_view name;
    if (name_end != std::string_view::npos) {
      name = text.substr(tag + open.size(), name_end - tag - open.size());
      // The length check keeps a lone quote from counting as both ends.
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    }
    if (end == std::string_view::npos || !valid_style_name(name)) {
      // Not a complete tag: keep "<" as text and look further on.
      append(runs, text.substr(pos, tag + 1 - pos), "");
      // Stepping past only the "<" lets a good tag inside a bad one count:
      // "<style=<style=H1>x</style>" gives plain "<style=" and then "x" in H1.
      pos = tag + 1;
      continue;
    }
    append(runs, text.substr(pos, tag - pos), "");
    append(runs, text.substr(name_end + 1, end - name_end - 1), std::string(name));
    pos = end + close.size();
  }
  append(runs, text.substr(std::min(pos, text.size())), "");
  return runs;
}

}  // namespace zorvi::art
