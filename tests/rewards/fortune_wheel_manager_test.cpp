// The fortune wheel on the headless driver: a spin only with a spin earned,
// the twelve stop angles against their sectors and prizes, the turn's
// moments, the prize label counting up, one payment however often the spin
// control is tapped, and a spin cut short by the end of the game paid once
// at the next menu.
#include "rewards/fortune_wheel_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "rewards/progress_record.h"
#include "rewards/rewards_fixture.h"

namespace zorvi::game::testing {
namespace {

// Wheel tests share the fixture's store, driver and wallet. The earned-spin count and the unpaid
// sector live in the store, not in the menu, so they outlast a menu that is destroyed and built
// again.
class WheelTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    // The spinner record must exist before a test reads it: the tests dereference read_record's
    // result without checking it, and expect progress to count up from 0.
    store.set_string("spinner", record_text(0, false));
  }
  // A fresh menu with the wheel, its window shown.
  FortuneWheelManager* open_wheel() {
    // The old menu is destroyed and a frame run before the new one is created, so two wheels do
    // not stand side by side. A test that destroys the menu itself must set wheel_menu to null, or
    // this line would destroy it a second time.
    if (wheel_menu) engine::destroy(wheel_menu);
    driver.frame();
    wheel_menu = engine.create("MainMenu");
    FortuneWheelManager* w = build_wheel_panel(wheel_menu);
    driver.frame();
    w->ShowWheel(true);
    return w;
  }
  // The z angle comes back folded into one turn, while the wheel's own angles run to -2160, so
  // compare it through same_position and not with a plain equality.
  float rotation(FortuneWheelManager* w) { return w->Circle->transform().local_euler_angles().z; }
  std::string prize_label(FortuneWheelManager* w) { return w->RewardedCoinText->text; }
  int spins() { return store.get_int(FortuneWheelManager::Isspinavailable); }
  bool spin_shown(FortuneWheelManager* w) { return w->spinnButton->active_self(); }
  bool video_shown(FortuneWheelManager* w) { return w->watchVideo->active_self(); }

  engine::GameObject* wheel_menu = nullptr;
};

// Euler angles come back in (-180, 180]: compare positions on the circle.
::testing::AssertionResult same_position(float a, float b) {
  // std::fmod keeps the sign of its first argument and leaves a value strictly between -360 and
  // 360, so a single correction by 360 gives the short way round. For 179.99 against -180 the
  // difference 359.99 becomes -0.01, which counts as the same place.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  if (std::abs(d) < 0.05f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " are " << d << " degrees apart";
}

TEST_F(WheelTest, AFreshInstallOffersTheVideoAndNoSpin) {
  FortuneWheelManager* w = open_wheel();
  EXPECT_FALSE(FortuneWheelManager::isSpinAvailable);
  EXPECT_TRUE(video_shown(w));
  EXPECT_FALSE(spin_shown(w));
  const std::int64_t before = coins();
  EXPECT_FALSE(w->TurnWheel());
  // Five seconds outlast a whole turn and the label's count, so a spin started in spite of the
  // refusal would have paid by now.
  driver.run_for(5);
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(read_record(store.get_string("spinner"))->progress, 0);
}

