/*
 * Drives interstitials, rewarded videos and banners through the mobile services and pays for
 * watched videos. Table events show or hide the banner and ask for an interstitial; the ad service
 * answers through listener callbacks, which start the next paced load, mark a reward as earned or
 * pay it. Loads are sequences that wait on request times shared by successive managers, and the
 * open video is kept the same way, so a later scene's manager can settle it. awake must claim the
 * instance before on_enable and start do their work; on_disable gives up the subscriptions and
 * listeners and settles waiting achievement updates.
 */
#include "ads/ad_manager.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "ads/ad_settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"
#include "table/board_manager.h"
#include "table/game_over.h"
#include "text/toast_message.h"

namespace zorvi::game {
namespace {

platform::AdService& ads() { return platform::mobile_services().ads(); }
void toast(const std::string& text) { platform::mobile_services().show_toast(text); }

// Flips between the two rewarded placements, so a load that fails on one is followed by a try on
// the other.
AdPlacement other(AdPlacement p) {
  return p == AdPlacement::Default ? AdPlacement::Achievements : AdPlacement::Default;
}

constexpr const char* kSpinKey = "isSpinAvailable";

}  // namespace

std::string url_encode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading the bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 127; a signed char
  // could give a negative index into kHex.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a space is 0x20 and becomes %20, and the two UTF-8 bytes C3 A9
      // become %C3%A9.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void AdManager::reset_run() {
  isNetAvialable = true;
  lastAdMobInterRequestedTime = lastFbInterRequestedTime = lastAdMobRewardedRequestedTime = kNever;
  openVideo_.reset();
  probe_.reset();
  probesSent_ = 0;
}

// --- lifecycle ---------------------------------------------------------------

void AdManager::awake() {
  // A copy that fails to claim the instance must not touch the ad service; on_enable and start
  // repeat the test through `instance`.
  if (!claim_instance()) return;
  start_owned(checkInternetConnection([](bool online) { isNetAvialable = online; }).named("checkInternetConnection"));
  // Consent goes in before either initialisation below. Those are guarded because the manager of
  // every later scene runs awake again on the same service.
  ads().grant_consent();
  if (!ads().admob_initialised()) ads().initialise_admob();
  if (!ads().runtime_initialised()) ads().initialise_runtime();
}

void AdManager::on_enable() {
  if (instance != this) return;
  ads().set_ad_listener(this);
  // A video shown by the manager of an earlier scene is still open: its
  // reward is this manager's to pay.
  if (openVideo_) {
    // The closing callback pays from these members, which start out false in a new manager, so
    // they are refilled from the record that outlived the old one.
    watchForChips = openVideo_->chips;
    watchForSpin = openVideo_->spin;
    IsRewarded = openVideo_->earned;
  }
  // A table shows the banner from its start; its result hides it and asks
  // for an interstitial.
  tableToken_ = BoardManager::OnTableStart.subscribe([this] { ShowBannerAd(); });
  overToken_ = BoardManager::OnGameOver.subscribe([this](const GameOutcome&, AfterGame moment) {
    // The event is raised with a moment, and only Shown may act; reacting to another would hide
    // the banner and ask for the interstitial at the wrong time or more than once.
    if (moment != AfterGame::Shown) return;
    HideBanner();
    ShowInterstitialAd();
  });
}

void AdManager::start() {
  if (instance != this) return;
  // The flag is the last known answer, initially true, so a first launch goes on to load before
  // any probe has answered.
  if (!isInternetAvailabel()) return;
  if (engine().scenes().active_scene_name() == "Game") {
    start_owned(LoadInterstitialAd(AdNetwork::AdMob).named("LoadInterstitialAd"));
    start_owned(LoadInterstitialAd(AdNetwork::AudienceNetwork).named("LoadInterstitialAd"));
  }
  start_owned(LoadRewardedVideoAd(AdNetwork::AdMob, AdPlacement::Default).named("LoadRewardedVideoAd"));
  rewardedAdPlacement = AdPlacement::Default;
}

