/*
 * Checks that a toast fades in, holds and fades out on unscaled time, and that it is reused,
 * outlives a scene load, draws last and sizes its panel to its text. The fixture steps an engine
 * in small fixed frames: show() notes when a toast began, and run_to() runs frames up to an offset
 * from that moment. A test that calls Toast::show directly has to set shown_at_ itself before the
 * next run_to(), or the offset counts from the earlier toast.
 */
#include "engine/toast.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

constexpr double kStep = 0.01;

// The 1e-9 slack in run_to absorbs rounding in the summed steps: ten steps of 0.01 can add up to
// just under 0.1, which would otherwise cost an extra frame.
class ToastTest : public ::testing::Test {
 protected:
  // Runs frames until `t` real seconds after the toast began (shown between frames).
  void run_to(double t) {
    while (engine.time().unscaled_time - shown_at_ < t - 1e-9) driver.frame();
  }
  Toast* show(std::string text) {
    Toast* t = Toast::show(std::move(text));
    shown_at_ = engine.time().unscaled_time;
    return t;
  }
  Engine engine;
  // Built from engine, so engine has to be declared first.
  HeadlessDriver driver{engine, kStep};
  double shown_at_ = 0;
};

struct Moment {
  const char* name;
  double at;  // real seconds after show
  float alpha;
  bool showing = true;
};

// Adds only the parameter interface, because ToastTest already derives from testing::Test and
// TestWithParam would bring in a second copy.
class ToastFadeTest : public ToastTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ToastFadeTest, HasTheOpacityOfItsMoment) {
  Toast* t = show("Showing Video...");
  run_to(GetParam().at);
  EXPECT_NEAR(t->alpha(), GetParam().alpha, 0.001) << "at " << GetParam().at;
  EXPECT_EQ(t->showing(), GetParam().showing);
}

// Both fades last 0.25 s: at 0.1 the opacity is 0.1 / 0.25 = 0.4, and at 2.35 it is (2.5 - 2.35) /
// 0.25 = 0.6. At exactly 2.5 the toast no longer counts as showing.
INSTANTIATE_TEST_SUITE_P(Toast, ToastFadeTest,
                         ::testing::Values(Moment{"Shown", 0, 0}, Moment{"FadingIn", 0.1, 0.4},
                                           Moment{"AlmostIn", 0.24, 0.96}, Moment{"FullyIn", 0.25, 1},
                                           Moment{"Showing", 1.3, 1}, Moment{"LastShown", 2.25, 1},
                                           Moment{"FadingOut", 2.35, 0.6}, Moment{"AlmostGone", 2.49, 0.04},
                                           Moment{"Gone", 2.5, 0, false}, Moment{"LongAfter", 5, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToastTest, FadesOnRealTimeWhileTheTableIsPaused) {
  // Scale 0 stops scaled time only; run_to waits on unscaled time, so its loop still ends.
  engine.set_time_scale(0);
  Toast* t = show("No Video Available...");
  run_to(1);
  EXPECT_FLOAT_EQ(t->alpha(), 1);
  run_to(Toast::kDuration);
  EXPECT_FALSE(t->showing());
  EXPECT_FALSE(t->panel()->active_self());  // nothing left to draw
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndStaysItsFullTime) {
  Toast* t = show("Click Again To Exit Within 3 seconds");
  run_to(2.4);  // the first is fading out
  Toast* again = Toast::show("You've Got 1 free Spin");
  EXPECT_EQ(again, t);
  EXPECT_EQ(t->text(), "You've Got 1 free Spin");
  EXPECT_FLOAT_EQ(t->alpha(), 1);  // back to full at once, no second fade in
  shown_at_ = engine.time().unscaled_time;
  run_to(Toast::kShown);
  EXPECT_FLOAT_EQ(t->alpha(), 1);
  run_to(Toast::kShown + Toast::kFadeOut / 2);
  // One 0.01 s step moves a 0.25 s fade by 0.04, which the tolerance has to cover.
  EXPECT_NEAR(t->alpha(), 0.5, 0.05);  // within a step of the middle of the fade
  run_to(Toast::kShown + Toast::kFadeOut);
  EXPECT_FALSE(t->showing());
}

TEST_F(ToastTest, AToastDuringTheFadeInKeepsFadingIn) {
  Toast* t = show("first");
  run_to(0.1);
  show("second");
  // show() has just reset the start to now, so moving it back 0.1 s restores the first toast's
  // start. The check at 0.2 then expects 0.2 / 0.25 = 0.8.
  shown_at_ -= 0.1;  // the fade goes on from where it was
  run_to(0.2);
  EXPECT_NEAR(t->alpha(), 0.8, 0.001);
  EXPECT_EQ(t->text(), "second");
}

TEST_F(ToastTest, SurvivesASceneChange) {
  engine.scenes().register_scene("MainMenu", [](Engine& e) { e.create("menu"); });
  engine.scenes().register_scene("Game", [](Engine& e) { e.create("table"); });
  engine.scenes().load_scene("MainMenu");
  driver.frame();
  Toast* t = show("Could Not Load Custom Profile Please Select Other One");
  run_to(0.5);
  engine.scenes().load_scene("Game");
  run_to(1);
  EXPECT_EQ(Toast::find(engine), t);
  EXPECT_FALSE(t->is_destroyed());
  EXPECT_FLOAT_EQ(t->alpha(), 1);
  // The menu being gone proves that the scene really changed, so the toast did not survive merely
  // because nothing was unloaded.
  EXPECT_EQ(engine.find("menu"), nullptr);
}

TEST_F(ToastTest, IsDrawnAboveEverythingAndLetsClicksThrough) {
  engine.create("scene")->add_component<Canvas>()->sort_order = 100;  // the loading screen's
  Toast* t = show("Congratulation You've Got Free 500 Coins");
  EXPECT_EQ(roots_in_draw_order(engine).back(), t->game_object());
  EXPECT_FALSE(group_blocks_raycasts(t->label()->game_object()));
  EXPECT_EQ(t->label()->font, "");  // drawn in the face of its script
  EXPECT_FALSE(t->label()->rich_text);
}

TEST_F(ToastTest, EmptyTextShowsNothing) {
  Toast* t = show("");
  EXPECT_FALSE(t->showing());
}

// The Hindi word in the width check has five code points, two letters and three signs, so counting
// bytes or code points would make it too wide.
TEST(ToastSizeTest, IndicTextIsLargerAndItsMarksTakeNoWidth) {
  Engine engine;
  Toast* t = Toast::show("आपका इनाम:");
  EXPECT_FLOAT_EQ(t->label()->font_size, Toast::kIndicFontSize);
  // "खेलें" is two letters with their signs: no wider than two Latin letters.
  EXPECT_FLOAT_EQ(Toast::panel_width("खेलें", 50), Toast::panel_width("ab", 50));
  EXPECT_LT(Toast::panel_width("ok", 40), Toast::panel_width("Click Again To Exit Within 3 seconds", 40));
  EXPECT_LE(Toast::panel_width(std::string(500, 'x'), 40), 1760);
}

}  // namespace
}  // namespace zorvi::engine
