/*
 * Passes menu requests on to the ad manager, testing its shared instance on each call, so callers
 * need no check of their own.
 */
#include "menu/game_links.h"

#include "ads/ad_manager.h"
#include "profile/user_prefs.h"

namespace zorvi::game::links {

void HideBanner() {
  if (AdManager::instance) AdManager::instance->HideBanner();
}
void DestroyBanner() {
  if (AdManager::instance) AdManager::instance->DestroyBanner();
}
void ShowBannerAd() {
  if (AdManager::instance) AdManager::instance->ShowBannerAd();
}
void RateUs() {
  if (AdManager::instance)
    AdManager::instance->RateUs();
  else
    UserPrefs::set_RateUs(1);
}

}  // namespace zorvi::game::links
