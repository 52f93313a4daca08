#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"

namespace zorvi::game {
namespace {

TEST(AdManagerTest, WithNoInterstitialLoadedItOnlyLogsAndTheBannerStaysHidden) {
  engine::Engine engine;
  auto* ads = engine.create("ads")->add_component<AdManager>();
  std::vector<std::string> lines;
  engine::Log::set_enabled(true);
  engine::Log::set_sink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  ads->ShowBannerAd();
  ads->ShowInterstitialAd();
  ads->HideBanner();
  ads->DestroyBanner();
  engine::Log::set_sink({});
  EXPECT_EQ(lines, std::vector<std::string>{"No Interstial Ad Found"});
  EXPECT_FALSE(ads->bannerShown());
  EXPECT_EQ(AdManager::instance, ads);
}

}  // namespace
}  // namespace zorvi::game
