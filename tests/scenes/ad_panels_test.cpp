#include "scenes/ad_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/clock.h"
#include "engine/headless_driver.h"
#include "engine/log.h"
#include "platform/mobile_services_desktop.h"
#include "profile/prefs_fixture.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"

namespace zorvi::game {
namespace {

using Desktop = platform::DesktopMobileServices;

// The local clock going with the engine's real time, whole seconds.
class EngineClock final : public engine::Clock {
 public:
  explicit EngineClock(const engine::Engine& e) : engine_(e) {}
  engine::DateTime now() const override {
    return start_.add_seconds(static_cast<std::int64_t>(std::floor(engine_.time().unscaled_time + 1e-9)));
  }
  std::int64_t utc_seconds() const override { return now().to_seconds(); }

 private:
  const engine::Engine& engine_;
  engine::DateTime start_{2025, 3, 1, 20, 0, 0};
};

// The desktop's house ads with the ad manager of scene Game, on the headless
// driver; the log lines are kept with the real time they were written at.
class AdPanelsTest : public testing_support::PrefsStoreTest {
 protected:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    AdManager::reset_run();
    AdManager::probe = [](std::function<void(bool)> done) { done(true); };
    platform::set_mobile_services(&desktop);
    engine.set_clock(std::make_shared<EngineClock>(engine));
    store.set_float("coin", 10000.0f);
    store.set_string("dailyVideo", AchievementInterface::record(0, false));
    engine::Log::set_enabled(true);
    engine::Log::set_sink([this](engine::LogLevel, std::string_view l) {
      moments.emplace_back(std::string(l), engine.time().unscaled_time);
    });
    host = build_mobile_services(engine, &desktop);
    engine.scenes().register_scene("Game", [](engine::Engine& e) { e.create("Game")->add_component<AdManager>(); });
    engine.scenes().load_scene("Game");
    driver.frame();
  }
  void TearDown() override {
    engine::Log::set_sink({});
    AdManager::probe = nullptr;
    platform::set_mobile_services(nullptr);
    PrefsStoreTest::TearDown();
  }

  double now() const { return engine.time().unscaled_time; }
  // When `line` was first logged at or after `from`; -1 when it was not.
  double logged_at(const std::string& line, double from = 0) const {
    for (const auto& [l, t] : moments)
      if (l == line && t >= from - 1e-9) return t;
    return -1;
  }
  engine::Button* close_of(engine::GameObject* panel) {
    return panel->find_child("close")->get_component<engine::Button>();
  }
  // Clicks the panel's close each frame until it takes; the time it did.
  double close_when_possible(engine::GameObject* panel, double limit) {
    while (now() < limit) {
      driver.click(close_of(panel));
      driver.frame();
      if (!desktop.ad_showing()) return now();
    }
    return -1;
  }

