// The named animation states as they move their objects: the slide-in
// panel on its bool (also while the table is paused), the label's pulse,
// the panel's close.
#include "menu/ui_clips.h"

#include <gtest/gtest.h>

#include "engine/headless_driver.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

// Runs the menu's animation clips on bare objects and checks where they stand after a given time.
// A test gives an object an Animator and then a clip, changes a bool or plays a state on the
// animator, and lets the driver run frames in which the clip moves the transform. Lengths are
// taken from the clip's own fields where it has them, so a retimed slide or pulse keeps its test
// valid. PlayOnEnable differs: it has no animator and follows the object being shown or hidden.
TEST(UiClips, SlideFollowsItsBoolOnRealTime) {
  engine::Engine e;
  engine::HeadlessDriver driver(e);
  GameObject* panel = e.create("panel");
  auto* animator = panel->add_component<engine::Animator>();
  auto* slide = panel->add_component<SlideClip>();
  slide->closedPosition = {1200, 0, 0};
  slide->openPosition = {760, 0, 0};
  driver.frame();
  EXPECT_EQ(panel->transform().local_position().x, 1200);

  e.set_time_scale(0);  // the menu still opens while the table stands still
  animator->set_bool("SlideIn", true);
  // Scaled time stands at 0, so a clip that counted it would still be at 1200 here instead of
  // between 1200 and 760.
  driver.run_for(slide->seconds / 2);
  float half = panel->transform().local_position().x;
  EXPECT_LT(half, 1200);
  EXPECT_GT(half, 760);
  // Together with the first half this is one and a half lengths: the slide must stop at 760 and
  // not run past it.
  driver.run_for(slide->seconds);
  EXPECT_FLOAT_EQ(panel->transform().local_position().x, 760);
  EXPECT_FLOAT_EQ(slide->openness(), 1);

  animator->set_bool("SlideIn", false);
  driver.run_for(slide->seconds * 1.5);
  EXPECT_FLOAT_EQ(panel->transform().local_position().x, 1200);
}

TEST(UiClips, PulseGrowsThenComesBackToItsOwnScale) {
  engine::Engine e;
  engine::HeadlessDriver driver(e);
  GameObject* label = e.create("label");
  // A rest scale other than 1 shows that the pulse multiplies the object's own size and returns to
  // it: above 2.5 half way, then 2 again.
  label->transform().set_local_scale({2, 2, 1});
  auto* animator = label->add_component<engine::Animator>();
  auto* clip = label->add_component<StateClip>();
  driver.frame();
  animator->play(StateClip::kPulse);
  driver.run_for(clip->pulseSeconds / 2);
  EXPECT_GT(label->transform().local_scale().x, 2.5f);
  driver.run_for(clip->pulseSeconds);
  EXPECT_FLOAT_EQ(label->transform().local_scale().x, 2);
  // Played again before the last pulse ended: it starts from its rest size.
  animator->play(StateClip::kPulse);
  // After two frames the label is already larger than 2. If the second play took that size as its
  // rest size, the label would end too large.
  driver.frames(2);
  animator->play(StateClip::kPulse);
  driver.run_for(clip->pulseSeconds * 2);
  EXPECT_FLOAT_EQ(label->transform().local_scale().x, 2);
}

TEST(UiClips, APulseHiddenHalfWayGoesOnWhereItStood) {
  // Passing over idle frames must not change the result, so both driver modes run the same steps.
  for (bool skip : {false, true}) {
    engine::Engine e;
    engine::HeadlessDriver driver(e);
    driver.set_skip_idle_frames(skip);
    GameObject* label = e.create("label");
    auto* animator = label->add_component<engine::Animator>();
    auto* clip = label->add_component<StateClip>();
    driver.frame();
    animator->play(StateClip::kPulse);
    driver.frames(3);
    const float before = label->transform().local_scale().x;
    ASSERT_GT(before, 1) << "skip " << skip;
    label->set_active(false);
    driver.run_for(clip->pulseSeconds * 3);  // hidden: the pulse does not run on
    label->set_active(true);
    driver.frame();
    // The pulse was still growing when it was hidden, so one step more makes the label larger. Had
    // time run on while hidden, the scale would be back at 1.
    EXPECT_GT(label->transform().local_scale().x, before) << "skip " << skip << ": one more step, not the end";
    driver.run_for(clip->pulseSeconds);
    EXPECT_FLOAT_EQ(label->transform().local_scale().x, 1) << "skip " << skip;
  }
}

