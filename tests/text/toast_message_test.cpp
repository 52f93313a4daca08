/*
 * Checks that notices reach the toast unchanged, and how the message script behaves with two
 * instances. Each parameterised case creates an engine, shows a text, lets the headless driver
 * run, and then looks the toast up in that engine.
 */
#include "text/toast_message.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/toast.h"

namespace zorvi::game {
namespace {

struct TextCase {
  const char* name;
  // A std::string rather than a pointer, because the FreeCoins case is joined at run time.
  std::string text;
};

class ToastTextTest : public ::testing::TestWithParam<TextCase> {};

// Each notice of the game reaches the toast as it stands and is shown.
TEST_P(ToastTextTest, IsShownAsItStands) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  // No engine is passed in, so one has to exist before this call.
  showShortToast(GetParam().text);
  driver.run_for(1);
  engine::Toast* t = engine::Toast::find(engine);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->label()->text, GetParam().text);
  EXPECT_FLOAT_EQ(t->alpha(), 1);
}

// FreeCoins puts "500" between its two halves, and the last case requires markup to stay literal
// text.
INSTANTIATE_TEST_SUITE_P(
    Toast, ToastTextTest,
    ::testing::Values(TextCase{"ClickAgain", toast_texts::kClickAgainToExit},
                      TextCase{"Profile", toast_texts::kCouldNotLoadProfile},
                      TextCase{"ShowingVideo", toast_texts::kShowingVideo},
                      TextCase{"ShowingVideoAgain", toast_texts::kShowingVideoAgain},
                      TextCase{"NoVideo", toast_texts::kNoVideo},
                      TextCase{"FreeCoins", std::string(toast_texts::kFreeCoinsBefore) + "500" +
                                                toast_texts::kFreeCoinsAfter},
                      TextCase{"FreeSpin", toast_texts::kFreeSpin},
                      TextCase{"RichTextTagsStayText", "<b>not bold</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToastMessageScriptTest, TheFirstStaysTheInstanceAndShowsTheToast) {
  engine::Engine engine;
  auto* first = engine.create("a")->add_component<ToastMessageScript>();
  auto* second = engine.create("b")->add_component<ToastMessageScript>();
  EXPECT_EQ(ToastMessageScript::instance, first);
  // The second component is neither made the instance nor has its object destroyed.
  EXPECT_FALSE(second->game_object()->is_destroyed());
  ToastMessageScript::instance->showToastOnUiThread("hello");
  EXPECT_EQ(first->pending(), "hello");
  EXPECT_EQ(engine::Toast::find(engine)->text(), "hello");
}

// Passes if the call returns; the engines of the other tests are locals and are gone by then.
TEST(ToastMessageScriptTest, WithoutAnEngineNothingBreaks) { showShortToast("nobody sees this"); }

}  // namespace
}  // namespace zorvi::game
