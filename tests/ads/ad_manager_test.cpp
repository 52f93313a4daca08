/*
 * Drives the ad manager through scripted mobile services and checks what it asked of them, what it
 * logged and what it paid. A test sets up the services, opens a scene that holds a manager, raises
 * events and then runs a frame so that they are delivered. Two clocks matter: later() moves the
 * fake clock that paces the requests, while driver.run_for() moves the engine's time, which the
 * delayed counting and the age of a probe's answer follow. The manager keeps static state across
 * scenes, so the fixture resets it before each test and some tests put changed settings back
 * themselves.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_settings.h"
#include "ads/ads_fixture.h"
#include "menu/rate_us_popup.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"
#include "text/toast_message.h"

namespace zorvi::game {
namespace {

using platform::AdEventQueue;
using platform::AdNetwork;
using platform::AdPlacement;

class AdManagerTest : public testing::AdsFixture {};

// --- the interval ------------------------------------------------------------

struct IntervalCase {
  // Becomes the last part of the test's name, so it must be unique in its list and hold only
  // letters, digits or underscores.
  const char* name;
  engine::DateTime since;
  int expected;
};

class FindIntervalTest : public testing::AdsFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(FindIntervalTest, WholeSecondsEitherWaySaturating) {
  AdManager* ads = open_scene();
  EXPECT_EQ(ads->FindInterval(GetParam().since), GetParam().expected);
}

// The fixture's clock stands at 20:00:00 and opening a scene does not move it, so 19:59:29 is 31
// seconds away. kNever lies too far back for an int of seconds and must give INT_MAX instead of
// wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindIntervalTest,
    ::testing::Values(IntervalCase{"Now", {2025, 3, 1, 20, 0, 0}, 0},
                      IntervalCase{"ThirtyBefore", {2025, 3, 1, 19, 59, 30}, 30},
                      IntervalCase{"ThirtyOneBefore", {2025, 3, 1, 19, 59, 29}, 31},
                      // A clock set back: the distance counts, not its sign.
                      IntervalCase{"FortyAhead", {2025, 3, 1, 20, 0, 40}, 40},
                      IntervalCase{"NeverSaturates", AdManager::kNever, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

// --- pacing ------------------------------------------------------------------

TEST_F(AdManagerTest, TheFirstRequestsGoAtOnceAndTheNextWaitMoreThanThirtySeconds) {
  open_scene("Game");
  // Both interstitial sequences start; the first goes at once and moves
  // both networks' times, so the second network's waits out the interval.
  EXPECT_EQ(services.count("load_interstitial AdMob"), 1);
  EXPECT_EQ(services.count("load_interstitial Audience"), 0);
  EXPECT_EQ(services.count("load_rewarded default"), 1);
  // The wait must be longer than thirty seconds, not equal to it: the request is still held at 30
  // and goes out at 31.
  later(30);
  EXPECT_EQ(services.count("load_interstitial Audience"), 0) << "30 whole seconds still wait";
  later(1);
  EXPECT_EQ(services.count("load_interstitial Audience"), 1);
}

TEST_F(AdManagerTest, AnInterstitialNotReadyIsRequestedAgainAfterItsCloseOrFailure) {
  // Set before the scene opens, because the first request already goes out while it opens and
  // would otherwise be filled.
  services.admob.fills = false;
  open_scene("Game");
  driver.frame();  // the load fails
  EXPECT_TRUE(logged("Interstitial ad failed to load."));
  // The failure does not shorten the wait. It is counted from the request, so the second one comes
  // at 31 seconds, as it would after any other request.
  later(30);
  EXPECT_EQ(services.count("load_interstitial AdMob"), 1);
  later(1);
  EXPECT_EQ(services.count("load_interstitial AdMob"), 2);
}

struct AudienceErrorCase {
  const char* name;
  const char* error;
  // Requests expected after the error, on top of those made while the scene opened.
  int retries;
};

class AudienceErrorTest : public testing::AdsFixture, public ::testing::WithParamInterface<AudienceErrorCase> {};

TEST_P(AudienceErrorTest, TooFrequentIsNotRetriedAnyOtherErrorIs) {
  open_scene("Menu");
  // Opening the scene may already have asked this network, so the test compares the count before
  // the error with the count after it.
  const int before = services.count("load_interstitial Audience");
  services.raise(AdEventQueue::InterstitialFailed{AdNetwork::AudienceNetwork, GetParam().error});
  driver.frame();
  EXPECT_TRUE(logged(std::string("Interstitial ad failed to load Error : ") + GetParam().error));
  // 31 seconds is just past the interval, so a retry that is only being paced has gone out by now
  // and a count of 0 means that none was planned.
  later(31);
  EXPECT_EQ(services.count("load_interstitial Audience") - before, GetParam().retries);
}

INSTANTIATE_TEST_SUITE_P(Errors, AudienceErrorTest,
                         ::testing::Values(AudienceErrorCase{"TooFrequently", AdManager::kTooFrequently, 0},
                                           AudienceErrorCase{"NoFill", "No fill", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, OfflineAtTheStartNothingLoadsAndNoBannerShows) {
  online = false;
  // Both are needed: `online` is what the fixture's probe will answer, while this flag is the last
  // known answer, which the manager goes by until a probe has replied.
  AdManager::isNetAvialable = false;
  AdManager* ads = open_scene("Game");
  ads->ShowBannerAd();
  driver.frame();
  EXPECT_EQ(services.count("load_"), 0);
  EXPECT_EQ(services.count("show_banner"), 0);
  // A coin video asked for while offline ends in the toast alone, and the exact comparison also
  // shows that no other toast came before it.
  ads->ShowAd(2);
  EXPECT_EQ(services.toasts, std::vector<std::string>{toast_texts::kNoVideo});
}

// --- connectivity ----------------------------------------------------------------

// A probe held open until the test answers it.
struct HeldProbes {
  std::vector<std::function<void(bool)>> waiting;
  void install() {
    // The stored function keeps the address of this object, so the object must stay alive and in
    // place for as long as the manager may still probe.
    AdManager::probe = [this](std::function<void(bool)> done) { waiting.push_back(std::move(done)); };
  }
  void answer(bool online) {
    // The list is emptied before the callbacks run: one that asks again then adds to `waiting` and
    // not to the vector being walked, and its question stays open for the next answer.
    auto all = std::move(waiting);
    waiting.clear();
    for (auto& done : all) done(online);
  }
};

TEST_F(AdManagerTest, EveryoneAskingWhileAProbeRunsSharesItAndHearsItsAnswer) {
  HeldProbes probes;
  probes.install();
  AdManager* ads = open_scene("Game");  // the awakening, the start and the three loads all ask
  EXPECT_EQ(probes.waiting.size(), 1u);
  EXPECT_EQ(AdManager::probesSent(), 1);
  ads->isInternetAvailabel();
  EXPECT_EQ(probes.waiting.size(), 1u) << "still running: no second probe";
  EXPECT_TRUE(AdManager::isNetAvialable) << "the answer of the one before stands until it comes";
  // The answer goes to everyone who waited. After it the same question returns false without a
  // second probe, because the answer is still fresh.
  probes.answer(false);
  driver.frame();
  EXPECT_FALSE(ads->isInternetAvailabel());
  EXPECT_EQ(AdManager::probesSent(), 1) << "a fresh answer is taken as it stands";
}

struct FreshCase {
  const char* name;
  double after;  // real seconds from the answer to the next question
  int probes;    // probes sent in all
};

class ProbeFreshTest : public testing::AdsFixture, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(ProbeFreshTest, AnAnswerServesForFiveRealSecondsThenAskingProbesAgain) {
  HeldProbes probes;
  probes.install();
  AdManager* ads = open_scene("Menu");
  // The age of the answer counts from here, and the probe sent while the scene opened is already
  // the first one in the expected count.
  probes.answer(true);
  driver.frame();
  engine.set_time_scale(0);  // the real clock counts, not the game's
  driver.run_for(GetParam().after);
  ads->isInternetAvailabel();
  EXPECT_EQ(AdManager::probesSent(), GetParam().probes);
}

// An answer four seconds old still serves, so the count stays at 1. At six seconds it is past the
// five-second limit and asking sends a second probe.
INSTANTIATE_TEST_SUITE_P(Ages, ProbeFreshTest,
                         ::testing::Values(FreshCase{"AtOnce", 0, 1}, FreshCase{"FourSeconds", 4, 1},
                                           FreshCase{"SixSeconds", 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, WithoutAProbeEveryAnswerIsOfflineAtOnceAndNothingIsSent) {
  // Cleared before the scene opens, so that the questions asked while opening find no probe either
  // and the count of probes sent stays at 0.
  AdManager::probe = nullptr;
  AdManager* ads = open_scene("Menu");
  EXPECT_FALSE(ads->isInternetAvailabel());
  EXPECT_EQ(AdManager::probesSent(), 0);
}

// --- interstitials -------------------------------------------------------------

TEST_F(AdManagerTest, TheInterstitialComesFromTheFirstNetworkThenTheSecondElseOnlyALogLine) {
  AdManager* ads = open_scene("Menu");
  // Neither network has an ad yet, so the call only logs. Next both are ready and AdMob wins; once
  // its ad has closed, the same call falls through to Audience Network, which the log calls FB.
  ads->ShowInterstitialAd();
  EXPECT_TRUE(logged("No Interstial Ad Found"));
  services.set_interstitial_ready(AdNetwork::AudienceNetwork, true);
  services.set_interstitial_ready(AdNetwork::AdMob, true);
  ads->ShowInterstitialAd();
  EXPECT_TRUE(logged("Showing Ad From AdMob"));
  services.close_ad();
  driver.frame();
  ads->ShowInterstitialAd();
  EXPECT_TRUE(logged("Showing Ad From FB"));
}

// --- rewarded videos -------------------------------------------------------------

TEST_F(AdManagerTest, ACoinVideoPaysFiveHundredOnceWhenItClosesAndCountsOneSecondLater) {
  AdManager* ads = open_scene("Menu");
  video_ready();
  ads->ShowAd(2);
  EXPECT_EQ(services.toasts.back(), toast_texts::kShowingVideo);
  driver.frame();
  EXPECT_EQ(engine.time().time_scale, 0) << "the table stops under the video";
  // Watching to the end only earns the reward. The balance stays at 10000 until the close arrives,
  // and then 500 is added.
  services.finish_video();
  driver.frame();
  EXPECT_EQ(coins(), 10000) << "paid when the video closes";
  services.close_ad();
  driver.frame();
  EXPECT_EQ(coins(), 10500);
  EXPECT_EQ(services.toasts.back(), "Congratulation You've Got Free 500 Coins");
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_EQ(progress("dailyVideo"), 0);
  // The achievements are counted a second after the close. The extra frame makes sure that the
  // wait has run out before both records are read.
  driver.run_for(1.0);
  driver.frame();
  EXPECT_EQ(progress("dailyVideo"), 1);
  EXPECT_EQ(progress("video100"), 1);
  // The placement loaded next is the other one.
  EXPECT_EQ(ads->rewardedAdPlacement, AdPlacement::Achievements);
}

TEST_F(AdManagerTest, ASpinVideoRaisesTheSpinsWhenEarnedAndTellsTheWheelWhenClosed) {
  AdManager* ads = open_scene("Menu");
  // Starts at 2 so that the result, 3, shows a spin being added to those already there and not a
  // fixed value being written.
  store.set_int("isSpinAvailable", 2);
  video_ready();
  ads->ShowAd(1);
  // For a spin the two halves of the reward come apart: the stored number rises as soon as the
  // video is earned, but the wheel's callback runs only at the close.
  services.finish_video();
  driver.frame();
  EXPECT_EQ(store.get_int("isSpinAvailable"), 3);
  EXPECT_EQ(spinsTold, 0);
  services.close_ad();
  driver.frame();
  EXPECT_EQ(spinsTold, 1);
  EXPECT_EQ(services.toasts.back(), toast_texts::kFreeSpin);
  EXPECT_EQ(coins(), 10000);
}

TEST_F(AdManagerTest, TheFlagsAreNeverClearedAndAnyOtherShowAdKeepsThem) {
  AdManager* ads = open_scene("Menu");
  // Neither round clears watchForChips, and ShowAd(3) selects no reward of its own, so the second
  // video pays coins too: 10000 + 500 + 500 = 11000.
  for (int i : {2, 3}) {  // a coin video, then ShowAd(3): coins again
    video_ready();
    ads->ShowAd(i);
    services.finish_video();
    services.close_ad();
    driver.frame();
  }
  EXPECT_EQ(coins(), 11000);
  EXPECT_TRUE(ads->watchForChips);
}

TEST_F(AdManagerTest, WithNeitherFlagAVideoPaysNothingButStillCounts) {
  AdManager* ads = open_scene("Menu");
  video_ready();
  // Called directly, without ShowAd, so no reward has been chosen. The balance stays at 10000
  // although the watched video still counts as one.
  ads->ShowVideoAd();
  services.finish_video();
  services.close_ad();
  driver.frame();
  driver.run_for(1.1);
  EXPECT_EQ(coins(), 10000);
  EXPECT_EQ(progress("dailyVideo"), 1);
}

TEST_F(AdManagerTest, TheSecondPlacementShowsWhenTheFirstHasNoVideo) {
  // The default placement's own load fails, and only the achievements placement is made ready by
  // hand. After its video the next load goes back to the default placement.
  services.video.fills = false;
  AdManager* ads = open_scene("Menu");
  video_ready(AdPlacement::Achievements);
  ads->ShowAd(2);
  EXPECT_EQ(services.toasts.back(), toast_texts::kShowingVideoAgain);
  EXPECT_EQ(services.count("show_rewarded achievements"), 1);
  EXPECT_EQ(ads->rewardedAdPlacement, AdPlacement::Default);
}

TEST_F(AdManagerTest, AFailedVideoLoadSwitchesPlacementAndWaitsOutTheInterval) {
  services.video.fills = false;
  AdManager* ads = open_scene("Menu");
  driver.frame();
  EXPECT_TRUE(logged("AdMob Rewarded ad was failed to load"));
  EXPECT_EQ(ads->rewardedAdPlacement, AdPlacement::Achievements);
  // The switch of placement happens at the failure, but the load there keeps to the interval:
  // nothing at 30 seconds, one request at 31.
  later(30);
  EXPECT_EQ(services.count("load_rewarded achievements"), 0);
  later(1);
  EXPECT_EQ(services.count("load_rewarded achievements"), 1);
}

// --- faults: nothing paid twice, nothing lost, the time given back ----------------

// What is done to an open coin video before and after it ends.
struct VideoFault {
  const char* name;
  bool runs_out;  // the countdown ends before the close
  // Receives the manager that is current when the fault happens. An entry that opens a scene
  // replaces that manager, so it must not use the pointer afterwards.
  std::function<void(testing::AdsFixture&, AdManager*)> meddle;  // while the video shows
  std::int64_t coins;
  int counted;  // "dailyVideo" after the close and a second
};

class VideoFaultTest : public testing::AdsFixture, public ::testing::WithParamInterface<VideoFault> {};

TEST_P(VideoFaultTest, PaysAtMostOnceLosesNothingAndGivesTheTimeBack) {
  const VideoFault& f = GetParam();
  AdManager* ads = open_scene("Menu");
  video_ready();
  // The second placement is ready as well, so a second ShowAd finds a video it could show and is
  // turned down because one is already open, not for want of a video.
  video_ready(AdPlacement::Achievements);
  ads->ShowAd(2);
  driver.frame();
  if (f.runs_out) services.finish_video();
  driver.frame();
  f.meddle(*this, AdManager::instance ? AdManager::instance : ads);
  driver.frame();
  services.close_ad();
  driver.frame();
  // The frames and the time after the close leave room for a second payment or a late count to
  // show up before the totals are read.
  driver.frame();
  driver.run_for(1.1);
  EXPECT_EQ(coins(), f.coins);
  EXPECT_EQ(progress("dailyVideo"), f.counted);
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_FALSE(AdManager::videoOpen());
}

void nothing(testing::AdsFixture&, AdManager*) {}

// A video earned once ends at 10000 + 500 with one count, whatever happens in between; a video
// closed before its end leaves 10000 and no count. The time scale must be back at 1 in both cases.
INSTANTIATE_TEST_SUITE_P(
    Faults, VideoFaultTest,
    ::testing::Values(
        VideoFault{"WatchedToTheEnd", true, nothing, 10500, 1},
        VideoFault{"ClosedEarly", false, nothing, 10000, 0},
        // A second tap would switch the reward of the video showing.
        VideoFault{"ASecondShowAdForASpin", true, [](testing::AdsFixture&, AdManager* a) { a->ShowAd(1); }, 10500, 1},
        VideoFault{"ASecondShowAdWhileEarly", false, [](testing::AdsFixture&, AdManager* a) { a->ShowAd(2); }, 10000, 0},
        // The network repeats itself.
        VideoFault{"RewardedTwice", true,
                   [](testing::AdsFixture& t, AdManager*) {
                     // Repeats the earned event while the video is still open, so both reports
                     // belong to one close and may pay only once.
                     t.services.raise(AdEventQueue::Rewarded{AdPlacement::Default});
                   },
                   10500, 1},
        // The scene changes under the video: the next scene's manager pays.
        VideoFault{"SceneChangeAfterTheEnd", true,
                   [](testing::AdsFixture& t, AdManager*) { t.open_scene("Game"); },
                   10500, 1},
        VideoFault{"SceneChangeBeforeTheEnd", false,
                   [](testing::AdsFixture& t, AdManager*) {
                     // The order matters: the first manager is gone before the video ends, so the
                     // earned event and the close both reach the new scene's manager.
                     t.open_scene("Game");
                     t.services.finish_video();
                   },
                   10500, 1},
        VideoFault{"SceneChangeThenClosedEarly", false,
                   [](testing::AdsFixture& t, AdManager*) { t.open_scene("Game"); },
                   10000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ASecondCloseOfTheSameVideoPaysNothingMore) {
  AdManager* ads = open_scene("Menu");
  video_ready();
  ads->ShowAd(2);
  services.finish_video();
  services.close_ad();
  driver.frame();
  // The first close has already settled the video. With no open video left to pay for, this one
  // must leave the balance at 10500.
  services.raise(AdEventQueue::RewardedClosed{AdPlacement::Default});
  driver.frame();
  EXPECT_EQ(coins(), 10500);
}

TEST_F(AdManagerTest, AVideoThatEndsWhileNoManagerListensIsPaidByTheNextOne) {
  AdManager* ads = open_scene("Menu");
  video_ready();
  ads->ShowAd(2);
  engine::destroy(scene);
  // The fixture's pointer would otherwise go on naming the destroyed object.
  scene = nullptr;
  driver.frame();  // no ad manager now
  // Both events arrive with nobody listening and must be kept. The balance stays at 10000 until
  // the next scene's manager picks them up and pays 500.
  services.finish_video();
  services.close_ad();
  driver.frame();
  EXPECT_EQ(coins(), 10000);
  open_scene("Game");
  EXPECT_EQ(coins(), 10500);
}

TEST_F(AdManagerTest, TheAchievementsOfAPaidVideoAreCountedWhenTheSceneEndsWithinTheSecond) {
  AdManager* ads = open_scene("Menu");
  video_ready();
  ads->ShowAd(2);
  services.finish_video();
  services.close_ad();
  driver.frame();
  // Opening a scene takes two frames, well within the second that the count waits, so the old
  // manager goes while its count is still due. The count must be neither lost nor made twice.
  open_scene("Game");
  driver.run_for(1.5);
  EXPECT_EQ(progress("dailyVideo"), 1);
}

TEST_F(AdManagerTest, NoVideoAtEitherPlacementOnlySaysSo) {
  services.video.fills = false;
  AdManager* ads = open_scene("Menu");
  ads->ShowAd(2);
  EXPECT_EQ(services.toasts, std::vector<std::string>{toast_texts::kNoVideo});
  EXPECT_EQ(services.count("show_rewarded"), 0);
  EXPECT_FALSE(AdManager::videoOpen());
}

// --- banners -------------------------------------------------------------------

TEST_F(AdManagerTest, AFailedBannerFallsBackToTheSecondNetworksViewAtTheTopRight) {
  services.banner.fills = false;
  AdManager* ads = open_scene("Game");
  ads->ShowBannerAd();
  // If the second call added another listener, the single failure below would be logged twice.
  ads->ShowBannerAd();  // listened to once
  driver.frame();       // the banner fails; the fallback is made and loads
  EXPECT_EQ(count_logged("Banner Ad Failed to load"), 1);
  driver.frame();
  EXPECT_EQ(services.count("create_banner_view " + Constants::ANDROID_FB_BANNER + " 50"), 1);
  driver.frame();
  EXPECT_TRUE(logged("Banner loaded."));
  EXPECT_EQ(services.count("show_banner_view 1 480 0"), 1);
  // Hiding must also release the fallback view: it is disposed of by its number, and adView goes
  // back to 0, which stands for no view.
  ads->HideBanner();
  EXPECT_EQ(services.count("dispose_banner_view 1"), 1);
  EXPECT_EQ(ads->adView, 0);
}

TEST_F(AdManagerTest, WithoutAPlacementIdTheFallbackOnlyLogs) {
  // The id is a static shared by the whole test program, so it is kept here and put back at the
  // end for the tests that follow.
  const std::string shipped = Constants::ANDROID_FB_BANNER;
  Constants::ANDROID_FB_BANNER = "";
  services.banner.fills = false;
  AdManager* ads = open_scene("Game");
  ads->ShowBannerAd();
  driver.frames(3);
  EXPECT_TRUE(logged("Banner failed to load with error: No placement id"));
  EXPECT_EQ(services.count("show_banner_view"), 0);
  Constants::ANDROID_FB_BANNER = shipped;
}

TEST_F(AdManagerTest, TheFallbackWaitsForTheSecondNetworkAndIsDroppedWhenTheBannerIsHidden) {
  services.banner.fills = false;
  services.audienceInitialised = false;
  AdManager* ads = open_scene("Game");
  ads->ShowBannerAd();
  driver.frames(2);
  EXPECT_TRUE(logged("Audience Network Client has not been intialized"));
  EXPECT_EQ(services.count("create_banner_view"), 0);
  // Nothing asks for the banner again here. The fallback was waiting and goes ahead by itself in
  // the first frame after the network is up.
  services.audienceInitialised = true;
  driver.frame();
  EXPECT_EQ(services.count("create_banner_view"), 1);
  // A second round, hidden before the second network is up: nothing is made.
  services.audienceInitialised = false;
  ads->ShowBannerAd();
  driver.frame();
  ads->HideBanner();
  services.audienceInitialised = true;
  // The waiting fallback was dropped by HideBanner, so the count stays at the one view of the
  // first round, and that view is gone as well.
  driver.frames(3);
  EXPECT_EQ(services.count("create_banner_view"), 1);
  EXPECT_EQ(services.views(), 0u);
}

TEST_F(AdManagerTest, AClosedBannerIsShownAgain) {
  AdManager* ads = open_scene("Game");
  ads->ShowBannerAd();
  driver.frame();
  EXPECT_TRUE(logged("Banner Ad Loaded"));
  services.raise(AdEventQueue::BannerClosed{});
  driver.frame();
  EXPECT_TRUE(logged("Banner Ad Closed"));
  // One show was asked for by the test and the other was made by the manager in answer to the
  // close.
  EXPECT_EQ(services.count("show_banner"), 2);
}

// --- store pages -------------------------------------------------------------

TEST_F(AdManagerTest, RatingOpensTheStorePageOfThisAppAndRemembersIt) {
  std::vector<std::string> opened;
  AdManager::openLink = [&](const std::string& url) { opened.push_back(url); };
  const std::string id = AdSettings::appIdentifier;
  // Holds characters with a meaning in a link, to show that the identifier is percent-encoded: &
  // becomes %26, = becomes %3D and the blank becomes %20.
  AdSettings::appIdentifier = "zorvi&x=1 y";
  open_scene("Game");
  engine::GameObject* popup = engine.create("RateUs");
  auto* rate = popup->add_component<RateUsPopup>();
  rate->Rate();
  AdManager::instance->OtherApps();
  // Put back before the ASSERT below, which leaves the test at once when it fails and would pass
  // the changed identifier on to later tests.
  AdSettings::appIdentifier = id;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], AdSettings::storeDetailsLink + "zorvi%26x%3D1%20y");
  EXPECT_EQ(opened[1], AdSettings::otherAppsLink);
  EXPECT_EQ(UserPrefs::RateUs(), 1);
  EXPECT_FALSE(popup->active_self());
}

}  // namespace
}  // namespace zorvi::game
