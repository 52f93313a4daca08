/*
 * Closes the popup on either answer; Rate first forwards to links::RateUs.
 */
#include "menu/rate_us_popup.h"

#include "menu/game_links.h"

namespace zorvi::game {

void RateUsPopup::Rate() {
  links::RateUs();
  game_object()->set_active(false);
}

void RateUsPopup::Later() { game_object()->set_active(false); }

}  // namespace zorvi::game
