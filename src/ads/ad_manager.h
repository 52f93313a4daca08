#pragma once
// The ad manager as the table uses it. No ad network is linked into this
// build, so no banner or interstitial is ever loaded: the operations do what
// they do when nothing is available (the banner stays hidden, an
// interstitial request only logs "No Interstial Ad Found").

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/singleton.h"

namespace zorvi::game {

class AdManager : public engine::MakeSingleton<AdManager> {
 public:
  static inline bool isNetAvialable = true;

  void ShowBannerAd();
  void HideBanner();
  void DestroyBanner();
  void ShowInterstitialAd();

  bool bannerShown() const { return bannerShown_; }
  // Interstitials asked for so far (none is ever shown in this build).
  int interstitialRequests() const { return interstitialRequests_; }

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  bool bannerShown_ = false;
  int interstitialRequests_ = 0;
  engine::Event<>::Token tableToken_ = 0;
  engine::Event<>::Token overToken_ = 0;
};

}  // namespace zorvi::game
