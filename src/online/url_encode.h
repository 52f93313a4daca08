#pragma once
// Percent-encoding of an identifier for a link.

#include <string>
#include <string_view>

namespace zorvi::game {

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string url_encode(std::string_view text);

}  // namespace zorvi::game