void AdManager::on_disable() {
  BoardManager::OnTableStart.unsubscribe(tableToken_);
  BoardManager::OnGameOver.unsubscribe(overToken_);
  // The listeners are cleared only while they are still this manager's, so a manager that has
  // already registered in its place keeps its callbacks.
  if (ads().ad_listener() == this) ads().set_ad_listener(nullptr);
  if (ads().banner_listener() == this) ads().set_banner_listener(nullptr);
  // Lets the next ShowBannerAd register again after a disable and enable of the same object.
  bannerListening_ = false;
  // The achievements of a reward already paid are counted now rather than
  // lost with the scene.
  while (pendingUpdates_ > 0) runUpdateUI();
}

void AdManager::on_destroy() {
  disposeFbBanner();
  MakeSingleton::on_destroy();
}

// Sequences run on the game object, so one asked for while it is inactive or destroyed is dropped,
// not queued. Ad callbacks can arrive at such a time.
void AdManager::start_owned(engine::Sequence seq) {
  if (game_object()->active_in_hierarchy() && !game_object()->is_destroyed()) start_sequence(std::move(seq));
}

// --- connectivity ------------------------------------------------------------

bool AdManager::isInternetAvailabel() {
  start_owned(checkInternetConnection([](bool online) { isNetAvialable = online; }).named("checkInternetConnection"));
  return isNetAvialable;
}

engine::Sequence AdManager::checkInternetConnection(std::function<void(bool)> action) {
  // The sequence and its wait condition both hold the shared result, so it stays valid even if
  // sharedProbe replaces it with a newer one meanwhile.
  std::shared_ptr<Probe> result = sharedProbe();
  engine::WaitUntil answered{[result] { return result->online.has_value(); }};
  co_await answered;
  if (action) action(*result->online);
}

std::shared_ptr<AdManager::Probe> AdManager::sharedProbe() {
  if (!probe) {  // nothing to ask: offline at once
    auto offline = std::make_shared<Probe>();
    offline->online = false;
    return offline;
  }
  const double now = engine::Time::unscaled_time();
  if (probe_) {
    if (!probe_->online) return probe_;  // still running: its answer is shared
    const double age = now - probe_->answeredAt;
    // With an answer at 10.0, a question at 14.9 reuses it, while one at 15.0 has age 5, not below
    // the limit, and sends a new probe. A negative age means the clock has started over, so the
    // old answer is not used.
    if (age >= 0 && age < kProbeFreshSeconds) return probe_;
  }
  auto fresh = std::make_shared<Probe>();
  // Stored before the probe is called, so a question asked during that call finds it running and
  // shares it.
  probe_ = fresh;
  ++probesSent_;
  // The answer may come after this manager is gone: it lands in memory of
  // its own.
  probe([fresh](bool online) {
    fresh->online = online;
    fresh->answeredAt = engine::Time::unscaled_time();
  });
  return fresh;
}

// --- pacing ------------------------------------------------------------------

