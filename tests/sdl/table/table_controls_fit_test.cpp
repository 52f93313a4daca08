// The table's controls at its edges (Menu, Pause, Bots' cards, Last trick)
// read on one line at their full size, in every language and at every window
// size: each caption's rectangle on the screen holds its text as the renderer
// lays it out, unwrapped and not shrunk to fit its width.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "sdl/label_font.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/text_renderer.h"

namespace zorvi::sdl {
namespace {

struct WindowCase {
  const char* name;
  int width, height;
};

constexpr WindowCase kWindows[] = {
    {"W1280x720", 1280, 720},   {"W1920x1080", 1920, 1080}, {"W1080x1350", 1080, 1350}, {"W960x540", 960, 540},
    {"W1366x768", 1366, 768},   {"W1080x1920", 1080, 1920}, {"W2560x1440", 2560, 1440}, {"W800x1280", 800, 1280},
};

class TableControlsFit : public ::testing::TestWithParam<std::tuple<LanguageCase, WindowCase>> {
 protected:
  ~TableControlsFit() override {
    UserPrefs::set_store(nullptr);
    game::Dealer::dealerPlyayerId = 0;
  }
};

TEST_P(TableControlsFit, EachCaptionLiesOnOneLineAtItsFullSize) {
  const auto& [language, window] = GetParam();
  engine::CanvasSizeScope canvas{engine::canvas_for_window(window.width, window.height)};
  TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  OffscreenTarget target(64, 64);
  TextRenderer text(target.renderer());
  const CanvasMapping mapping(window.width, window.height);

  UserPrefs::set_store(&store);
  UserPrefs::set_Language(language.language);
  start_table_scene(engine, driver, store, {.decks = 2, .dealer = 1});
  driver.frame();  // the captions have started in the language
  engine::GameObject* controls = engine.find("Game")->find_child("TableControls");
  ASSERT_NE(controls, nullptr);
  for (const char* name : {"MenuButton", "PauseGame", "HideBotsCard", "LastTrickButton"}) {
    engine::GameObject* button = controls->find_child(name);
    ASSERT_NE(button, nullptr) << name;
    const engine::Label* caption = engine::first_label(button);
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_EQ(caption->font, language.font) << name;
    // The caption's rectangle in pixels, and its text as the renderer makes it.
    const engine::Vec3 scale = caption->game_object()->transform().lossy_scale();
    const float boxWidth = caption->game_object()->transform().size().x * scale.x * mapping.scale();
    TextStyle style;
    style.script = label_script(caption->font, caption->text);
    style.size = static_cast<int>(std::lround(caption->font_size * mapping.scale()));
    const SurfacePtr line = text.render_surface(caption->text, style);
    style.wrap_width = static_cast<int>(boxWidth);
    const SurfacePtr laidOut = text.render_surface(caption->text, style);
    ASSERT_TRUE(line && laidOut) << name;
    EXPECT_EQ(laidOut->h, line->h) << name << " \"" << caption->text << "\" wraps";
    EXPECT_LE(line->w, boxWidth) << name << " \"" << caption->text << "\" is shrunk to fit";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TableControlsFit,
                         ::testing::Combine(::testing::ValuesIn(kLanguageCases), ::testing::ValuesIn(kWindows)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zorvi::sdl
