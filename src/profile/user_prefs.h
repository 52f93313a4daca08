#pragma once
// Typed access to the stored settings that many parts of the game share.
//
// No state of its own: every getter reads its key from the installed store and
// every setter writes it at once. The app installs the store at start-up:
//
//   auto store = zorvi::platform::open_settings_store();
//   zorvi::UserPrefs::set_store(store.get());
//   zorvi::Wallet::change(2LL * bet);   // coins change only through the wallet
//
// Until a store is installed the properties use a store in memory (and say so
// once in the log), so a call never dereferences nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings_store.h"
#include "profile/wallet.h"  // where the balance changes

namespace zorvi {

class UserPrefs {
 public:
  // Not owned; it must stay alive while it is installed. nullptr goes back to
  // the built-in memory store.
  static void set_store(platform::SettingsStore* store);
  static platform::SettingsStore& store();

  // The coin balance, kept as a single-precision float under "coin". A read
  // truncates toward zero. A write keeps the low 32 bits of the value as a
  // signed number, stores it as a float, and stores 0 instead when that is
  // negative, in one write. The game changes the balance through the
  // wallet (profile/wallet.h); set_Coins is for the first launch.
  static std::int64_t Coins();
  static void set_Coins(std::int64_t value);

  // The stored form of a balance, and the balance a stored float stands for.
  static float coin_form(std::int64_t value);
  static std::int64_t coins_from(float stored);

  static std::int32_t GamesPlayed();
  static void set_GamesPlayed(std::int32_t value);
  static std::int32_t GamesWon();
  static void set_GamesWon(std::int32_t value);
  static std::int32_t RateUs();
  static void set_RateUs(std::int32_t value);
  static std::int32_t LastRewardedDay();
  static void set_LastRewardedDay(std::int32_t value);
  static std::string UserName();
  static void set_UserName(std::string_view value);
  static std::int32_t Sound();
  static void set_Sound(std::int32_t value);
  static std::int32_t Notification();
  static void set_Notification(std::int32_t value);
  static std::string Language();
  static void set_Language(std::string_view value);
  // The language read while none is stored, for this run only (nothing is
  // written): a table opened straight from the command line on a fresh
  // install plays in English instead of showing its keys as not found.
  static void set_Language_until_chosen(std::string_view value);
  static std::int32_t CardFace();
  static void set_CardFace(std::int32_t value);
  static std::int32_t CardBack();
  static void set_CardBack(std::int32_t value);
  static std::int32_t Background();
  static void set_Background(std::int32_t value);
  static std::int32_t Tabel();
  static void set_Tabel(std::int32_t value);
};

}  // namespace zorvi
