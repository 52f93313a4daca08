/*
 * Resolves the addresses once and keeps them for the whole process. The first get() reads the
 * environment and stores the result in one shared optional; set() fills that same optional
 * directly, and reset() empties it, so the next get() reads the environment again.
 */
#include "online/online_settings.h"

#include <cstdlib>
#include <optional>

namespace zorvi::game {
namespace {

// A variable set to the empty string counts as unset and gives the fallback.
std::string env_or(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::optional<OnlineSettings>& current() {
  static std::optional<OnlineSettings> s;
  return s;
}

}  // namespace

OnlineSettings OnlineSettings::from_environment() {
  OnlineSettings s;
  s.probe_url = env_or("ZORVI_PROBE_URL", "https://deb.debian.org/");
  s.sheet_url = env_or("ZORVI_SHEET_URL", "https://games.zorvi.example/more-games.json");
  std::string host = env_or("ZORVI_RECORDS_HOST", "127.0.0.1");
  std::string port = env_or("ZORVI_RECORDS_PORT", "8765");
  // A whole base address wins; the host and port then have no effect.
  s.records_base = env_or("ZORVI_RECORDS_URL", "http://" + host + ":" + port + "/orbitmintv1");
  s.store_details = env_or("ZORVI_STORE_DETAILS", "https://games.zorvi.example/store/details?id=");
  s.store_publisher = env_or("ZORVI_STORE_PUBLISHER", "https://games.zorvi.example/store/publisher?id=Zorvi");
  s.store_scheme = env_or("ZORVI_STORE_SCHEME", "");
  s.app_id = env_or("ZORVI_APP_ID", "org.zorvi.game");
  return s;
}

// The reference points into the shared optional: set() changes the values under it and reset()
// ends its validity, so don't keep it across either.
const OnlineSettings& OnlineSettings::get() {
  if (!current()) current() = from_environment();
  return *current();
}

void OnlineSettings::set(OnlineSettings s) { current() = std::move(s); }

void OnlineSettings::reset() { current().reset(); }

}  // namespace zorvi::game
