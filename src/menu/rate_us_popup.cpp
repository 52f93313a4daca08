#include "menu/rate_us_popup.h"

#include "profile/user_prefs.h"

namespace zorvi::game {

void RateUsPopup::Rate() {
  UserPrefs::set_RateUs(1);
  game_object()->set_active(false);
}

void RateUsPopup::Later() { game_object()->set_active(false); }

}  // namespace zorvi::game
