/*
 * Checks the animation sequences frame by frame on a headless driver with steps of 1/24 s, then
 * the collection of the boot that is built on them. start_sequence runs the first step at once, so
 * a test that wants n steps runs n - 1 frames after it. Expected places and times follow from that
 * count. The collection tests build a small table, start the collection and follow chips, pot
 * label and wallet until the stakes have arrived. The number of seats and the bet are statics,
 * which the fixture sets and puts back.
 */
#include "animation/animation_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "engine/ui.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {

using engine::Label;
using engine::first_label;
namespace {

using engine::Engine;
using engine::GameObject;
using engine::HeadlessDriver;
using engine::Sequence;
using engine::Vec3;
using MoveType = AnimationManager::MoveType;

// Compares each axis by itself, so a failure names the axis that is off. Places reached through
// float arithmetic need the margin; exact landings are compared with == instead.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Every move here starts after one frame, so its first step adds one whole
// step (1/24 s) of progress, and after k more frames it has made k + 1 steps.
class MoveTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.frame(); }
  Engine engine;
  HeadlessDriver driver{engine};
  GameObject* card = engine.create("card");
};

struct MoveCase {
  const char* name;
  int steps;          // steps taken so far
  float fraction;     // of the way covered
};

class MoveEasingTest : public MoveTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveEasingTest, FollowsSmoothstepInTime) {
  const MoveCase c = GetParam();
  card->transform().set_position({0, 0, 0});
  auto h = card->start_sequence(
      AnimationManager::TranslateDealerCardTo(card, {0, 0, 0}, {240, -120, 0}, 1.0f, MoveType::Time));
  // One step fewer than the case says, because start_sequence above has already taken the first.
  driver.frames(c.steps - 1);
  expectNear(card->transform().position(), Vec3{240, -120, 0} * c.fraction);
  // The sequence is still alive at step 24, when the card lands, and ends on the frame after it.
  // Only the case with 30 steps finds it finished.
  EXPECT_EQ(h.running(), c.steps <= 24);
}

