#pragma once
// The store links of the game, each built from a setting (online_settings.h)
// and, where it names a game, the URL-encoded identifier:
//   a game's page       store_details + encode(identifier)
//   this game's page    the same with the app's own identifier (the share link)
//   the publisher's list store_publisher
// A link opens only when it is an https address or, when the setting names
// one, an address of the store's own scheme ("market://..."), and only
// through the desktop's handler (platform::open_url), never a shell.

#include <optional>
#include <string>
#include <string_view>

#include "online/url_encode.h"

namespace zorvi::game {

// Whether `url` is a form a store link may take.
bool is_store_link(std::string_view url);

// nullopt when the setting does not give a store link.
std::optional<std::string> store_page_link(std::string_view packageName);
std::optional<std::string> publisher_link();


// Opens a link when is_store_link allows it; logs and answers false otherwise.
bool open_store_link(const std::string& url);

// Constants.PLAYSTORELINK: this game's own store page ("" when the setting
// gives none).
std::string PLAYSTORELINK();

}  // namespace zorvi::game
