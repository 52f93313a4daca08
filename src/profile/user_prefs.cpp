/*
 * Reads and writes the shared settings, one key per getter and setter pair. Calls go through
 * store(), which picks the installed store or, while there is none, one kept in memory, so the
 * choice is made afresh on each call. The coin balance passes through a pair of conversions,
 * coin_form on the way in and truncate_coins on the way out, which the wallet reuses inside its
 * transactions. The language has a second source, a value held only in this process and read while
 * the stored one is empty.
 */
#include "profile/user_prefs.h"

#include <cmath>

#include "platform/log.h"
#include "profile/constants.h"

namespace zorvi {
namespace {

using platform::SettingsStore;

constexpr std::string_view kLastRewardedDay = "LastRewardedDay";

// Tested on every store() call, so a newly installed store takes effect at once. Values written to
// the memory store before that are not carried over.
SettingsStore* installed = nullptr;

SettingsStore& fallback_store() {
  // Built on first use and kept until the process ends, so its values are there again if
  // set_store(nullptr) brings it back.
  static platform::MemorySettingsStore store;
  static bool announced = false;
  if (!announced) {
    announced = true;
    platform::log_line(platform::LogLevel::Warning,
                       "settings: no settings store installed; keeping settings in memory");
  }
  return store;
}

// Truncates toward zero. A stored value no 64-bit balance can hold (only an
// outside tool writes one) reads as 0 rather than an undefined conversion.
std::int64_t truncate_coins(float stored) {
  // 2^63 is exact as a float but one more than the largest 64-bit integer, so the upper bound is
  // strict, while -2^63 itself fits and is accepted.
  constexpr float kLimit = 0x1p63f;
  if (std::isfinite(stored) && stored >= -kLimit && stored < kLimit) return static_cast<std::int64_t>(stored);
  platform::log_line(platform::LogLevel::Warning, "settings: the stored coin balance is out of range; reading 0");
  return 0;
}

}  // namespace

void UserPrefs::set_store(SettingsStore* store) { installed = store; }

SettingsStore& UserPrefs::store() { return installed ? *installed : fallback_store(); }

std::int64_t UserPrefs::Coins() { return truncate_coins(store().get_float(Constants::coin)); }

float UserPrefs::coin_form(std::int64_t value) {
  // The low 32 bits as a signed number (modular since C++20), then to float;
  // a negative balance is never stored, 0 is. A whole number's float is
  // negative exactly when the number is, so this is the read-back test of
  // the stored form made before the one write.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  // For example, 3,000,000,000 has the low half -1,294,967,296 and is stored as 0, and
  // 4,294,967,301 is stored as 5. A float is exact only up to 2^24, so 16,777,217 is stored as
  // 16,777,216.
  return low < 0 ? 0.0f : static_cast<float>(low);
}

std::int64_t UserPrefs::coins_from(float stored) { return truncate_coins(stored); }

// Writes only: Wallet::on_changed is not raised, so labels that follow it keep the old number.
void UserPrefs::set_Coins(std::int64_t value) { store().set_float(Constants::coin, coin_form(value)); }

std::int32_t UserPrefs::GamesPlayed() { return store().get_int(Constants::gamesPlayed); }
void UserPrefs::set_GamesPlayed(std::int32_t value) { store().set_int(Constants::gamesPlayed, value); }
std::int32_t UserPrefs::GamesWon() { return store().get_int(Constants::gamesWon); }
void UserPrefs::set_GamesWon(std::int32_t value) { store().set_int(Constants::gamesWon, value); }
std::int32_t UserPrefs::RateUs() { return store().get_int(Constants::rate); }
void UserPrefs::set_RateUs(std::int32_t value) { store().set_int(Constants::rate, value); }
std::int32_t UserPrefs::LastRewardedDay() { return store().get_int(kLastRewardedDay); }
void UserPrefs::set_LastRewardedDay(std::int32_t value) { store().set_int(kLastRewardedDay, value); }
std::string UserPrefs::UserName() { return store().get_string(Constants::userName); }
void UserPrefs::set_UserName(std::string_view value) { store().set_string(Constants::userName, value); }
std::int32_t UserPrefs::Sound() { return store().get_int(Constants::sound); }
void UserPrefs::set_Sound(std::int32_t value) { store().set_int(Constants::sound, value); }
std::int32_t UserPrefs::Notification() { return store().get_int(Constants::notification); }
void UserPrefs::set_Notification(std::int32_t value) { store().set_int(Constants::notification, value); }
namespace {
std::string& language_until_chosen() {
  static std::string value;
  return value;
}
}  // namespace

std::string UserPrefs::Language() {
  std::string stored = store().get_string(Constants::language);
  // An empty stored string counts as no choice. When both sources are empty the caller gets an
  // empty string, which UserProfileManager::awake takes as the sign to show the language panel.
  return stored.empty() ? language_until_chosen() : stored;
}
void UserPrefs::set_Language_until_chosen(std::string_view value) { language_until_chosen() = std::string(value); }
void UserPrefs::set_Language(std::string_view value) { store().set_string(Constants::language, value); }
std::int32_t UserPrefs::CardFace() { return store().get_int(Constants::cardFace); }
void UserPrefs::set_CardFace(std::int32_t value) { store().set_int(Constants::cardFace, value); }
std::int32_t UserPrefs::CardBack() { return store().get_int(Constants::cardBack); }
void UserPrefs::set_CardBack(std::int32_t value) { store().set_int(Constants::cardBack, value); }
std::int32_t UserPrefs::Background() { return store().get_int(Constants::background); }
void UserPrefs::set_Background(std::int32_t value) { store().set_int(Constants::background, value); }
std::int32_t UserPrefs::Tabel() { return store().get_int(Constants::table); }
void UserPrefs::set_Tabel(std::int32_t value) { store().set_int(Constants::table, value); }

}  // namespace zorvi
