// Labels that follow the language, as they are drawn: every text of the
// game's table laid out in pages of keyed labels, started in each language
// and read back from the offscreen renderer. With ZORVI_TEXT_SHEETS set to a
// folder, each page is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/headless_driver.h"
#include "engine/ui.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/window.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"
#include "text/text_table.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;

class LocalizedLabelsScreen : public ::testing::TestWithParam<LanguageCase>, protected OffscreenScreen {
 protected:
  static constexpr int kColumns = 4, kRows = 10;
  static constexpr float kCellW = 1920.0f / kColumns, kCellH = 1080.0f / kRows;

  void SetUp() override {
    UserPrefs::set_store(&store);
    UserPrefs::set_Language(GetParam().language);
    game::set_text_table_path({});
    table = game::reload_text_table();
    ASSERT_TRUE(table.loaded) << table.error;
    engine.create("localization")->add_component<game::LocalizationManager>();
  }
  void TearDown() override { UserPrefs::set_store(nullptr); }

  // One page of keyed labels, authored in English at 26 points.
  std::vector<engine::Label*> page(std::size_t first) {
    if (root) engine::destroy(root);
    root = engine.create("page");
    std::vector<engine::Label*> labels;
    for (std::size_t i = first; i < std::min(first + kColumns * kRows, table.entries.size()); ++i) {
      const std::size_t n = i - first;
      GameObject* o = engine.create(table.entries[i].Key, root);
      o->transform().set_local_position({-960 + kCellW * (n % kColumns + 0.5f), 540 - kCellH * (n / kColumns + 0.5f), 0});
      o->transform().set_size({kCellW - 16, kCellH - 8});
      auto* l = o->add_component<engine::Label>();
      l->text = table.entries[i].ValueE;
      l->font_size = 26;
      o->add_component<game::LocalizedText>()->key = table.entries[i].Key;
      labels.push_back(l);
    }
    driver.frame();  // the labels start
    return labels;
  }
  // Pixels lit (not background) inside the pixel rectangle.
  int lit(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, target.surface()->h); ++y)
      for (int x = std::max(0, x0); x < std::min(x1, target.surface()->w); ++x) {
        SDL_Color c = target.pixel(x, y);
        n += c.r > 128 && c.g > 128 && c.b > 128;
      }
    return n;
  }

  game::TextTable table;
  GameObject* root = nullptr;
};

// Every label shows its text in the language, in the language's face, and
// draws white letters inside its own cell and nowhere else.
TEST_P(LocalizedLabelsScreen, EveryTextIsDrawnInItsCell) {
  const char* sheets = std::getenv("ZORVI_TEXT_SHEETS");
  const float indic = std::string(GetParam().language) == "English" ? 0 : 12;
  for (std::size_t first = 0, p = 1; first < table.entries.size(); first += kColumns * kRows, ++p) {
    std::vector<engine::Label*> labels = page(first);
    draw();
    if (sheets) target.save_png(std::string(sheets) + "/" + GetParam().name + "-" + std::to_string(p) + ".png");
    int total = 0;
    for (std::size_t n = 0; n < labels.size(); ++n) {
      const auto& e = table.entries[first + n];
      SCOPED_TRACE(e.Key);
      const std::string& want = GetParam().language == std::string("Hindi")      ? e.ValueH
                                : GetParam().language == std::string("Gujarati") ? e.ValueG
                                                                                 : e.ValueE;
      EXPECT_EQ(labels[n]->text, want);
      EXPECT_EQ(labels[n]->font, GetParam().font);
      EXPECT_FLOAT_EQ(labels[n]->font_size, 26 + indic);
      const float s = target.mapping().scale();
      auto at = target.mapping().to_pixels({-960 + kCellW * (n % kColumns), 540 - kCellH * (n / kColumns)});
      const int in_cell = lit(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.x + kCellW * s),
                              static_cast<int>(at.y + kCellH * s));
      EXPECT_GT(in_cell, 30);
      total += in_cell;
    }
    // Nothing spills out of the cells: all that is lit is some cell's.
    EXPECT_EQ(lit(0, 0, target.surface()->w, target.surface()->h), total);
  }
}

INSTANTIATE_TEST_SUITE_P(Text, LocalizedLabelsScreen,
                         ::testing::ValuesIn(kLanguageCases), language_case_name);

}  // namespace
}  // namespace zorvi::sdl
