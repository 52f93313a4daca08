/*
 * Checks what a text component does to its label: it picks the font, the size and the text for the
 * stored language, first when it starts and again on each language change. Changes arrive through
 * the manager's OnChangeFonts or through a "setFonts" message. The size is worked out from the
 * authored size, which the component keeps as its base. LocalizedTextEdited differs in taking its
 * fonts from its own list and leaving the size alone.
 */
#include "text/localized_text.h"

#include <gtest/gtest.h>

#include "text/localization_fixture.h"

namespace zorvi::game {
namespace {

using testing_support::LocalizationTest;

struct StartCase {
  const char* name;
  const char* language;
  const char* font;
  float size;  // authored 40
  const char* text;
};

class LocalizedTextStartTest : public LocalizationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LocalizedTextStartTest, AppliesFontSizeAndTextBeforeTheFirstFrame) {
  set_language(GetParam().language);
  engine::Label* l = label("Authored", 40);
  localized(l, "play");
  driver.frame();
  EXPECT_EQ(l->font, GetParam().font);
  EXPECT_FLOAT_EQ(l->font_size, GetParam().size);
  EXPECT_EQ(l->text, GetParam().text);
}

// Hindi and Gujarati add 12 to the authored size, so 40 becomes 52. With no language, or one the
// table has no column for, the label gets the Latin font at its authored size, but the lookup
// still fails and its message becomes the text.
INSTANTIATE_TEST_SUITE_P(
    Localization, LocalizedTextStartTest,
    ::testing::Values(StartCase{"English", "English", "Noto Sans", 40, "Play"},
                      StartCase{"Hindi", "Hindi", "Noto Sans Devanagari", 52, "खेलें"},
                      StartCase{"Gujarati", "Gujarati", "Noto Sans Gujarati", 52, "રમો"},
                      StartCase{"NoneChosen", "", "Noto Sans", 40, "No string Found"},
                      StartCase{"Unknown", "Marathi", "Noto Sans", 40, "No string Found"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
  const char* name;
  std::vector<const char*> languages;  // the first before start, then changes
  float size;                          // authored 30
};

class LocalizedTextSwitchTest : public LocalizationTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LocalizedTextSwitchTest, AddsTheExtraToTheAuthoredSizeOnly) {
  const auto& langs = GetParam().languages;
  set_language(langs[0]);
  engine::Label* l = label("x", 30);
  auto* t = localized(l, "zorvi");
  driver.frame();
  // The loop starts at 1 because the first language was stored before the component started; the
  // list therefore needs at least one entry.
  for (std::size_t i = 1; i < langs.size(); ++i) change_language(langs[i]);
  EXPECT_FLOAT_EQ(l->font_size, GetParam().size);
  EXPECT_FLOAT_EQ(t->base_font_size(), 30);
}

// Hindi, Gujarati, Hindi ends at 30 + 12 = 42; adding to the current size each time would give 66.
// Going back to English restores 30. Changing to no language leaves the size as it was, so it
// stays at 42 after Hindi.
INSTANTIATE_TEST_SUITE_P(
    Localization, LocalizedTextSwitchTest,
    ::testing::Values(SwitchCase{"EnglishHindiEnglish", {"English", "Hindi", "English"}, 30},
                      SwitchCase{"HindiGujaratiHindi", {"Hindi", "Gujarati", "Hindi"}, 42},
                      SwitchCase{"HindiToNoneKeepsSize", {"Hindi", ""}, 42},
                      SwitchCase{"NoneThenHindiThenEnglish", {"", "Hindi", "English"}, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, EmptyKeyKeepsTheAuthoredTextButSwitchesTheFont) {
  set_language("Gujarati");
  engine::Label* l = label("Authored", 40);
  localized(l, "");
  driver.frame();
  EXPECT_EQ(l->text, "Authored");
  EXPECT_EQ(l->font, "Noto Sans Gujarati");
  EXPECT_FLOAT_EQ(l->font_size, 52);
}

// The base must be the authored 40 even though the change to Hindi comes before the start. Were
// the enlarged 52 taken as the base, the return to English would leave the label at 52.
TEST_F(LocalizationTest, ALanguageChangeBeforeTheFirstFrameKeepsTheAuthoredSizeAsBase) {
  set_language("English");
  engine::Label* l = label("x", 40);
  localized(l, "play");
  change_language("Hindi");  // reaches the label before its start
  driver.frame();
  change_language("English");
  EXPECT_FLOAT_EQ(l->font_size, 40);
}

TEST_F(LocalizationTest, DisabledLabelKeepsItsOldLookUntilTheNextChange) {
  set_language("English");
  engine::Label* l = label();
  auto* t = localized(l, "play");
  driver.frame();
  // A disabled component misses the change to Hindi, so the label stays English.
  t->set_enabled(false);
  change_language("Hindi");
  EXPECT_EQ(l->text, "Play");
  t->set_enabled(true);  // enabling does not re-apply
  driver.frame();
  EXPECT_EQ(l->text, "Play");
  EXPECT_EQ(l->font, "Noto Sans");
  // Enabling has made it listen again, so this change gets through and the label goes from English
  // straight to Gujarati.
  change_language("Gujarati");
  EXPECT_EQ(l->text, "રમો");
}

TEST_F(LocalizationTest, SetFontsMessageReachesLabelsUnderThePersistentObject) {
  set_language("English");
  engine::GameObject* persistent = engine.create("SceneController");
  auto* l = engine::create_object("loading", persistent)->add_component<engine::Label>();
  l->font_size = 48;
  localized(l, "zorvi")->set_enabled(false);  // the message reaches disabled ones too
  driver.frame();
  set_language("Hindi");
  // Only the language was stored, without OnFontsChanged, so the message alone brings the label up
  // to date. It goes to the object's children as well, the result of 1 counts its receiver, and
  // the size becomes 48 + 12 = 60.
  EXPECT_EQ(persistent->send_message("setFonts"), 1u);
  EXPECT_EQ(l->text, "ज़ोरवी");
  EXPECT_FLOAT_EQ(l->font_size, 60);
}

TEST_F(LocalizationTest, EditedLabelTakesItsOwnFontsAndKeepsItsSize) {
  engine::Label* l = label("x", 36);
  auto* t = localized<LocalizedTextEdited>(l, "zorvi");
  // The fonts are ordered Latin, Devanagari, Gujarati. Hindi takes the second, Gujarati the third,
  // and no language falls back to the first. They are set before the first frame, in which the
  // component applies them.
  t->customeFonts = {"Latin Display", "Deva Display", "Gujr Display"};
  set_language("Hindi");
  driver.frame();
  EXPECT_EQ(l->font, "Deva Display");
  EXPECT_EQ(l->text, "ज़ोरवी");
  change_language("Gujarati");
  EXPECT_EQ(l->font, "Gujr Display");
  change_language("");
  EXPECT_EQ(l->font, "Latin Display");
  EXPECT_EQ(l->text, "No string Found");
  EXPECT_FLOAT_EQ(l->font_size, 36);
}

// The authored texts are English: without a table they are drawn as English
// labels, whatever language is stored.
TEST_F(LocalizationTest, WithoutAUsableTableKeyedLabelsKeepTheirAuthoredText) {
  // This undoes what the fixture set up, leaving a manager with neither rows nor a loaded table.
  // Hindi is stored on purpose: if it still counted, the labels would get the Devanagari font and
  // the plain one a size of 52.
  manager->dataDictionary.clear();
  manager->table_loaded = false;  // as after a damaged file
  set_language("Hindi");
  engine::Label* l = label("Play", 40);
  localized(l, "play");
  engine::Label* edited = label("Play", 40);
  localized<LocalizedTextEdited>(edited, "play")->customeFonts = {"Noto Sans", "Noto Sans Devanagari", "Noto Sans Gujarati"};
  driver.frame();
  EXPECT_EQ(l->text, "Play");
  EXPECT_EQ(l->font, "Noto Sans");
  EXPECT_FLOAT_EQ(l->font_size, 40);
  EXPECT_EQ(edited->text, "Play");
  EXPECT_EQ(edited->font, "Noto Sans");
}

TEST_F(LocalizationTest, ALabelDestroyedStopsListening) {
  engine::Label* l = label();
  localized(l, "play");
  driver.frame();
  // The count is taken after the label has started, and only the difference is compared, so other
  // listeners on the static list do not matter.
  const auto before = LocalizationManager::OnChangeFonts.subscriber_count();
  engine::destroy(l->game_object());
  driver.frame();
  EXPECT_EQ(LocalizationManager::OnChangeFonts.subscriber_count(), before - 1);
  change_language("Hindi");  // must not touch the destroyed label
}

}  // namespace
}  // namespace zorvi::game
