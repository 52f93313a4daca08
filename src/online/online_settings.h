#pragma once
// The web addresses and store links of the build, in one place. Each has a
// built-in value and an environment variable that replaces it for a run
// (scripts/test-servers prints the ones that point the game at local
// servers); tests set them directly with OnlineSettings::set.
//
//   ZORVI_PROBE_URL        the connectivity probe: any address that answers
//   ZORVI_SHEET_URL        the more-games sheet
//   ZORVI_RECORDS_HOST     the player-record server's host (127.0.0.1)
//   ZORVI_RECORDS_PORT     and port (8765)
//   ZORVI_RECORDS_URL      or its whole base address, ending in /orbitmintv1
//   ZORVI_STORE_DETAILS    a game's store page, before the URL-encoded identifier
//   ZORVI_STORE_PUBLISHER  the store's list of the publisher's games
//   ZORVI_STORE_SCHEME     the store's own scheme ("market"), allowed besides https
//   ZORVI_APP_ID           this game's own store identifier

#include <string>

namespace zorvi::game {

struct OnlineSettings {
  std::string probe_url;
  std::string sheet_url;
  std::string records_base;     // SERVER: http://host:port/orbitmintv1
  std::string store_details;    // e.g. https://store.example/details?id=
  std::string store_publisher;  // e.g. https://store.example/developer?id=Zorvi
  std::string store_scheme;     // empty: only https links open
  std::string app_id;           // this game's own identifier

  // The built-in values, each replaced by its environment variable when set.
  static OnlineSettings from_environment();
  // The settings in force (from_environment() until set).
  static const OnlineSettings& get();
  static void set(OnlineSettings s);
  static void reset();  // back to from_environment()
};

}  // namespace zorvi::game
