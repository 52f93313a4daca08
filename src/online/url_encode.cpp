/*
 * Percent-encodes text one byte at a time, so a multi-byte character becomes several escapes.
 */
#include "online/url_encode.h"

#include <cctype>

namespace zorvi::game {

std::string url_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // isalnum() is undefined for negative values other than EOF.
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: '/' is 0x2F and becomes %2F.
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace zorvi::game