// The closed look is held after the fade, since a panel that sprang back before its owner hid it
// would flash. Showing it again restores alpha and scale inside set_active, with no frame needed.
TEST(UiClips, CloseFadesUntilHiddenAndOpensWhole) {
  engine::Engine e;
  engine::HeadlessDriver driver(e);
  GameObject* panel = e.create("panel");
  auto* group = panel->add_component<engine::CanvasGroup>();
  auto* animator = panel->add_component<engine::Animator>();
  panel->add_component<StateClip>();
  driver.frame();
  animator->play(StateClip::kClose);
  driver.run_for(0.2);
  EXPECT_EQ(group->alpha, 0) << "gone until its owner hides it";
  EXPECT_LT(panel->transform().local_scale().x, 1);
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(panel->transform().local_scale().x, 1);
}

// No driver is needed: the effect starts and stops inside add_component and set_active. The count
// of 2 is one start when the component is added and one when the object is shown again.
TEST(UiClips, FireworksPlayWhileShown) {
  engine::Engine e;
  GameObject* fx = e.create("fx");
  auto* effect = fx->add_component<engine::ParticleEffect>();
  fx->add_component<PlayOnEnable>();
  EXPECT_TRUE(effect->is_playing());
  fx->set_active(false);
  EXPECT_FALSE(effect->is_playing());
  fx->set_active(true);
  EXPECT_TRUE(effect->is_playing());
  EXPECT_EQ(effect->play_count(), 2u);
}

// Asleep while nothing plays, a clip moves on the very frame after its
// animator changes, also when the frames before were passed over.
TEST(UiClips, AClipAsleepMovesTheFrameAfterItsAnimatorChanges) {
  for (bool skip : {false, true}) {
    engine::Engine e;
    engine::HeadlessDriver driver(e);
    driver.set_skip_idle_frames(skip);
    GameObject* label = e.create("label");
    auto* pulse = label->add_component<engine::Animator>();
    auto* clip = label->add_component<StateClip>();
    GameObject* panel = e.create("panel");
    auto* slider = panel->add_component<engine::Animator>();
    auto* slide = panel->add_component<SlideClip>();
    slide->closedPosition = {100, 0, 0};
    // Frame number at which the sequence changed both animators; 0 means it has not happened yet.
    std::uint64_t played = 0;
    label->start_sequence(engine::make_sequence([&]() -> engine::Sequence {
      // The wait is longer than the one second run below, so the clips are seen asleep before
      // anything wakes them.
      co_await engine::wait_seconds(2);
      pulse->play(StateClip::kPulse);
      slider->set_bool("SlideIn", true);
      played = e.time().frame_count;
    }));
    driver.run_for(1);
    EXPECT_TRUE(clip->asleep() && slide->asleep()) << "skip " << skip;
    driver.run_until([&] { return played != 0; }, 5);
    // On the frame of the change itself both objects still stand at their start values; the next
    // frame must move both.
    EXPECT_EQ(label->transform().local_scale().x, 1) << "skip " << skip;
    EXPECT_EQ(panel->transform().local_position().x, 100) << "skip " << skip;
    driver.frame();
    EXPECT_GT(label->transform().local_scale().x, 1) << "skip " << skip;
    EXPECT_LT(panel->transform().local_position().x, 100) << "skip " << skip;
    driver.run_for(1);
    EXPECT_FLOAT_EQ(label->transform().local_scale().x, 1) << "skip " << skip;
    EXPECT_EQ(panel->transform().local_position().x, 0) << "skip " << skip;
    // Once the pulse and the slide are over, both clips go back to sleep, even though SlideIn is
    // still true.
    EXPECT_TRUE(clip->asleep() && slide->asleep()) << "skip " << skip;
  }
}

}  // namespace
}  // namespace zorvi::game
