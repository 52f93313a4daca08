#include "online/bounded_json.h"

namespace zorvi::game {

std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::string* error) {
  bool too_deep = false;
  auto bound = [&too_deep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      too_deep = true;
    return !too_deep;
  };
  try {
    nlohmann::json value = nlohmann::json::parse(text, bound);
    if (too_deep) {
      if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return std::nullopt;
    }
    return value;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace zorvi::game