int AdManager::FindInterval(engine::DateTime dateTime1) const {
  // The absolute value lets a device clock set back count as time passed: an hour back gives 3600,
  // not a wait of over an hour. The distance from kNever is over 60 billion seconds, beyond
  // INT_MAX, hence the clamp before the cast.
  const std::int64_t s = std::llabs(engine::seconds_between(dateTime1, engine::clock().now()));
  return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

void AdManager::setInterstitialReqTime() {
  lastAdMobInterRequestedTime = lastFbInterRequestedTime = engine::clock().now();
}

void AdManager::setRewardedReqTime() { lastAdMobRewardedRequestedTime = engine::clock().now(); }

engine::Sequence AdManager::LoadInterstitialAd(AdNetwork network) {
  if (!isInternetAvailabel()) co_await engine::wait_seconds(0);
  engine::log("Waiting For 30s Interval");
  // Copied before the wait, so a request sent meanwhile by another sequence does not lengthen this
  // one. After a request at 12:00:00 the condition first holds at 12:00:31, as 30 is not more than
  // 30; kNever passes at once.
  const engine::DateTime since = network == AdNetwork::AdMob            ? lastAdMobInterRequestedTime
                                 : network == AdNetwork::AudienceNetwork ? lastFbInterRequestedTime
                                                                         : engine::clock().now();
  engine::WaitUntil paced{[this, since] { return FindInterval(since) > kPacingSeconds; }};
  co_await paced;
  engine::log("New Interstitial Request Send");
  if (!ads().interstitial_ready(network)) ads().load_interstitial(network);
  // Moves both networks' times, also when an interstitial was already loaded and nothing was
  // requested. A load of either network begun after this point is paced from here.
  setInterstitialReqTime();
}

engine::Sequence AdManager::LoadRewardedVideoAd(AdNetwork, AdPlacement adPlacement) {
  // Offline, the sequence ends without a request and leaves the request time alone; a later event
  // has to start another.
  if (!isInternetAvailabel()) {
    co_await engine::wait_seconds(0);
    co_return;
  }
  engine::log("Waiting For 30s Interval");
  // Reads the shared time afresh at each check, unlike the interstitial wait: if another sequence
  // sends a request while this one waits, the interval starts over.
  engine::WaitUntil paced{[this] { return FindInterval(lastAdMobRewardedRequestedTime) > kPacingSeconds; }};
  co_await paced;
  engine::log("New Rewarded Request Send");
  ads().load_rewarded(adPlacement);
  setRewardedReqTime();
}

// --- interstitials -----------------------------------------------------------

void AdManager::ShowInterstitialAd() {
  ++interstitialRequests_;
  // AdMob has priority and the second network fills in. Nothing is loaded here; the closed and
  // failed callbacks start the next load.
  if (ads().interstitial_ready(AdNetwork::AdMob)) {
    engine::log("Showing Ad From AdMob");
    ads().show_interstitial(AdNetwork::AdMob);
  } else if (ads().interstitial_ready(AdNetwork::AudienceNetwork)) {
    engine::log("Showing Ad From FB");
    ads().show_interstitial(AdNetwork::AudienceNetwork);
  } else {
    engine::log("No Interstial Ad Found");
  }
}

void AdManager::on_interstitial_closed(AdNetwork network) {
  if (network == AdNetwork::AdMob)
    OnAdMobInterstitialAdClosed();
  else
    FBInterstitialAdDidClose();
}

void AdManager::on_interstitial_failed(AdNetwork network, const std::string& error) {
  if (network == AdNetwork::AdMob)
    OnAdMobInterstitialAdFailedToLoad();
  else
    FBInterstitialAdDidFailWithError(error);
}

void AdManager::OnAdMobInterstitialAdClosed() {
  engine::log("Interstitial ad has been closed.");
  start_owned(LoadInterstitialAd(AdNetwork::AdMob).named("LoadInterstitialAd"));
}

void AdManager::OnAdMobInterstitialAdFailedToLoad() {
  engine::log("Interstitial ad failed to load.");
  // A retry cannot become a tight loop: the failed request set the request time, so the new
  // sequence waits out the interval first.
  start_owned(LoadInterstitialAd(AdNetwork::AdMob).named("LoadInterstitialAd"));
}

void AdManager::FBInterstitialAdDidClose() {
  engine::log("Interstitial ad has been closed.");
  start_owned(LoadInterstitialAd(AdNetwork::AudienceNetwork).named("LoadInterstitialAd"));
}

void AdManager::FBInterstitialAdDidFailWithError(const std::string& error) {
  engine::log("Interstitial ad failed to load Error : ", error);
  // The text must match exactly. After this error no retry is started, as another request would
  // only add to the frequency complained of.
  if (error != kTooFrequently)
    start_owned(LoadInterstitialAd(AdNetwork::AudienceNetwork).named("LoadInterstitialAd"));
  else
    engine::log("Ad was loaded Too Freq.");
}

// --- rewarded videos ---------------------------------------------------------

void AdManager::ShowAd(int i) {
  // A second ShowAd while a video shows would change the reward of the one
  // showing; it is left alone.
  if (videoOpen() || ads().ad_showing()) {
    engine::log("ShowAd(", i, ") ignored: an ad is showing");
    return;
  }
  // 1 selects the spin and 2 the coins, each clearing the other; any other value keeps the earlier
  // choice.
  if (i == 1) {
    watchForSpin = true;
    watchForChips = false;
  } else if (i == 2) {
    watchForSpin = false;
    watchForChips = true;
  }
  ShowVideoAd();
}

bool AdManager::showVideoAt(AdPlacement placement, const char* text, AdPlacement next) {
  // Returning false before anything is changed lets ShowVideoAd try the next placement with the
  // choice of reward intact.
  if (!ads().rewarded_ready(placement)) return false;
  IsRewarded = false;
  // The record must exist before the video is shown, because the reward callback pays nothing
  // without one. It copies the choice, so later changes to the members do not alter what was
  // armed.
  openVideo_ = OpenVideo{watchForChips, watchForSpin, false};
  toast(text);
  ads().show_rewarded(placement);
  // Without this, a video that never appeared would leave videoOpen() true and block each later
  // ShowAd.
  if (!ads().ad_showing()) {
    engine::log("the video did not show");
    openVideo_.reset();
  }
  rewardedAdPlacement = next;
  start_owned(LoadRewardedVideoAd(AdNetwork::AdMob, next).named("LoadRewardedVideoAd"));
  return true;
}

void AdManager::ShowVideoAd() {
  // Repeats ShowAd's test because this method is public and can be called directly.
  if (videoOpen() || ads().ad_showing()) {
    engine::log("ShowVideoAd ignored: an ad is showing");
    return;
  }
  if (showVideoAt(AdPlacement::Default, toast_texts::kShowingVideo, AdPlacement::Achievements)) return;
  if (showVideoAt(AdPlacement::Achievements, toast_texts::kShowingVideoAgain, AdPlacement::Default)) return;
  toast(toast_texts::kNoVideo);
}

void AdManager::on_rewarded(AdPlacement) { OnAdMobRewardedAdRewarded(); }
void AdManager::on_rewarded_closed(AdPlacement) { OnAdMobRewardedAdClosed(); }
void AdManager::on_rewarded_failed(AdPlacement, const std::string&) { OnAdMobRewardedAdFailedToLoad(); }

void AdManager::OnAdMobRewardedAdRewarded() {
  engine::log("AdMob Rewarded Video Ad Rewarded");
  if (!openVideo_ || openVideo_->earned) {
    engine::log("no video is waiting for its reward; nothing earned");
    return;
  }
  openVideo_->earned = true;
  IsRewarded = true;
  // The spin is stored as soon as it is earned, while coins wait for the close. A missing value or
  // one of another type counts as 0, so the first spin stores 1.
  if (openVideo_->spin)
    UserPrefs::store().update(kSpinKey, [](const std::optional<platform::SettingValue>& v) -> std::optional<platform::SettingValue> {
      const std::int32_t* n = v ? std::get_if<std::int32_t>(&*v) : nullptr;
      return platform::SettingValue{std::int32_t{(n ? *n : 0) + 1}};
    });
}

void AdManager::OnAdMobRewardedAdClosed() {
  engine::log("AdMob Rewarded Video Ad Closed");
  // Decided before the state is cleared, and the state is cleared before paying, so a repeated
  // close finds no open video and pays nothing.
  const bool pay = IsRewarded && openVideo_ && openVideo_->earned;
  openVideo_.reset();
  IsRewarded = false;  // paid once
  if (pay) RewardedVideoSucesess();
}

void AdManager::OnAdMobRewardedAdFailedToLoad() {
  engine::log("AdMob Rewarded ad was failed to load");
  rewardedAdPlacement = other(rewardedAdPlacement);
  start_owned(LoadRewardedVideoAd(AdNetwork::AdMob, rewardedAdPlacement).named("LoadRewardedVideoAd"));
}

void AdManager::RewardedVideoSucesess() {
  engine::log("RewardedVideoSucesess");
  // Coins win if both flags are set. For a spin only the wheel is told here, since the stored
  // count already went up when it was earned.
  if (watchForChips) {
    const std::string text =
        std::string(toast_texts::kFreeCoinsBefore) + std::to_string(Constants::AD_REWARD) + toast_texts::kFreeCoinsAfter;
    engine::log(text);
    toast(text);
    Wallet::change(Constants::AD_REWARD);
  } else if (watchForSpin) {
    engine::log(toast_texts::kFreeSpin);
    toast(toast_texts::kFreeSpin);
    if (spinEarned) spinEarned();
  }
  // Counted before the delay starts, so on_disable can settle the update if the scene ends within
  // that second.
  ++pendingUpdates_;
  start_owned(UpdateUI().named("UpdateUI"));
}

engine::Sequence AdManager::UpdateUI() {
  co_await engine::wait_seconds(kUpdateUIDelay);
  // If on_disable has already drained the count, a wait that still finishes must not count the
  // same video again.
  if (pendingUpdates_ > 0) runUpdateUI();
}

void AdManager::runUpdateUI() {
  --pendingUpdates_;
  AchievementInterface::Increment("dailyVideo");
  AchievementInterface::Increment("video100");
  if (updateProfile) updateProfile();
}

// --- banners -----------------------------------------------------------------

void AdManager::ShowBannerAd() {
  if (!isInternetAvailabel()) return;
  bannerWanted_ = true;
  ads().show_banner();
  // Registers once per enable; on_disable resets the flag.
  if (!bannerListening_) {
    ads().set_banner_listener(this);
    bannerListening_ = true;
  }
}

void AdManager::HideBanner() {
  bannerWanted_ = false;
  disposeFbBanner();
  ads().hide_banner();
}

void AdManager::DestroyBanner() {
  bannerWanted_ = false;
  disposeFbBanner();
  ads().destroy_banner();
}

void AdManager::disposeFbBanner() {
  // Stopped first, so a creation still waiting for the network cannot make a view after the banner
  // was hidden. The early return below makes repeated calls harmless.
  fbBannerWait_.stop();
  if (adView == 0) return;
  ads().dispose_banner_view(adView);
  adView = 0;
}

void AdManager::OnBannerLoaded() { engine::log("Banner Ad Loaded"); }

void AdManager::OnBannerFailedToLoad() {
  engine::log("Banner Ad Failed to load");
  // A banner hidden while it was loading stays hidden.
  if (bannerWanted_) LoadFbBanner();
}

void AdManager::OnBannerAdClosed() {
  engine::log("Banner Ad Closed");
  ShowBannerAd();
}

void AdManager::LoadFbBanner() {
  disposeFbBanner();  // one fallback banner at a time
  if (game_object()->active_in_hierarchy()) fbBannerWait_ = start_sequence(createFbBanner().named("LoadFbBanner"));
}

engine::Sequence AdManager::createFbBanner() {
  if (!ads().audience_initialised()) {
    engine::log("Audience Network Client has not been intialized");
    engine::WaitUntil ready{[] { return platform::mobile_services().ads().audience_initialised(); }};
    co_await ready;
  }
  // The id is stored before loading starts, because the view callbacks ignore any id other than
  // adView.
  adView = ads().create_banner_view(Constants::ANDROID_FB_BANNER, kFbBannerHeight, this);
  ads().load_banner_view(adView);
}

void AdManager::on_view_loaded(int view) {
  // A late answer for a view already disposed of or replaced is dropped; otherwise it would show a
  // banner that is no longer current.
  if (view != adView) return;
  engine::log("Banner loaded.");
  engine::log(ads().audience_screen_width() / 2);
  // Half the width is the horizontal position: 800 gives 400, at height 0.
  ads().show_banner_view(view, ads().audience_screen_width() / 2, 0);
}

void AdManager::on_view_failed(int view, const std::string& error) {
  if (view != adView) return;
  engine::log("Banner failed to load with error: ", error);
}

void AdManager::on_view_impression(int) { engine::log("Banner logged impression."); }
void AdManager::on_view_clicked(int) { engine::log("Banner clicked."); }

// --- store pages ---------------------------------------------------------------

void AdManager::OtherApps() {
  if (openLink)
    openLink(AdSettings::otherAppsLink);
  else
    engine::log("no link opener: ", AdSettings::otherAppsLink);
}

void AdManager::RateUs() {
  const std::string link = AdSettings::storeDetailsLink + url_encode(AdSettings::appIdentifier);
  if (openLink)
    openLink(link);
  else
    engine::log("no link opener: ", link);
  // Recorded whether or not a link opener is wired.
  UserPrefs::set_RateUs(1);
}

}  // namespace zorvi::game
