#pragma once
// What the table's screen tests share: an engine with a stored-settings
// store, run by the headless driver and drawn into an offscreen target, and
// the languages a screen is checked in.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "platform/settings_store.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"

namespace zorvi::sdl {

struct OffscreenScreen {
  // The frame as it stands, drawn into `target`.
  void draw() {
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
  }

  TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  // The renderer's textures go before the target that owns the renderer.
  OffscreenTarget target;
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  DrawList list;
};

// A language to draw in, and the face its labels must be drawn in.
struct LanguageCase {
  const char* name;
  const char* language;
  const char* font;
};

inline constexpr LanguageCase kLanguageCases[] = {
    {"English", "English", "Noto Sans"},
    {"Hindi", "Hindi", "Noto Sans Devanagari"},
    {"Gujarati", "Gujarati", "Noto Sans Gujarati"},
};

// The name of a language's case in the test's name.
inline std::string language_case_name(const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; }

}  // namespace zorvi::sdl
