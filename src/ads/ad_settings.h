#pragma once
// Settings of the build for the ads and the store pages, in one place; a
// test may change them (each thread has its own).

#include <string>

namespace zorvi::game {

struct AdSettings {
  // The store's page of this app is this form followed by the app's own
  // identifier, URL-encoded; the publisher's list of games is one link.
  static inline thread_local std::string storeDetailsLink = "https://store.zorvi.example/app?id=";
  static inline thread_local std::string otherAppsLink = "https://store.zorvi.example/publisher?name=Zorvi%20Games";
  static inline thread_local std::string appIdentifier = "games.zorvi.cards";
};

// `text` with every byte outside the unreserved characters (letters,
// digits, "-", ".", "_", "~") written as %XX.
std::string url_encode(const std::string& text);

}  // namespace zorvi::game
