#pragma once
// Parsing JSON that comes from outside (a web answer, a saved file) with a
// bound on its nesting: a deeper text is refused as malformed, so that
// writing or logging it later cannot recurse without end.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zorvi::game {

inline constexpr int kMaxJsonDepth = 64;

// The value, or nullopt with *error saying why (not JSON, nested too deep).
std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::string* error = nullptr);

}  // namespace zorvi::game
