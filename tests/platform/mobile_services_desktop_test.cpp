#include "platform/mobile_services_desktop.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace zorvi::platform {
namespace {

// Writes every event it hears as one line.
class Heard final : public AdListener, public BannerListener, public BannerViewListener {
 public:
  // One list for ad, banner and banner view events, so a comparison also checks the order between
  // them.
  std::vector<std::string> lines;
  void on_interstitial_closed(AdNetwork n) override { say("closed " + std::string(network_name(n))); }
  void on_interstitial_failed(AdNetwork n, const std::string& e) override {
    say("failed " + std::string(network_name(n)) + ": " + e);
  }
  void on_rewarded(AdPlacement p) override { say("rewarded " + std::string(placement_name(p))); }
  void on_rewarded_closed(AdPlacement p) override { say("video closed " + std::string(placement_name(p))); }
  void on_rewarded_failed(AdPlacement p, const std::string& e) override {
    say("video failed " + std::string(placement_name(p)) + ": " + e);
  }
  void on_banner_loaded() override { say("banner loaded"); }
  void on_banner_failed(const std::string& e) override { say("banner failed: " + e); }
  void on_banner_closed() override { say("banner closed"); }
  void on_view_loaded(int v) override { say("view loaded " + std::to_string(v)); }
  void on_view_failed(int v, const std::string& e) override { say("view failed " + std::to_string(v) + ": " + e); }
  void on_view_impression(int v) override { say("view impression " + std::to_string(v)); }
  void on_view_clicked(int v) override { say("view clicked " + std::to_string(v)); }

 private:
  void say(std::string l) { lines.push_back(std::move(l)); }
};

class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ad and banner listeners are set separately, while a banner view gets its listener when
    // it is created.
    services.set_ad_listener(&heard);
    services.set_banner_listener(&heard);
  }
  // `seconds` of real time in frames of 0.1 s.
  void run(double seconds) {
    // Repeated adding of 0.1 is not exact: ten steps give slightly less than 1, which would start
    // an eleventh frame. The slack of 1e-9 prevents that, so run(1) is ten frames and run(0) is
    // none.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) services.advance(0.1, 0);
  }
  MemorySettingsStore store;
  // Built from store, which is therefore declared before it. The clock passed in stands still at
  // 0, so time moves through advance() alone.
  DesktopMobileServices services{store, [] { return std::int64_t{0}; }, nullptr};
  Heard heard;
};

// One setting of the two networks, the lines expected after the loads, and what is ready then.
struct FillCase {
  const char* name;
  bool admob, audience;
  std::vector<std::string> heard;
  bool admobReady, audienceReady, videoReady;
};

class DesktopFillTest : public DesktopServicesTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(DesktopFillTest, ALoadFillsOrFailsAsTheNetworkIsSet) {
  const FillCase& c = GetParam();
  services.set_fills(AdNetwork::AdMob, c.admob);
  services.set_fills(AdNetwork::AudienceNetwork, c.audience);
  services.load_interstitial(AdNetwork::AdMob);
  services.load_interstitial(AdNetwork::AudienceNetwork);
  // No network is named for a video. The cases show that it follows AdMob: it fails when AdMob has
  // no fill and loads when the other network has none.
  services.load_rewarded(AdPlacement::Default);
  // After 0.3 s nothing is ready, and after 0.6 s every load has been decided.
  run(0.3);
  EXPECT_FALSE(services.interstitial_ready(AdNetwork::AdMob)) << "a load takes its time";
  run(0.3);
  EXPECT_EQ(heard.lines, c.heard);
  EXPECT_EQ(services.interstitial_ready(AdNetwork::AdMob), c.admobReady);
  EXPECT_EQ(services.interstitial_ready(AdNetwork::AudienceNetwork), c.audienceReady);
  EXPECT_EQ(services.rewarded_ready(AdPlacement::Default), c.videoReady);
}

