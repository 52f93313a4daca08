#include "ads/ad_manager.h"

#include "engine/log.h"
#include "table/board_manager.h"

namespace zorvi::game {

void AdManager::awake() { claim_instance(); }
void AdManager::on_destroy() { MakeSingleton::on_destroy(); }

void AdManager::on_enable() {
  // A table shows the banner from its start; its result hides it and asks
  // for an interstitial.
  tableToken_ = BoardManager::OnTableStart.subscribe([this] { ShowBannerAd(); });
  overToken_ = BoardManager::OnGameOver.subscribe([this](const GameOutcome&, AfterGame moment) {
    if (moment != AfterGame::Shown) return;
    HideBanner();
    ShowInterstitialAd();
  });
}

void AdManager::on_disable() {
  BoardManager::OnTableStart.unsubscribe(tableToken_);
  BoardManager::OnGameOver.unsubscribe(overToken_);
}

void AdManager::ShowBannerAd() {
  // Offline, nothing is asked for; online, no network serves a banner here.
  if (!isNetAvialable) return;
  bannerShown_ = false;
}

void AdManager::HideBanner() { bannerShown_ = false; }

void AdManager::DestroyBanner() { bannerShown_ = false; }

void AdManager::ShowInterstitialAd() {
  ++interstitialRequests_;
  engine::log("No Interstial Ad Found");
}

}  // namespace zorvi::game
