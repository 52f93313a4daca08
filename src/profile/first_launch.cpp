#include "profile/first_launch.h"

#include "profile/constants.h"
#include "profile/user_prefs.h"

namespace zorvi {

bool run_first_launch() {
  platform::SettingsStore& store = UserPrefs::store();
  if (store.get_int(kFirstLaunchKey) != 0) return false;
  UserPrefs::set_Coins(Constants::INIT_CHIPS);
  UserPrefs::set_UserName("Guest");
  UserPrefs::set_Background(0);
  UserPrefs::set_Sound(1);
  UserPrefs::set_Notification(1);
  // Last: only a complete set-up marks the install as launched.
  store.set_int(kFirstLaunchKey, 1);
  return true;
}

}  // namespace zorvi