// A load that fills reports nothing, so BothFill expects no lines. Failures come in the order of
// the requests, the interstitial before the video.
INSTANTIATE_TEST_SUITE_P(
    Networks, DesktopFillTest,
    ::testing::Values(FillCase{"BothFill", true, true, {}, true, true, true},
                      FillCase{"FirstDoesNot", false, true,
                               {"failed AdMob: No fill", "video failed default: No fill"}, false, true, false},
                      FillCase{"SecondDoesNot", true, false, {"failed Audience Network: No fill"}, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// How long the frame loop may sleep without the services coming late:
// for ever while nothing is under way, until a load completes or a
// notification falls due, not at all while an ad shows or events wait.
TEST_F(DesktopServicesTest, SaysHowLongTheyCanWaitForTheNextFrame) {
  EXPECT_TRUE(std::isinf(services.seconds_until_due(0)));
  services.load_interstitial(AdNetwork::AdMob);
  // Taken from the default configuration, so the expected waits follow a change of the load time.
  const double load = DesktopAdConfig{}.load_seconds;
  EXPECT_NEAR(services.seconds_until_due(0), load, 1e-9);
  run(0.2);
  EXPECT_NEAR(services.seconds_until_due(0), load - 0.2, 1e-9);
  // 0.2 s have passed already, so this runs past the end of the load and leaves a margin for
  // rounding.
  run(load);
  EXPECT_TRUE(services.interstitial_ready(AdNetwork::AdMob));
  EXPECT_TRUE(std::isinf(services.seconds_until_due(0))) << "loaded, nothing under way";
  services.show_interstitial(AdNetwork::AdMob);
  EXPECT_EQ(services.seconds_until_due(0), 0) << "an ad counts down on the screen";

  // A second set of services with its clock at 1000. A reminder set for 1600 is 600 s away when
  // asked at 1000 and due at once when asked at 1600.
  DesktopMobileServices later{store, [] { return std::int64_t{1000}; }, nullptr};
  later.notifications().grant_consent();
  later.notifications().initialise();
  later.notifications().schedule(1600, {"reminder", "b"});
  EXPECT_NEAR(later.seconds_until_due(1000), 600, 1e-9);
  EXPECT_EQ(later.seconds_until_due(1600), 0);
}

TEST_F(DesktopServicesTest, AnInterstitialClosesOnlyAfterThreeSeconds) {
  services.load_interstitial(AdNetwork::AudienceNetwork);
  run(1);
  services.show_interstitial(AdNetwork::AudienceNetwork);
  ASSERT_TRUE(services.ad_showing());
  // Closing is refused at 2.9 s and accepted one frame later, at 3 s.
  run(2.9);
  EXPECT_FALSE(services.close_open_ad());
  run(0.1);
  EXPECT_TRUE(services.close_open_ad());
  // The closed event is delivered by a frame, so one has to run before the lines are compared.
  run(0.1);
  EXPECT_EQ(heard.lines, std::vector<std::string>{"closed Audience Network"});
  EXPECT_FALSE(services.interstitial_ready(AdNetwork::AudienceNetwork)) << "shown once";
}

// closeAfter is the time in seconds between showing the video and closing it.
struct VideoCase {
  const char* name;
  double closeAfter;
  std::vector<std::string> heard;
};

class DesktopVideoTest : public DesktopServicesTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(DesktopVideoTest, AVideoEarnsOnlyWhenItsCountdownRunsOut) {
  services.load_rewarded(AdPlacement::Achievements);
  run(1);
  services.show_rewarded(AdPlacement::Achievements);
  run(GetParam().closeAfter);
  // Unlike an interstitial, a video can be closed at any moment, even at 0 s; closing early costs
  // the reward.
  EXPECT_TRUE(services.close_open_ad());
  run(0.1);
  EXPECT_EQ(heard.lines, GetParam().heard);
}

// The countdown lasts 5 s: closing at 4.9 s earns nothing, closing at 5 s does. The reward is
// reported before the close, and once only, even when the video stays open for 30 s.
INSTANTIATE_TEST_SUITE_P(
    Closes, DesktopVideoTest,
    ::testing::Values(VideoCase{"AtOnce", 0, {"video closed achievements"}},
                      VideoCase{"JustBeforeTheEnd", 4.9, {"video closed achievements"}},
                      VideoCase{"AtTheEnd", 5, {"rewarded achievements", "video closed achievements"}},
                      VideoCase{"LongAfter", 30, {"rewarded achievements", "video closed achievements"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopServicesTest, NothingElseShowsWhileAnAdShows) {
  services.load_interstitial(AdNetwork::AdMob);
  services.load_rewarded(AdPlacement::Default);
  run(1);
  services.show_rewarded(AdPlacement::Default);
  // Asked for while the video is open, so it must neither replace the video nor use up the loaded
  // interstitial.
  services.show_interstitial(AdNetwork::AdMob);
  ASSERT_TRUE(services.open_ad());
  EXPECT_EQ(services.open_ad()->kind, DesktopMobileServices::OpenAd::Kind::Video);
  EXPECT_TRUE(services.interstitial_ready(AdNetwork::AdMob)) << "kept for later";
}

TEST_F(DesktopServicesTest, EventsWaitForAListenerAndBannerEventsDoNot) {
  // Without listeners, a banner loads and a video is watched to its end. The banner event is lost,
  // while the reward and the close are held back and arrive in order on the first frame after a
  // listener is set.
  services.set_ad_listener(nullptr);
  services.set_banner_listener(nullptr);
  services.load_rewarded(AdPlacement::Default);
  services.show_banner();
  run(1);
  services.show_rewarded(AdPlacement::Default);
  // 6 s is past the 5 s countdown, so the reward is earned while nobody listens.
  run(6);
  services.close_open_ad();
  run(1);
  EXPECT_TRUE(heard.lines.empty());
  services.set_ad_listener(&heard);
  services.set_banner_listener(&heard);
  run(0.1);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"rewarded default", "video closed default"}));
}

TEST_F(DesktopServicesTest, BannerViewsLoadWithAPlacementAndForgetTheirEventsWhenDisposed) {
  // Views are numbered from 1 in the order they are created, which gives the 1 and 2 in the
  // expected lines.
  const int none = services.create_banner_view("", 50, &heard);
  const int view = services.create_banner_view("house", 50, &heard);
  services.load_banner_view(none);
  services.load_banner_view(view);
  run(1);
  services.show_banner_view(view, 480, 0);
  services.click_banner_view(view);
  // Disposing comes before the next frame, so events raised by showing and clicking the view are
  // dropped and no impression or click is heard. The two load results were delivered earlier,
  // during run(1).
  services.dispose_banner_view(view);
  run(0.1);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"view failed 1: No placement id", "view loaded 2"}));
  EXPECT_TRUE(services.banners().empty());
}

TEST_F(DesktopServicesTest, TheBannerIsAStripAtTheTopRightWhileShown) {
  services.show_banner();
  run(1);
  ASSERT_EQ(services.banners().size(), 1u);
  const auto b = services.banners()[0];
  // Left plus width is the banner's right edge, which stops kRightInset short of the screen's
  // edge.
  EXPECT_EQ(b.left + b.width, DesktopMobileServices::kScreenWidth - DesktopMobileServices::kRightInset);
  EXPECT_EQ(b.top, 0);
  services.hide_banner();
  EXPECT_TRUE(services.banners().empty());
  // Hiding keeps the loaded banner, so it is back without a frame in between and "banner loaded"
  // is heard just once.
  services.show_banner();
  EXPECT_EQ(services.banners().size(), 1u) << "shown again without a new load";
  EXPECT_EQ(heard.lines, std::vector<std::string>{"banner loaded"});
}

}  // namespace
}  // namespace zorvi::platform
