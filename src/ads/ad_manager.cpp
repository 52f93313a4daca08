#include "ads/ad_manager.h"

#include "engine/log.h"

namespace zorvi::game {

void AdManager::awake() { claim_instance(); }
void AdManager::on_destroy() { MakeSingleton::on_destroy(); }

void AdManager::ShowBannerAd() {
  // Offline, nothing is asked for; online, no network serves a banner here.
  if (!isNetAvialable) return;
  bannerShown_ = false;
}

void AdManager::HideBanner() { bannerShown_ = false; }

void AdManager::DestroyBanner() { bannerShown_ = false; }

void AdManager::ShowInterstitialAd() { engine::log("No Interstial Ad Found"); }

}  // namespace zorvi::game