  std::vector<std::pair<std::string, double>> moments;
  Desktop desktop{store, [] { return engine::clock().now().to_seconds(); }, nullptr};
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  MobileServicesHost* host = nullptr;
};

struct Moment {
  const char* name;
  double expected;  // real seconds after its anchor
  double measured;
};

TEST_F(AdPanelsTest, TheMomentsOfTheAdFlows) {
  std::vector<Moment> table;
  driver.run_for(1.0);  // the first loads are in
  AdManager* ads = AdManager::instance;

  // The interstitial: closable after 3 s, not before.
  ASSERT_TRUE(desktop.interstitial_ready(platform::AdNetwork::AdMob));
  const double shown = now();
  ads->ShowInterstitialAd();
  driver.frame();
  EXPECT_TRUE(host->interstitial->active_self());
  EXPECT_FALSE(close_of(host->interstitial)->game_object()->active_self());
  EXPECT_EQ(engine.time().time_scale, 0);
  driver.run_until([&] { return close_of(host->interstitial)->game_object()->active_self(); }, 10);
  table.push_back({"InterstitialClosable", Desktop::kInterstitialClosableAfter, now() - shown});
  EXPECT_GE(close_when_possible(host->interstitial, now() + 1), 0);
  EXPECT_FALSE(host->interstitial->active_self());
  EXPECT_EQ(engine.time().time_scale, 1);

  // The coin video: earned when the 5 s run out, paid at the close, counted 1 s later.
  ASSERT_TRUE(desktop.rewarded_ready(platform::AdPlacement::Default));
  const double started = now();
  ads->ShowAd(2);
  driver.run_until([&] { return logged_at("AdMob Rewarded Video Ad Rewarded", started) >= 0; }, 10);
  table.push_back({"VideoEarns", Desktop::kVideoSeconds, logged_at("AdMob Rewarded Video Ad Rewarded", started) - started});
  EXPECT_EQ(Wallet::balance(), 10000);
  const double paid = close_when_possible(host->video, now() + 1);
  EXPECT_EQ(Wallet::balance(), 10500);
  driver.run_until([&] { return store.get_string("dailyVideo") == AchievementInterface::record(1, false); }, 5);
  table.push_back({"UpdateUI", AdManager::kUpdateUIDelay, now() - paid});

  // The pacing: the second network's first request waits until more than
  // 30 whole seconds of the clock have passed since the first network's,
  // made in the clock's first second.
  driver.run_for(40 - now());
  const double first = logged_at("New Interstitial Request Send");
  EXPECT_LT(first, 1);
  table.push_back({"PacedRequest", AdManager::kPacingSeconds + 1, logged_at("New Interstitial Request Send", first + 1)});

  for (const Moment& m : table) {
    SCOPED_TRACE(m.name);
    EXPECT_GE(m.measured, m.expected - 1e-6);
    EXPECT_LE(m.measured, m.expected + 1.5 * driver.step());
  }
}

TEST_F(AdPanelsTest, AVideoClosedEarlyPaysNothingAndTheTimeComesBack) {
  driver.run_for(1.0);
  AdManager::instance->ShowAd(2);
  driver.run_for(2.0);
  EXPECT_EQ(engine.time().time_scale, 0);
  EXPECT_TRUE(host->video->active_self());
  driver.click(close_of(host->video));
  driver.run_for(2.0);
  EXPECT_FALSE(desktop.ad_showing());
  EXPECT_EQ(Wallet::balance(), 10000);
  EXPECT_EQ(store.get_string("dailyVideo"), AchievementInterface::record(0, false));
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_EQ(logged_at("AdMob Rewarded Video Ad Rewarded"), -1);
  EXPECT_GE(logged_at("AdMob Rewarded Video Ad Closed"), 0);
}

TEST_F(AdPanelsTest, ASceneChangeUnderAnOpenVideoKeepsThePanelAndPaysOnce) {
  driver.run_for(1.0);
  AdManager::instance->ShowAd(2);
  driver.run_for(1.0);
  engine.scenes().load_scene("Game");
  driver.run_for(5.0);
  EXPECT_TRUE(host->video->active_self()) << "the panel outlives the scene";
  driver.click(close_of(host->video));
  driver.run_for(2.0);
  EXPECT_EQ(Wallet::balance(), 10500);
  EXPECT_EQ(engine.time().time_scale, 1);
}

TEST_F(AdPanelsTest, ASceneChangeUnderAnInterstitialGivesTheTimeBackAtItsClose) {
  driver.run_for(1.0);
  engine.set_time_scale(0.5);  // what the scene left is not what the next one gets
  AdManager::instance->ShowInterstitialAd();
  driver.frame();
  EXPECT_EQ(engine.time().time_scale, 0);
  engine.scenes().load_scene("Game");
  driver.run_for(1.0);
  EXPECT_EQ(engine.time().time_scale, 0) << "still under the ad";
  const double closed = close_when_possible(host->interstitial, now() + 5);
  ASSERT_GE(closed, 0);
  driver.frame();
  EXPECT_EQ(engine.time().time_scale, 1);
  EXPECT_GE(logged_at("Interstitial ad has been closed.", closed), 0) << "heard by the next scene's manager";
}

TEST_F(AdPanelsTest, TheBannerFallsBackToTheSecondNetworkWhenTheFirstDoesNotFill) {
  desktop.set_fills(platform::AdNetwork::AdMob, false);
  AdManager::instance->ShowBannerAd();
  driver.run_for(2.0);
  EXPECT_FALSE(host->banners[0]->active_self());
  ASSERT_TRUE(host->banners[1]->active_self());
  // Top right, left of the trump badge's corner, 100 canvas units high.
  EXPECT_FLOAT_EQ(host->banners[1]->transform().local_position().x, 480);
  EXPECT_FLOAT_EQ(host->banners[1]->transform().local_position().y, 490);
  AdManager::instance->HideBanner();
  driver.frame();
  EXPECT_FALSE(host->banners[1]->active_self());
  desktop.set_fills(platform::AdNetwork::AdMob, true);
  AdManager::instance->ShowBannerAd();
  driver.run_for(1.0);
  EXPECT_TRUE(host->banners[0]->active_self());
  EXPECT_FLOAT_EQ(host->banners[0]->transform().local_position().x, 480);
}

}  // namespace
}  // namespace zorvi::game
