/*
 * Builds store links from the settings and opens them. The functions that build a link and
 * open_store_link() share the test in is_store_link(), so a link from elsewhere meets the same
 * rule as a built one.
 */
#include "online/store_links.h"

#include <cctype>

#include "engine/log.h"
#include "online/online_settings.h"
#include "platform/desktop_links.h"
#include "platform/web_client.h"

namespace zorvi::game {

bool is_store_link(std::string_view url) {
  std::string u(url);
  // An https link is judged by is_web_url() alone; the store's scheme matters only for other
  // links.
  if (u.size() >= 8 && u.compare(0, 8, "https://") == 0) return platform::is_web_url(u);
  const std::string& scheme = OnlineSettings::get().store_scheme;
  if (scheme.empty()) return false;
  std::string prefix = scheme + "://";
  if (u.size() <= prefix.size() || u.compare(0, prefix.size(), prefix) != 0) return false;
  // Refuses spaces and control characters; the cast keeps bytes from 0x80 up from comparing as
  // negative.
  for (char c : u)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<std::string> store_page_link(std::string_view packageName) {
  std::string link = OnlineSettings::get().store_details + url_encode(packageName);
  if (!is_store_link(link)) return std::nullopt;
  return link;
}

std::optional<std::string> publisher_link() {
  std::string link = OnlineSettings::get().store_publisher;
  if (!is_store_link(link)) return std::nullopt;
  return link;
}

bool open_store_link(const std::string& url) {
  if (!is_store_link(url)) {
    engine::Log::warning("links: not a store link, not opened: ", url);
    return false;
  }
  engine::Log::info("opening ", url);
  return platform::open_url(url);
}

std::string PLAYSTORELINK() { return store_page_link(OnlineSettings::get().app_id).value_or(""); }

}  // namespace zorvi::game