// The fractions are 3t² - 2t³ with t = steps / 24. At 6 steps t is 0.25, giving 0.1875 - 0.03125 =
// 0.15625; at 18 steps t is 0.75, giving 1.6875 - 0.84375 = 0.84375.
INSTANTIATE_TEST_SUITE_P(Move, MoveEasingTest,
                         ::testing::Values(MoveCase{"QuarterTimeCoversFifteenPointSixPercent", 6, 0.15625f},
                                           MoveCase{"MidpointInTimeIsMidpointInSpace", 12, 0.5f},
                                           MoveCase{"ThreeQuartersCoverEightyFourPercent", 18, 0.84375f},
                                           MoveCase{"LastStepLandsOnTarget", 24, 1.0f},
                                           MoveCase{"StaysOnTargetAfterwards", 30, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTest, SpeedMoveTakesDistanceOverSpeed) {
  // 300 units at 150 units/s: 2 s, 48 steps.
  auto h = card->start_sequence(AnimationManager::Translation(card, {0, 0, 0}, {300, 0, 0}, 150, MoveType::Speed));
  // With the step taken at the start this makes 24 of 48, half the way, so x is 150. The next 24
  // frames complete the 48 steps and land exactly on 300.
  driver.frames(23);
  EXPECT_NEAR(card->transform().position().x, 150, 1e-3);
  driver.frames(24);
  EXPECT_EQ(card->transform().position(), (Vec3{300, 0, 0}));
  driver.frames(2);
  EXPECT_FALSE(h.running());
}

TEST_F(MoveTest, FourArgumentTranslationMovesByAnOffsetFromThePositionAtItsFirstStep) {
  card->transform().set_position({10, 20, 0});
  Sequence s = AnimationManager::Translation(card, {100, 0, 0}, 0.5f, MoveType::Time);
  // Shows which position counts: an offset of 100 from the old x would end at 110, from this one
  // it ends at 50.
  card->transform().set_position({-50, 5, 0});  // after creation, before the first step
  card->start_sequence(std::move(s));
  driver.run_for(1);
  expectNear(card->transform().position(), {50, 5, 0});
}

TEST_F(MoveTest, TranslateToGoesToTheTargetFromWhereverTheObjectIs) {
  card->transform().set_position({400, 300, 0});
  card->start_sequence(AnimationManager::TranslateTo(card, {-100, 0, 0}, 0.5f, MoveType::Time));
  driver.run_for(1);
  expectNear(card->transform().position(), {-100, 0, 0});
}

// The three forms that start where the object is: from its place at the
// sequence's first step, not at the call, and nothing at all for an object
// gone by then.
struct FromHereCase {
  const char* name;
  // The forms share one signature, so the same tests can run on each of them through this pointer.
  Sequence (*make)(GameObject*, Vec3, float, MoveType);
};

class FromHereTest : public MoveTest, public ::testing::WithParamInterface<FromHereCase> {};

TEST_P(FromHereTest, StartsFromThePlaceAtTheFirstStep) {
  card->transform().set_position({10, 20, 0});
  // The speed makes the moment of measuring visible in the duration as well as in the path: 100
  // units take one second, but the 200 units from x = -90 take two, which is 48 steps.
  Sequence s = GetParam().make(card, {110, 20, 0}, 100.0f, MoveType::Speed);  // one second from x = 10
  card->transform().set_position({-90, 20, 0});                            // two seconds from here
  card->start_sequence(std::move(s));
  driver.frames(23);  // 24 steps: halfway in time, halfway by the easing
  EXPECT_FLOAT_EQ(card->transform().position().x, -90 + 200 * smoothstep01(24.0f / 48.0f));
  // 24 steps are done and 24 remain, so 30 frames are enough to land, and the card must then stay
  // on the target.
  driver.frames(30);
  EXPECT_EQ(card->transform().position(), Vec3(110, 20, 0));
}

TEST_P(FromHereTest, DoesNothingForAnObjectGoneBeforeTheFirstStep) {
  GameObject* owner = engine.create("owner");
  card->transform().set_position({5, 5, 0});
  Sequence s = GetParam().make(card, {100, 0, 0}, 1.0f, MoveType::Time);
  engine::destroy(card);
  // The sequence runs on another object, since the card it moves is already destroyed. It must
  // notice that at its first step and end there, before any frame has run.
  auto h = owner->start_sequence(std::move(s));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(card->transform().position(), Vec3(5, 5, 0));
}

// TranslateDealerCardTo also has a form with an explicit start position, so the cast picks the
// overload with four arguments.
INSTANTIATE_TEST_SUITE_P(Move, FromHereTest,
                         ::testing::Values(FromHereCase{"TranslateTo", &AnimationManager::TranslateTo},
                                           FromHereCase{"TranslateTo2", &AnimationManager::TranslateTo2},
                                           FromHereCase{"TranslateDealerCardTo",
                                                        static_cast<Sequence (*)(GameObject*, Vec3, float, MoveType)>(
                                                            &AnimationManager::TranslateDealerCardTo)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTest, TargetUnderARotatedScaledParentIsReachedInWorldSpace) {
  GameObject* parent = engine.create("parent");
  // With an offset, a quarter turn and double size on the parent, local and world positions differ
  // clearly. A move that wrote the target as a local position would end somewhere else.
  parent->transform().set_position({100, 100, 0});
  parent->transform().set_local_euler_angles({0, 0, 90});
  parent->transform().set_local_scale({2, 2, 1});
  card->set_parent(parent);
  card->start_sequence(AnimationManager::TranslateTo(card, {-300, 50, 0}, 0.3f, MoveType::Time));
  driver.run_for(1);
  expectNear(card->transform().position(), {-300, 50, 0});
}

TEST_F(MoveTest, TimeScaleZeroHoldsAMoveUntilItIsRestored) {
  auto h = card->start_sequence(AnimationManager::Translation2(card, {0, 0, 0}, {100, 0, 0}, 1.0f, MoveType::Time));
  // Twelve steps are done, half of the 24. Five seconds at time scale zero must add none, so the
  // 13 frames after the restore cover the remaining twelve and one to spare.
  driver.frames(11);
  const Vec3 halfway = card->transform().position();
  engine.set_time_scale(0);
  driver.run_for(5);
  EXPECT_EQ(card->transform().position(), halfway);
  EXPECT_TRUE(h.running());
  engine.set_time_scale(1);
  driver.frames(13);
  EXPECT_EQ(card->transform().position(), (Vec3{100, 0, 0}));
}

struct InstantCase {
  const char* name;
  Vec3 from, to;
  // Seconds for MoveType::Time, units per second for MoveType::Speed.
  float value;
  MoveType type;
};

class InstantMoveTest : public MoveTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantMoveTest, FinishesInOneStepOnTheTarget) {
  const InstantCase c = GetParam();
  auto h = card->start_sequence(AnimationManager::Translation(card, c.from, c.to, c.value, c.type));
  // Read before any frame has run, so the first step alone must reach the target.
  EXPECT_EQ(card->transform().position(), c.to);
  driver.frames(2);
  EXPECT_FALSE(h.running());
}

// Both cases give a duration of zero, one directly and one as a distance of 0 over a speed of 300.
// Progress must still come out as complete.
INSTANTIATE_TEST_SUITE_P(Move, InstantMoveTest,
                         ::testing::Values(InstantCase{"TimeZero", {0, 0, 0}, {70, 80, 0}, 0, MoveType::Time},
                                           InstantCase{"SpeedBetweenEqualPositions", {5, 5, 0}, {5, 5, 0}, 300,
                                                       MoveType::Speed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTest, RotationTurnsAboutTheObjectsOwnAxesWithoutEasing) {
  // Tilting the card first separates its own z axis from the world's; without the tilt, turning
  // about either would look the same.
  card->transform().set_local_euler_angles({90, 0, 0});
  const engine::Quat start = card->transform().rotation();
  card->start_sequence(AnimationManager::Rotation(card, {0, 0, 90}, 1.0f));
  driver.frames(11);  // half the time: half the angle (no easing)
  EXPECT_NEAR(engine::angle_between(start, card->transform().rotation()), 45, 0.05);
  driver.frames(14);
  // Multiplying on the right applies the turn in the card's own axes, after the rotation it
  // started with.
  const engine::Quat expected = start * engine::Quat::from_euler({0, 0, 90});
  EXPECT_NEAR(engine::angle_between(expected, card->transform().rotation()), 0, 0.05);
}

TEST_F(MoveTest, ScaleAnimationIsLinearAndEndsExactlyOnTheTarget) {
  card->transform().set_local_scale({1, 1, 1});
  card->start_sequence(AnimationManager::ScaleAnimation(card, {1.5f, 1.5f, 0}, 1.0f, 0));
  driver.frames(11);  // 12 steps: half
  // Half of each axis's own change: 1 to 1.5 gives 1.25, and z from 1 to 0 gives 0.5.
  expectNear(card->transform().local_scale(), {1.25f, 1.25f, 0.5f});
  driver.frames(14);
  EXPECT_EQ(card->transform().local_scale(), (Vec3{1.5f, 1.5f, 0}));
}

TEST_F(MoveTest, ScaleAnimationOfZeroTimeJumpsToTheTargetAfterTheDelay) {
  card->start_sequence(AnimationManager::ScaleAnimation(card, {2, 2, 2}, 0, 0.5f));
  // The delay of 0.5 s is twelve steps. After ten frames the scale is untouched, and three more
  // carry it past the delay to the jump.
  driver.frames(10);
  EXPECT_EQ(card->transform().local_scale(), Vec3::one());
  driver.frames(3);
  EXPECT_EQ(card->transform().local_scale(), (Vec3{2, 2, 2}));
}

TEST_F(MoveTest, RunScaleAnimationBelongsToTheManagersObject) {
  GameObject* managerObject = engine.create("animation");
  auto* manager = managerObject->add_component<AnimationManager>();
  auto h = card->start_sequence(manager->RunScaleAnimation(card, {3, 3, 3}, 1.0f, 0));
  driver.frames(5);
  // The card's sequence only waits; the scaling itself runs as a sequence on the manager's object
  // and therefore ends with it.
  EXPECT_EQ(managerObject->sequence_count(), 1u);
  const Vec3 partway = card->transform().local_scale();
  engine::destroy(managerObject);  // its scaling ends; the waiting caller goes on
  driver.frames(3);
  EXPECT_FALSE(h.running());
  // The scaling stops where it was: the target of 3 is not applied when the manager goes.
  EXPECT_EQ(card->transform().local_scale(), partway);
}

TEST_F(MoveTest, AMoveOfADestroyedObjectEnds) {
  GameObject* other = engine.create("owner");
  auto h = other->start_sequence(AnimationManager::TranslateTo(card, {100, 0, 0}, 1.0f, MoveType::Time));
  driver.frames(3);
  // The sequence belongs to another object and so is not ended with the card; the move itself has
  // to see that its target is gone.
  engine::destroy(card);
  driver.frames(3);
  EXPECT_FALSE(h.running());
}

// --- boot collection ----------------------------------------------------------

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserPrefs::set_store(&store);
    // Changing by the difference sets the balance to 10000 whatever the fresh store starts with.
    Wallet::change(10000 - Wallet::balance());
  }
  void TearDown() override {
    // The store is a member of this fixture and is about to go, so the preferences must let go of
    // it first. The seats and the bet are statics that later tests would inherit.
    UserPrefs::set_store(nullptr);
    Dealer::noOfPlayer = 4;
    BoardManager::betAmount = 0;
  }

  // A table of `seats` seat objects on a circle around the pot.
  void buildTable(int seats, int bet) {
    Dealer::noOfPlayer = seats;
    BoardManager::betAmount = bet;
    GameObject* root = engine.create("table");
    board = root->add_component<BoardManager>();
    board->betCoins = engine::create_object("pot label", root)->add_component<Label>();
    for (int i = 0; i < seats; ++i) {
      GameObject* seat = engine::create_object("seat", root);
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(seats);
      // The seats lie at equal angles, 700 units out sideways and 400 up and down. With four seats
      // the first is at (700, 0) and the second at about (0, 400), so each chip has a real
      // distance to fly to the pot.
      seat->transform().set_position({700 * std::cos(a), 400 * std::sin(a), 0});
      board->Players.push_back(seat);
    }
    GameObject* pot = engine::create_object("pot", root);
    pot->transform().set_position({0, 60, 0});
    anim = engine::create_object("animation", root)->add_component<AnimationManager>();
    anim->coinsTransform = pot;
    // A minimal chip: the tag is how chips() finds it among a seat's children, and the label below
    // it is where the stake is written.
    anim->coinPrefab = [](GameObject* parent) {
      GameObject* chip = engine::create_object("chip", parent);
      chip->set_tag("chip");
      engine::create_object("amount", chip)->add_component<Label>();
      return chip;
    };
    driver.frame();
  }

  // Chips are looked for under the seats, and those already destroyed are skipped because they can
  // still be listed as children.
  std::vector<GameObject*> chips() const {
    std::vector<GameObject*> out;
    for (GameObject* seat : board->Players)
      for (auto& ch : seat->children())
        if (ch->tag() == "chip" && !ch->is_destroyed()) out.push_back(ch.get());
    return out;
  }

  platform::MemorySettingsStore store;
  Engine engine;
  HeadlessDriver driver{engine};
  BoardManager* board = nullptr;
  AnimationManager* anim = nullptr;
};

TEST_F(BootTest, FourSeatsOfAThousandTakeOneBootFromTheHumanAndShowTheWholePotAfterAboutOnePointFourSeconds) {
  buildTable(4, 1000);
  const double t0 = engine::Time::time();
  anim->start_sequence(anim->CollectBootAmount(board->Players, BoardManager::betAmount, board->betCoins));
  ASSERT_EQ(chips().size(), 4u);  // every stake at once
  for (GameObject* chip : chips()) EXPECT_EQ(first_label(chip)->text, "1000");

  // Up to this point nothing has been booked: the wallet still holds 10000 and the pot label is
  // empty while the chips fly.
  driver.run_for(1.0);  // all four are in flight together, halfway or more
  ASSERT_EQ(chips().size(), 4u);
  for (GameObject* chip : chips()) EXPECT_NE(chip->transform().position(), chip->parent()->transform().position());
  EXPECT_EQ(UserPrefs::Coins(), 10000);
  EXPECT_EQ(board->betCoins->text, "");

  // Waits for the pot label, as it is filled when the stakes arrive. The pot shows 4 × 1000, but
  // the wallet is the human's alone and loses one stake, 10000 - 1000.
  ASSERT_TRUE(driver.run_until([&] { return !board->betCoins->text.empty(); }, 3));
  const double took = engine::Time::time() - t0;
  EXPECT_GE(took, 1.4);
  EXPECT_LT(took, 1.55);
  EXPECT_EQ(board->betCoins->text, "4000");
  EXPECT_EQ(UserPrefs::Coins(), 9000);
  driver.frame();
  EXPECT_TRUE(chips().empty());
  driver.run_for(2);
  EXPECT_EQ(UserPrefs::Coins(), 9000);  // once only
}

TEST_F(BootTest, ChipsLandOnThePotBeforeTheyVanish) {
  buildTable(6, 250);
  anim->start_sequence(anim->CollectBootAmount(board->Players, BoardManager::betAmount, board->betCoins));
  // These references turn false when their chip is destroyed, so they can be tested safely after
  // the chips are gone, which a plain pointer could not.
  std::vector<engine::ObjectRef<GameObject>> flying;
  for (GameObject* c : chips()) flying.emplace_back(c);
  std::vector<Vec3> lastSeen(flying.size());
  // Notes each chip's place on every drawn frame while it lives, so the last value kept is where
  // it was last seen. It holds references to locals, so no frame may run after this test's body.
  engine.set_render_callback([&](Engine&) {
    for (std::size_t i = 0; i < flying.size(); ++i)
      if (flying[i]) lastSeen[i] = flying[i]->transform().position();
  });
  driver.run_for(2);
  for (std::size_t i = 0; i < flying.size(); ++i) {
    EXPECT_FALSE(flying[i]);
    expectNear(lastSeen[i], {0, 60, 0});
  }
  // Six stakes of 250 make 1500, and the human pays one of them: 10000 - 250 = 9750.
  EXPECT_EQ(board->betCoins->text, "1500");
  EXPECT_EQ(UserPrefs::Coins(), 9750);
}

TEST_F(BootTest, TimeScaleZeroHoldsTheCollection) {
  buildTable(4, 1000);
  anim->start_sequence(anim->CollectBootAmount(board->Players, BoardManager::betAmount, board->betCoins));
  // Set after the start, so the four chips already exist and must hang in place for the ten
  // seconds.
  engine.set_time_scale(0);
  driver.run_for(10);
  EXPECT_EQ(UserPrefs::Coins(), 10000);
  EXPECT_EQ(chips().size(), 4u);
  engine.set_time_scale(1);
  // A little more than the 1.4 s or so that a whole collection takes, so it completes only if it
  // resumes as soon as time runs again.
  driver.run_for(1.6);
  EXPECT_EQ(UserPrefs::Coins(), 9000);
}

}  // namespace
}  // namespace zorvi::game
