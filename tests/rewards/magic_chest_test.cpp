// The magic chest on the headless driver: the countdown on real time, the
// full chest, collecting once through the wallet with the next step stored,
// the interstitial two seconds later, the ladder's top step, and the seconds
// waited kept across scene changes but not across restarts.
#include "rewards/magic_chest.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_manager.h"
#include "engine/ui.h"
#include "rewards/rewards_fixture.h"

namespace zorvi::game::testing {
namespace {

// The chest's elapsedTime and showInterstitial are static, so they outlive both a menu and a test.
// SetUp and TearDown reset them to keep one test's wait or hook out of the next.
class MagicChestTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    MagicChest::elapsedTime = 0;  // a fresh start of the app
    ads = engine.create("ads")->add_component<AdManager>();
    MagicChest::showInterstitial = [this] { ads->ShowInterstitialAd(); };
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, so it is cleared before the base class takes down
    // what it would reach.
    MagicChest::showInterstitial = nullptr;
    RewardsFixture::TearDown();
  }
  // The menu is built again (a scene change back to it).
  MagicChest* open_chest() {
    if (chest_menu) engine::destroy(chest_menu);
    driver.frame();
    chest_menu = engine.create("MainMenu");
    MagicChest* chest = build_chest_panel(chest_menu);
    driver.frame();
    return chest;
  }
  std::string timer_text(MagicChest* chest) {
    return chest->TimerButon->find_child("text")->get_component<engine::Label>()->text;
  }
  // The which argument is a child path below the step's item, such as Coins/text or Timer/text.
  std::string item_text(MagicChest* chest, int step, const char* which) {
    return chest->rewardsGameObj[static_cast<std::size_t>(step)]->find_child(which)->get_component<engine::Label>()->text;
  }
  // Opens the window and taps its collect button.
  void collect(MagicChest* chest) {
    // The window is made active and given a frame before the tap, so the collect button is pressed
    // in an open window.
    panel_object(chest)->set_active(true);
    driver.frame();
    driver.tap(chest->collectWindowButton.get());
  }

  engine::GameObject* chest_menu = nullptr;
  AdManager* ads = nullptr;
};

TEST_F(MagicChestTest, AFreshChestCountsItsFirstMinuteAndFills) {
  MagicChest* chest = open_chest();
  // Despite its name, lastCollectTime holds the step on the ladder, from 0 to 5, and not a time.
  EXPECT_EQ(chest->lastCollectTime, 0);
  // The first second is counted as soon as the chest opens, so a 60-second step starts at 00:59.
  EXPECT_EQ(timer_text(chest), "00:59");
  for (int i = 0; i < MagicChest::kSteps; ++i)
    EXPECT_EQ(item_text(chest, i, "Coins/text"), std::to_string(chest->rewards[static_cast<std::size_t>(i)]));
  EXPECT_EQ(item_text(chest, 4, "Timer/text"), "10:00");
  EXPECT_EQ(item_text(chest, 0, "Timer/text"), "00:59") << "the current step shows its countdown";
  // After 59 s the text has reached 00:00, yet the chest is not full until one more second has
  // passed.
  driver.run_for(59.0);
  EXPECT_EQ(timer_text(chest), "00:00");
  EXPECT_FALSE(chest->canCollect);
  driver.run_for(1.05);
  EXPECT_TRUE(chest->canCollect);
  EXPECT_FALSE(chest->TimerButon->active_self());
  EXPECT_TRUE(chest->collectButton->active_self());
  EXPECT_EQ(chest->collectButton->find_child("text")->get_component<engine::Label>()->text, "50");
  EXPECT_EQ(chest->infoText->text, "Your reward: 50");
}

TEST_F(MagicChestTest, TheCountdownRunsOnRealTimeWhileTheTableIsPaused) {
  MagicChest* chest = open_chest();
  engine::Time::set_time_scale(0);
  driver.run_for(60.1);
  // The time scale is global, so it is put back before the expectation and a failure cannot leave
  // later tests paused.
  engine::Time::set_time_scale(1);
  EXPECT_TRUE(chest->canCollect);
}

// One step of the ladder: the raw stored number, the step it is read as, the wait, the reward and
// the step stored after collecting. Stored numbers are clamped to 0..5, so -3 plays as step 0 and
// 9 as step 5.
struct Step {
  const char* name;
  int stored;
  int step;
  int seconds;
  int reward;
  int next;
};
void PrintTo(const Step& s, std::ostream* out) { *out << s.name; }

