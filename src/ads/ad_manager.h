#pragma once
// The one place the game talks to the two ad networks (through the mobile
// services, platform/mobile_services.h): an interstitial of each network
// kept loaded at a paced rate and shown when asked (the end of a game, the
// chest), the rewarded videos that pay Constants::AD_REWARD coins or a free
// spin, the banner at the top right of the table with its fallback to the
// second network, the online flag, and the store pages.
//
// Each scene that shows ads carries one (the shared instance; a later copy
// destroys its own object). The pacing times, the online flag and the video
// that is open survive scene changes; everything else lives with the scene.
//
// Hooks the app wires to the parts that are not ours:
//   probe         one connectivity probe: calls its argument with the result
//                 (default: offline at once);
//   spinEarned    the wheel is told of a spin won by a video
//                 (FortuneWheelManager's CheckDate and AvailSpin);
//   updateProfile the profile refreshes (UserProfileManager's UpdateProfile);
//   openLink      opens a store link.
//
// A video's reward goes armed (the video shows), earned (the network says
// so), paid (the video closes), each once: a video closed before it has
// earned pays nothing; a second close, a second "rewarded", a ShowAd while
// a video shows or a scene change while it shows neither pays it twice nor
// loses it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "platform/mobile_services.h"

namespace zorvi::Enums {
enum class InterstitialAd : int { AudienceNetwork = 0, AdMob = 1, Random = 2 };
}  // namespace zorvi::Enums

namespace zorvi::game {

using platform::AdNetwork;
using platform::AdPlacement;

class AdManager : public engine::MakeSingleton<AdManager>,
                  platform::AdListener,
                  platform::BannerListener,
                  platform::BannerViewListener {
 public:
  static constexpr int kPacingSeconds = 30;  // a request waits until more than this has passed
  static constexpr double kUpdateUIDelay = 1;  // scaled seconds from a reward to the achievements
  static constexpr int kFbBannerHeight = 50;
  static constexpr const char* kTooFrequently = "Ad was re-loaded too frequently";
  // "Never": the minimum date-time.
  static constexpr engine::DateTime kNever{1, 1, 1, 0, 0, 0};

  static inline thread_local bool isNetAvialable = true;
  static inline thread_local engine::DateTime lastAdMobInterRequestedTime = kNever;
  static inline thread_local engine::DateTime lastFbInterRequestedTime = kNever;
  static inline thread_local engine::DateTime lastAdMobRewardedRequestedTime = kNever;

  static inline thread_local std::function<void(std::function<void(bool)>)> probe;
  static inline thread_local std::function<void()> spinEarned;
  static inline thread_local std::function<void()> updateProfile;
  static inline thread_local std::function<void(const std::string&)> openLink;

  bool watchForSpin = false;
  bool watchForChips = false;
  bool IsRewarded = false;
  AdPlacement rewardedAdPlacement = AdPlacement::Default;
  int adView = 0;  // the second network's banner view; 0 when there is none

  // Asks for a probe and answers the result of the one before. Callers that
  // ask while a probe runs share it, and an answer younger than
  // kProbeFreshSeconds (real time) is taken as it stands: a scene that asks
  // four times as it opens sends one probe.
  bool isInternetAvailabel();
  static constexpr double kProbeFreshSeconds = 5;
  engine::Sequence checkInternetConnection(std::function<void(bool)> action);
  void ShowInterstitialAd();
  void ShowAd(int i);
  void ShowVideoAd();
  void RewardedVideoSucesess();
  void ShowBannerAd();
  void HideBanner();
  void DestroyBanner();
  void LoadFbBanner();
  engine::Sequence LoadInterstitialAd(AdNetwork network);
  engine::Sequence LoadRewardedVideoAd(AdNetwork network, AdPlacement adPlacement);
  int FindInterval(engine::DateTime dateTime1) const;
  void setInterstitialReqTime();
  void setRewardedReqTime();
  engine::Sequence UpdateUI();
  void OtherApps();
  void RateUs();

  // Event handlers.
  void OnAdMobInterstitialAdClosed();
  void OnAdMobInterstitialAdFailedToLoad();
  void FBInterstitialAdDidClose();
  void FBInterstitialAdDidFailWithError(const std::string& error);
  void OnAdMobRewardedAdRewarded();
  void OnAdMobRewardedAdClosed();
  void OnAdMobRewardedAdFailedToLoad();
  void OnBannerLoaded();
  void OnBannerFailedToLoad();
  void OnBannerAdClosed();

  // ShowInterstitialAd calls so far, shown or not.
  int interstitialRequests() const { return interstitialRequests_; }
  // Whether a video this manager (or one of an earlier scene) showed is open.
  static bool videoOpen() { return openVideo_.has_value(); }
  // A new run: the pacing, the online flag and the open video as at launch.
  static void reset_run();
  // Probes sent so far in this run (each a web request when wired).
  static int probesSent() { return probesSent_; }

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  // platform::AdListener
  void on_interstitial_closed(AdNetwork network) override;
  void on_interstitial_failed(AdNetwork network, const std::string& error) override;
  void on_rewarded(AdPlacement placement) override;
  void on_rewarded_closed(AdPlacement placement) override;
  void on_rewarded_failed(AdPlacement placement, const std::string& error) override;
  // platform::BannerListener
  void on_banner_loaded() override { OnBannerLoaded(); }
  void on_banner_failed(const std::string&) override { OnBannerFailedToLoad(); }
  void on_banner_closed() override { OnBannerAdClosed(); }
  // platform::BannerViewListener
  void on_view_loaded(int view) override;
  void on_view_failed(int view, const std::string& error) override;
  void on_view_impression(int view) override;
  void on_view_clicked(int view) override;

  // The video on the screen and its reward, kept across scenes.
  struct OpenVideo {
    bool chips = false;
    bool spin = false;
    bool earned = false;
  };
  static inline thread_local std::optional<OpenVideo> openVideo_;

  // The probe running or last answered (its answer lands in it), and when it
  // answered on the engine's unscaled clock.
  struct Probe {
    std::optional<bool> online;
    double answeredAt = 0;
  };
  static std::shared_ptr<Probe> sharedProbe();
  static inline thread_local std::shared_ptr<Probe> probe_;
  static inline thread_local int probesSent_ = 0;

  bool showVideoAt(AdPlacement placement, const char* toast, AdPlacement next);
  engine::Sequence createFbBanner();
  void disposeFbBanner();
  void runUpdateUI();
  void start_owned(engine::Sequence seq);

  bool bannerListening_ = false;
  bool bannerWanted_ = false;  // between ShowBannerAd and HideBanner / DestroyBanner
  engine::SequenceHandle fbBannerWait_;
  int pendingUpdates_ = 0;
  int interstitialRequests_ = 0;  // UpdateUI calls still waiting
  engine::Event<>::Token tableToken_ = 0;
  engine::Event<>::Token overToken_ = 0;
};

}  // namespace zorvi::game
