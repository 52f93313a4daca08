#include "online/bounded_json.h"

namespace zorvi::game {
namespace {

// Whether brackets outside strings nest at most `max` deep. For JSON text
// this is its nesting; for anything else the parser refuses it anyway.
// (A linear scan: the library's parser callbacks cost time quadratic in the
// length of an array of objects.)
bool nests_within(std::string_view text, int max) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::string* error) {
  if (!nests_within(text, kMaxJsonDepth)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace zorvi::game
