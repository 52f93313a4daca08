#include "profile/first_launch.h"

#include "platform/log.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"

namespace zorvi {

bool run_first_launch() {
  platform::SettingsStore& store = UserPrefs::store();
  if (store.get_int(kFirstLaunchKey) != 0) return false;
  // A balance already stored is the player's, whatever the flag says (a
  // missing or retyped flag row, a set-up cut short after the coins).
  if (store.has_key(Constants::coin)) {
    platform::log_line(platform::LogLevel::Warning,
                       "first launch: a coin balance (" + std::to_string(UserPrefs::Coins()) +
                           ") is already stored; keeping it instead of the starting coins");
  } else {
    UserPrefs::set_Coins(Constants::INIT_CHIPS);
  }
  UserPrefs::set_UserName("Guest");
  UserPrefs::set_Background(0);
  UserPrefs::set_Sound(1);
  UserPrefs::set_Notification(1);
  // Last: only a complete set-up marks the install as launched.
  store.set_int(kFirstLaunchKey, 1);
  return true;
}

}  // namespace zorvi
