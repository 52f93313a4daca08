// The main menu's texts: every keyed label in the language's face before
// it is first drawn, a key missing from the text table, a damaged table
// (the menu in English, said once on start), and the menu's English built
// in beside the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "menu/menu_fixture.h"
#include "platform/settings_test_support.h"
#include "scenes/menu_controls.h"
#include "scenes/menu_english.h"
#include "text/localized_text.h"
#include "text/text_table.h"

namespace zorvi::game {
namespace {

using testing_support::MainMenuTest;

// The table read from a file of the test's own.
class MenuTexts : public MainMenuTest {
 protected:
  void use_table(const std::string& json) {
    const auto path = dir / "strings.json";
    std::ofstream(path) << json;
    set_text_table_path(path);
    reload_text_table();
  }
  void TearDown() override {
    set_text_table_path({});
    reload_text_table();
    MainMenuTest::TearDown();
  }
  std::string caption(const char* path) {
    return engine::first_label(find(path))->text;
  }
  platform::testing::TempDir dir;
};

struct FaceCase {
  const char* name;
  const char* language;
  const char* font;
  float extra;
};
void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.name; }
class FirstDraw : public MainMenuTest, public ::testing::WithParamInterface<FaceCase> {};

// At the first frame drawn, every keyed label of the menu already has the
// language's face and size and its text from the table.
TEST_P(FirstDraw, EveryKeyedLabelHasItsFaceBeforeItIsDrawn) {
  int checked = 0;
  bool drawn = false;
  engine.set_render_callback([&](engine::Engine& e) {
    if (drawn || !e.find("MainMenu")) return;
    drawn = true;
    for (auto* t : e.find("MainMenu")->get_components_in_children<LocalizedText>()) {
      engine::Label* l = t->game_object()->get_component<engine::Label>();
      SCOPED_TRACE(t->key);
      EXPECT_EQ(l->font, GetParam().font);
      EXPECT_FLOAT_EQ(l->font_size, t->base_font_size() + GetParam().extra);
      EXPECT_NE(l->text, "No string Found");
      ++checked;
    }
  });
  start_menu(10000, GetParam().language);
  EXPECT_TRUE(drawn);
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDraw,
                         ::testing::Values(FaceCase{"English", "English", "Noto Sans", 0},
                                           FaceCase{"Hindi", "Hindi", "Noto Sans Devanagari", 12},
                                           FaceCase{"Gujarati", "Gujarati", "Noto Sans Gujarati", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTexts, AKeyMissingFromTheTableReadsNoStringFound) {
  std::ifstream in(text_table_path());
  nlohmann::json table = nlohmann::json::parse(in);
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& e : table)
    if (e["Key"] != "custom_table") kept.push_back(e);
  use_table(kept.dump());
  start_menu(10000, "Hindi");
  EXPECT_EQ(caption("CustomTableButton"), "No string Found");
  EXPECT_EQ(caption("BottomButtons/shop"), "दुकान");
}

TEST_F(MenuTexts, ADamagedTableLeavesTheMenuInEnglish) {
  use_table("[{\"Key\": \"play\", \"ValueE\": ");
  start_menu(10000, "Gujarati");
  EXPECT_EQ(caption("CustomTableButton"), "Custom Table");
  EXPECT_EQ(caption("BottomButtons/shop"), "Shop");
  for (auto* t : root->get_components_in_children<LocalizedText>()) {
    engine::Label* l = t->game_object()->get_component<engine::Label>();
    EXPECT_EQ(l->font, "Noto Sans") << t->key;
    EXPECT_NE(l->text, "No string Found") << t->key;
    EXPECT_NE(l->text, t->key) << "an English text, not the key";
  }
  // The texts kept in one language (rules pages, language buttons) too.
  const auto fixed = root->get_components_in_children<menu::InLanguage>(true);
  EXPECT_GT(fixed.size(), 40u);
  for (auto* t : fixed) {
    engine::Label* l = t->game_object()->get_component<engine::Label>();
    EXPECT_EQ(l->text, menu::english_text(t->key)) << t->key;
    EXPECT_NE(l->text, t->key) << t->key;
  }
}

// The built-in English is the table's, key for key.
TEST(MenuEnglish, IsTheTablesEnglish) {
  set_text_table_path({});
  const TextTable& table = reload_text_table();
  ASSERT_TRUE(table.loaded) << table.error;
  for (const auto& [key, english] : menu::english_texts()) {
    const LocalizationData* entry = nullptr;
    for (const auto& e : table.entries)
      if (e.Key == key && !entry) entry = &e;
    ASSERT_TRUE(entry) << key << " is not in the table";
    EXPECT_EQ(entry->ValueE, english) << key << ": run tools/menu_english/generate.py";
  }
}

#ifdef ZORVI_PATH
// The game says once, on start, that it could not use its table.
TEST(MenuStart, ADamagedTableIsSaidOnStart) {
  platform::testing::TempDir dir;
  std::ofstream(dir / "strings.json") << "not json";
  const std::string cmd = "ZORVI_TEXT_TABLE=" + (dir / "strings.json").string() + " SDL_VIDEODRIVER=offscreen " +
                          ZORVI_PATH + " --screenshot " + (dir / "shot.png").string() +
                          " --seconds 0.5 --language hindi 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("zorvi: the text table could not be used (" + (dir / "strings.json").string() + ": not JSON)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("shown in English"), std::string::npos) << out;
}
#endif

}  // namespace
}  // namespace zorvi::game
