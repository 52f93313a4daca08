#pragma once
// The markup labels may carry: plain text with named styles,
//   "Win <style=H1>500</style> coins"
// A tag that is not well formed stays in the text as written.

#include <string>
#include <string_view>
#include <vector>

namespace zorvi::art {

struct TextRun {
  std::string text;
  std::string style;  // empty: the label's own style
  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> parse_rich_text(std::string_view text);

}  // namespace zorvi::art