class ChestStep : public MagicChestTest, public ::testing::WithParamInterface<Step> {};

TEST_P(ChestStep, WaitsItsTimeAndPaysItsReward) {
  store.set_int(MagicChest::kStepKey, GetParam().stored);
  MagicChest* chest = open_chest();
  ASSERT_EQ(chest->lastCollectTime, GetParam().step);
  // The wait is bracketed: half a second short of the time the chest is still closed, and 0.1 s
  // past it the chest is full.
  driver.run_for(GetParam().seconds - 0.5);
  EXPECT_FALSE(chest->canCollect);
  driver.run_for(0.6);
  ASSERT_TRUE(chest->canCollect);
  const std::int64_t before = coins();
  collect(chest);
  // The same chest is collected three ways, by the window's tap, a second tap and a direct call.
  // The balance below allows for one reward.
  driver.tap(chest->collectWindowButton.get());  // a second tap
  driver.frame();
  chest->OnCollectTreaure();  // and a call from code
  EXPECT_EQ(coins(), before + GetParam().reward);
  EXPECT_EQ(store.get_int(MagicChest::kStepKey), GetParam().next);
  EXPECT_EQ(chest->lastCollectTime, GetParam().next);
  EXPECT_EQ(MagicChest::elapsedTime, 1) << "the next countdown started at once";
}

INSTANTIATE_TEST_SUITE_P(Ladder, ChestStep,
                         ::testing::Values(Step{"First", 0, 0, 60, 50, 1}, Step{"Second", 1, 1, 120, 100, 2},
                                           Step{"Third", 2, 2, 180, 150, 3}, Step{"Fourth", 3, 3, 300, 200, 4},
                                           Step{"Fifth", 4, 4, 600, 400, 5}, Step{"TopStepRepeats", 5, 5, 1200, 800, 5},
                                           Step{"StoredBelowTheLadder", -3, 0, 60, 50, 1},
                                           Step{"StoredAboveTheLadder", 9, 5, 1200, 800, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagicChestTest, AfterACollectTheWindowClosesWithAnInterstitialTwoSecondsLater) {
  MagicChest* chest = open_chest();
  driver.run_for(60.1);
  collect(chest);
  driver.frame();
  EXPECT_TRUE(chest->closeWindowButton->active_self());
  EXPECT_FALSE(chest->collectWindowButton->active_self());
  EXPECT_TRUE(chest->coinExplosion->active_self());
  EXPECT_EQ(timer_text(chest), "01:59");
  // The window is still open 1.9 s after the collect. The next 0.2 s crosses the two-second mark,
  // where the request, the closing and the end of the coin effect happen together.
  driver.run_for(1.9);
  EXPECT_EQ(ads->interstitialRequests(), 0);
  EXPECT_TRUE(panel_object(chest)->active_self());
  driver.run_for(0.2);
  EXPECT_EQ(ads->interstitialRequests(), 1);
  EXPECT_FALSE(panel_object(chest)->active_self());
  EXPECT_FALSE(chest->coinExplosion->active_self());
}

TEST_F(MagicChestTest, TheSecondsWaitedSurviveASceneChangeButNotARestart) {
  MagicChest* chest = open_chest();
  driver.run_for(30.0);
  open_chest();  // to a table and back
  // The static instance refers to the chest of the menu just built. The earlier pointer belonged
  // to the destroyed menu and must not be used.
  chest = MagicChest::instance;
  // The waits add up across the two menus: 30 + 29.5 = 59.5 s is short of the minute, and one more
  // second passes it.
  driver.run_for(29.5);
  EXPECT_FALSE(chest->canCollect);
  driver.run_for(1.0);
  EXPECT_TRUE(chest->canCollect) << "30 s remained";

  MagicChest::elapsedTime = 0;  // the app starts again
  chest = open_chest();
  driver.run_for(59.5);
  EXPECT_FALSE(chest->canCollect) << "the full minute again";
}

TEST_F(MagicChestTest, AChestCollectedByAnotherCopyOfTheGamePaysNothingHere) {
  MagicChest* chest = open_chest();
  driver.run_for(60.1);
  // The open chest still believes it is on step 0 while the store says 1. Collecting has to notice
  // the difference, pay nothing and leave the stored step at 1 instead of moving it on to 2.
  store.set_int(MagicChest::kStepKey, 1);  // collected meanwhile on the same data
  const std::int64_t before = coins();
  collect(chest);
  driver.frame();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(store.get_int(MagicChest::kStepKey), 1);
}

}  // namespace
}  // namespace zorvi::game::testing