TEST_F(WheelTest, TheSectorLabelsShowThePrizesInSectorOrder) {
  FortuneWheelManager* w = open_wheel();
  // Both sizes are asserted, not just expected, because the loop below indexes the two lists with
  // the same i.
  ASSERT_EQ(w->rewardAmout.size(), 12u);
  const auto& sectors = w->Circle->children().front()->children();
  ASSERT_EQ(sectors.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(sectors[i]->get_component_in_children<engine::Label>(true)->text, std::to_string(w->rewardAmout[i]));
}

// One row for each stop. The sector is 11 - index, because the wheel turns towards negative
// angles: index 2 rests at -90, and (360 - 90) / 30 = 9.
struct Stop {
  const char* name;
  int index;     // into sectorsAngles
  // The full circle folds to 0 and not to -360: index 11 turns 360 + 1800 = 2160 degrees, exactly
  // six turns, and rests on sector 0.
  float rest;    // where the wheel rests, in (-360, 0]
  int sector;
};
void PrintTo(const Stop& s, std::ostream* out) { *out << s.name; }

class WheelStop : public WheelTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(WheelStop, RestsOnItsSectorAndPaysItsPrize) {
  const Stop& stop = GetParam();
  FortuneWheelManager* w = open_wheel();
  // pickStop fixes the stop that the spin will take, so the row knows its prize in advance. It has
  // to be set before TurnWheel, which already has finalAngle worked out when it returns.
  w->pickStop = [&] { return stop.index; };
  FortuneWheelManager::EarnSpin();
  ASSERT_TRUE(spin_shown(w));
  const std::int64_t before = coins();
  const int prize = w->rewardAmout[static_cast<std::size_t>(stop.sector)];
  ASSERT_TRUE(w->TurnWheel());
  // The 1800 is five whole turns added to the stop angle. Index 2 gives -(30 * 3 + 1800) = -1890,
  // which rests at -90.
  EXPECT_FLOAT_EQ(w->finalAngle, -(30.0f * static_cast<float>(stop.index + 1) + 1800));
  driver.run_for(4.2);
  EXPECT_FALSE(w->isStarted);
  // Once stopped, startAngle holds the resting angle without its whole turns, ready as the start
  // of the next spin.
  EXPECT_FLOAT_EQ(w->startAngle, stop.rest);
  EXPECT_EQ(FortuneWheelManager::sector_of_angle(w->startAngle), stop.sector);
  EXPECT_TRUE(same_position(rotation(w), stop.rest));
  EXPECT_EQ(coins(), before + prize);
  // This brings the total to 4.8 s, past the four-second turn and the half second of counting. The
  // coins were checked earlier because the wallet is paid before the label has finished.
  driver.run_for(0.6);
  EXPECT_EQ(prize_label(w), std::to_string(prize));
}

INSTANTIATE_TEST_SUITE_P(
    TwelveStops, WheelStop,
    ::testing::Values(Stop{"Angle30", 0, -30, 11}, Stop{"Angle60", 1, -60, 10}, Stop{"Angle90", 2, -90, 9},
                      Stop{"Angle120", 3, -120, 8}, Stop{"Angle150", 4, -150, 7}, Stop{"Angle180", 5, -180, 6},
                      Stop{"Angle210", 6, -210, 5}, Stop{"Angle240", 7, -240, 4}, Stop{"Angle270", 8, -270, 3},
                      Stop{"Angle300", 9, -300, 2}, Stop{"Angle330", 10, -330, 1}, Stop{"Angle360", 11, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The moments of one spin from rest at 0 to stop angle 90 (sector 9): the
// smootherstep's quarter, half and end, the payment at the stop, the label
// counting over half a second.
TEST_F(WheelTest, ASpinTurnsInFourSecondsWithASoftStartAndStop) {
  FortuneWheelManager* w = open_wheel();
  w->pickStop = [] { return 2; };
  FortuneWheelManager::EarnSpin();
  const std::int64_t before = coins();
  const int prize = w->rewardAmout[9];
  // With steps of 0.05 s the moments at 1, 2 and 3 s fall on whole numbers of frames (20, 40 and
  // 60), so the angles can be compared with exact points of the curve.
  driver.set_step(0.05);
  ASSERT_TRUE(w->TurnWheel());
  EXPECT_EQ(spins(), 0) << "the spin uses the earned spins at once";
  EXPECT_TRUE(video_shown(w));
  // The spin is counted in the record when it starts, before any frame has run, and not when it
  // pays.
  EXPECT_EQ(read_record(store.get_string("spinner"))->progress, 1);
  struct Moment {
    double at;
    float angle;  // startAngle + (final - start) * smootherstep(at / 4)
  };
  const float final_angle = -1890;
  // Smootherstep is 6t^5 - 15t^4 + 10t^3. At 1 s t is 0.25, giving 0.103516 and an angle of about
  // -195.6, which reads back as 164.4 on the circle. The curve is symmetric, so the factor at 3 s
  // is 1 - 0.103516.
  const Moment moments[] = {{1.0, final_angle * 0.103516f}, {2.0, final_angle * 0.5f}, {3.0, final_angle * 0.896484f}};
  double now = 0;
  for (const Moment& m : moments) {
    // run_for takes a duration, so each round runs just the time since the previous moment.
    driver.run_for(m.at - now);
    now = m.at;
    EXPECT_TRUE(same_position(rotation(w), m.angle)) << "at " << m.at << " s";
    EXPECT_EQ(coins(), before) << "nothing paid while turning";
  }
  // This reaches 4.05 s, one step past the end of the turn. The next two runs reach 4.3 s, in the
  // middle of the label's half second, and 4.6 s, after it.
  driver.run_for(1.05);
  EXPECT_EQ(coins(), before + prize);
  EXPECT_TRUE(same_position(rotation(w), -90));
  driver.run_for(0.25);
  const int shown = std::stoi(prize_label(w));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, prize) << "counting up";
  driver.run_for(0.3);
  EXPECT_EQ(prize_label(w), std::to_string(prize));
}

TEST_F(WheelTest, ASecondSpinCountsFromTheFirstPrizeToTheSum) {
  FortuneWheelManager* w = open_wheel();
  int next = 11;
  // The lambda captures next by reference, so changing the variable later redirects the second
  // spin without setting the hook again.
  w->pickStop = [&] { return next; };
  FortuneWheelManager::EarnSpin();
  ASSERT_TRUE(w->TurnWheel());
  driver.run_for(4.8);
  const int first = w->rewardAmout[0];
  next = 0;
  FortuneWheelManager::EarnSpin();
  ASSERT_TRUE(w->TurnWheel());
  // At 3.9 s the second wheel is still turning, so its prize must not yet show in the label.
  // Another 0.9 s covers both the stop and the counting.
  driver.run_for(3.9);
  EXPECT_EQ(prize_label(w), std::to_string(first)) << "while turning the label holds the first total";
  driver.run_for(0.9);
  EXPECT_EQ(prize_label(w), std::to_string(first + w->rewardAmout[11]));
  EXPECT_TRUE(same_position(rotation(w), -30)) << "the second spin turned on from where the first rested";
}

TEST_F(WheelTest, TappingSpinThreeTimesSpinsAndPaysOnce) {
  FortuneWheelManager* w = open_wheel();
  w->pickStop = [] { return 5; };
  FortuneWheelManager::EarnSpin();
  FortuneWheelManager::EarnSpin();
  EXPECT_EQ(spins(), 2) << "two videos, two spins earned";
  const std::int64_t before = coins();
  auto* spin = w->spinnButton->get_component<engine::Button>();
  // Three clicks arrive with no frame between them and a fourth after a frame, while the wheel
  // turns. Both cases must be refused, although two spins had been earned.
  driver.click(spin);
  driver.click(spin);
  driver.click(spin);
  driver.frame();
  driver.click(spin);
  driver.run_for(5);
  EXPECT_EQ(coins(), before + w->rewardAmout[6]);
  EXPECT_EQ(spins(), 0) << "one spin uses every spin earned";
  EXPECT_EQ(read_record(store.get_string("spinner"))->progress, 1);
}

// One stored value and whether it grants a spin. When as_text is set, the row's count is not used
// and a string is written under the integer's key.
struct StoredCount {
  const char* name;
  bool as_text;
  std::int32_t count;
  bool spin;
};
void PrintTo(const StoredCount& s, std::ostream* out) { *out << s.name; }
class WheelStoredCount : public WheelTest, public ::testing::WithParamInterface<StoredCount> {};

TEST_P(WheelStoredCount, ReadsAsASpinOnlyAboveZero) {
  if (GetParam().as_text)
    store.set_string(FortuneWheelManager::Isspinavailable, "5");
  else
    store.set_int(FortuneWheelManager::Isspinavailable, GetParam().count);
  // The value is stored before the menu is built, so this checks what the wheel reads on opening
  // and not what EarnSpin would have written.
  FortuneWheelManager* w = open_wheel();
  EXPECT_EQ(FortuneWheelManager::isSpinAvailable, GetParam().spin);
  EXPECT_EQ(spin_shown(w), GetParam().spin);
  const std::int64_t before = coins();
  EXPECT_EQ(w->TurnWheel(), GetParam().spin);
  driver.run_for(5);
  if (GetParam().spin) {
    EXPECT_EQ(spins(), 0);
    EXPECT_GT(coins(), before - 1);
  } else {
    EXPECT_EQ(coins(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, WheelStoredCount,
                         ::testing::Values(StoredCount{"Zero", false, 0, false}, StoredCount{"One", false, 1, true},
                                           StoredCount{"Negative", false, -3, false},
                                           StoredCount{"MostNegative", false, INT_MIN, false},
                                           StoredCount{"Huge", false, INT_MAX, true},
                                           StoredCount{"AText", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, EarningASpinAtTheLargestCountKeepsIt) {
  // One more than INT_MAX would overflow a signed int, so the count stays at its limit. No menu is
  // open here: EarnSpin works on the store alone.
  store.set_int(FortuneWheelManager::Isspinavailable, INT_MAX);
  FortuneWheelManager::EarnSpin();
  EXPECT_EQ(spins(), INT_MAX);
  store.set_int(FortuneWheelManager::Isspinavailable, -7);
  FortuneWheelManager::EarnSpin();
  EXPECT_EQ(spins(), 1) << "a count below 0 counts as none";
}

// The game ends while the wheel turns (here: the menu is destroyed in the
// middle of the turn): the spin is used, its sector stored; the next menu
// pays it once, and a menu after that pays nothing.
TEST_F(WheelTest, ASpinCutShortIsPaidOnceAtTheNextMenu) {
  FortuneWheelManager* w = open_wheel();
  // Index 8 stops at 270 degrees, which is sector 11 - 8 = 3, the number expected from
  // unpaid_sector after the menu is gone.
  w->pickStop = [] { return 8; };
  FortuneWheelManager::EarnSpin();
  const std::int64_t before = coins();
  ASSERT_TRUE(w->TurnWheel());
  // Two seconds is half the turn, so the sector is already chosen and stored but the payment at
  // the stop has not happened.
  driver.run_for(2);
  engine::destroy(wheel_menu);
  wheel_menu = nullptr;
  driver.frame();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(FortuneWheelManager::unpaid_sector(), 3);
  w = open_wheel();
  const int prize = w->rewardAmout[3];
  EXPECT_EQ(coins(), before + prize);
  EXPECT_EQ(FortuneWheelManager::unpaid_sector(), -1);
  EXPECT_TRUE(same_position(rotation(w), -270)) << "the wheel shows the sector it paid";
  // Paying must clear the stored sector, otherwise this third menu would pay the same spin again.
  open_wheel();
  EXPECT_EQ(coins(), before + prize);
}

TEST_F(WheelTest, AStoredSectorThatIsNoSectorIsNoSpinToPay) {
  // The value 0 is in this list although sector 0 exists, so the stored number is not to be read
  // as a plain sector index.
  for (std::int32_t stored : {-1, 0, 13, 999}) {
    store.set_int(FortuneWheelManager::kSpinSectorKey, stored);
    // The balance is taken afresh in each round, because the spin at the end of the previous round
    // has paid its own prize.
    const std::int64_t before = coins();
    FortuneWheelManager* w = open_wheel();
    EXPECT_EQ(coins(), before) << stored;
    FortuneWheelManager::EarnSpin();
    EXPECT_TRUE(w->TurnWheel()) << "a spin is not blocked by " << stored;
    // The spin runs to its end so that the next round does not start with a wheel cut short and a
    // real sector waiting to be paid.
    driver.run_for(5);
  }
}

TEST_F(WheelTest, TheWatchVideoControlAsksTheHookForASpinVideo) {
  FortuneWheelManager* w = open_wheel();
  driver.tap(w->watchVideo.get());
  driver.frame();  // unset: it only logs
  int asked = 0;
  FortuneWheelManager::requestSpinVideo = [&] {
    ++asked;
    FortuneWheelManager::EarnSpin();  // as the ad manager does once the video has paid
  };
  driver.tap(w->watchVideo.get());
  driver.frame();
  // The hook is static and captures the local variable asked by reference. Left set, it would
  // outlive this test and refer to a variable that is gone.
  FortuneWheelManager::requestSpinVideo = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(spins(), 1);
  EXPECT_TRUE(spin_shown(w));
  EXPECT_FALSE(video_shown(w));
}

}  // namespace
}  // namespace zorvi::game::testing
