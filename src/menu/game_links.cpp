#include "menu/game_links.h"

#include "ads/ad_manager.h"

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

}  // namespace zorvi::game::links
