#include "animation/rotator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime.h"

namespace zorvi::game {
namespace {

using engine::Quat;

// 1/20 s steps: 7.2 s is exactly 144 frames.
class RotatorTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::HeadlessDriver driver{engine, 0.05};
};

TEST_F(RotatorTest, TurnsOnceRoundInSevenPointTwoSecondsAboutItsForwardAxis) {
  engine::GameObject* card = engine.create("card");
  card->add_component<Rotator>();
  driver.frames(72);
  EXPECT_NEAR(card->transform().local_euler_angles().z, 180, 0.05);
  driver.frames(36);
  EXPECT_NEAR(card->transform().local_euler_angles().z, 270, 0.05);
  driver.frames(36);
  EXPECT_NEAR(engine::angle_between(card->transform().local_rotation(), Quat::identity()), 0, 0.1);
}

TEST_F(RotatorTest, StandsStillWhileTheTimeScaleIsZeroOrWhenDisabled) {
  engine::GameObject* card = engine.create("card");
  auto* r = card->add_component<Rotator>();
  driver.frames(10);  // 25 degrees
  const Quat turned = card->transform().local_rotation();
  engine.set_time_scale(0);
  driver.frames(50);
  EXPECT_EQ(card->transform().local_rotation(), turned);
  engine.set_time_scale(1);
  r->set_enabled(false);
  driver.frames(50);
  EXPECT_EQ(card->transform().local_rotation(), turned);
  EXPECT_NEAR(card->transform().local_euler_angles().z, 25, 0.05);
}

// The rotations a spinning card shows after each run of frames, every frame
// run or the idle ones skipped (one engine at a time: the clocks are the
// current engine's).
std::vector<Quat> spinRotations(bool skip) {
  engine::Engine e;
  engine::HeadlessDriver d{e, 0.05};
  d.set_skip_idle_frames(skip);
  engine::GameObject* card = e.create("card");
  card->transform().set_local_rotation(Quat::from_euler({0, 0, 30}));
  card->add_component<Rotator>()->speed = -120;
  std::vector<Quat> out;
  for (int n : {1, 7, 40, 333}) {
    d.frames(static_cast<std::uint64_t>(n));
    out.push_back(card->transform().local_rotation());
  }
  return out;
}

TEST(RotatorSkipTest, SkippedFramesLeaveTheSameAngleAsFramesRunOneByOne) {
  // Whenever a frame runs, the card shows the same rotation.
  const std::vector<Quat> stepped = spinRotations(false);
  const std::vector<Quat> skipped = spinRotations(true);
  EXPECT_EQ(skipped, stepped);
  EXPECT_NE(stepped.front(), stepped.back());
}

TEST_F(RotatorTest, RotationAnimationTurnsItsTwoObjectsOppositeWaysAndSkipsAMissingOne) {
  engine::GameObject* host = engine.create("decoration");
  engine::GameObject* cw = engine.create("cw");
  engine::GameObject* acw = engine.create("acw");
  auto* both = host->add_component<RotationAnimation>();
  both->ClockWise = cw;
  both->AntiClockWise = acw;
  driver.frames(20);  // 50 degrees each
  EXPECT_NEAR(cw->transform().local_euler_angles().z, 50, 0.05);
  EXPECT_NEAR(acw->transform().local_euler_angles().z, 310, 0.05);

  engine::GameObject* lone = engine.create("lone");
  engine::GameObject* untouched = engine.create("untouched");
  auto* only = engine.create("other")->add_component<RotationAnimation>();
  only->AntiClockWise = lone;
  driver.frames(20);
  EXPECT_NEAR(lone->transform().local_euler_angles().z, 310, 0.05);
  EXPECT_EQ(untouched->transform().local_rotation(), Quat::identity());
}

}  // namespace
}  // namespace zorvi::game
