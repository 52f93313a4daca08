#pragma once
// The ad manager on the headless driver: settings in memory, a FakeClock
// the test moves, the scripted mobile services installed and advanced each
// frame by the services' host (which also holds the time while an ad
// shows), the achievement records of the videos, and the log kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/log.h"
#include "platform/mobile_services_scripted.h"
#include "profile/prefs_fixture.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"
#include "scenes/ad_panels.h"

namespace zorvi::game::testing {

class AdsFixture : public testing_support::PrefsStoreTest {
 public:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    AdManager::reset_run();
    AdManager::probe = [this](std::function<void(bool)> done) { done(online); };
    AdManager::spinEarned = [this] { ++spinsTold; };
    platform::set_mobile_services(&services);
    engine.set_clock(clock);
    store.set_float("coin", 10000.0f);
    store.set_string("dailyVideo", AchievementInterface::record(0, false));
    store.set_string("video100", AchievementInterface::record(0, false));
    engine::Log::set_enabled(true);
    engine::Log::set_sink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    build_mobile_services(engine, nullptr);
  }
  void TearDown() override {
    engine::Log::set_sink({});
    AdManager::probe = nullptr;
    AdManager::spinEarned = nullptr;
    AdManager::openLink = nullptr;
    platform::set_mobile_services(nullptr);
    PrefsStoreTest::TearDown();
  }

  // Scene `name` with its ad manager is loaded (the one before goes) and
  // its first frame runs.
  AdManager* open_scene(const std::string& name = "Game") {
    engine.scenes().register_scene(name, [this, name](engine::Engine& e) {
      scene = e.create(name);
      scene->add_component<AdManager>();
    });
    engine.scenes().load_scene(name);
    driver.frame();  // loaded at the end of this frame
    driver.frame();
    return AdManager::instance;
  }

  // The clock moves on by `seconds` and one frame runs.
  void later(int seconds) {
    clock->advance_seconds(seconds);
    driver.frame();
  }

  // A video ready at the default placement (and nothing else asked).
  void video_ready(platform::AdPlacement p = platform::AdPlacement::Default) { services.set_rewarded_ready(p, true); }

  std::int64_t coins() { return Wallet::balance(); }
  int progress(const char* key) {
    const std::string r = store.get_string(key);
    const auto at = r.find("\"progress\":\"");
    return at == std::string::npos ? -1 : std::stoi(r.substr(at + 12));
  }
  bool logged(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int count_logged(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  bool online = true;
  int spinsTold = 0;
  std::vector<std::string> lines;
  platform::ScriptedMobileServices services;
  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime{2025, 3, 1, 20, 0, 0});
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  engine::GameObject* scene = nullptr;
};

}  // namespace zorvi::game::testing
