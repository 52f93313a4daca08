// The settings panel (sound, notifications, level, language buttons), the
// language choice of the first start and the rules page's language.
#include <gtest/gtest.h>

#include "profile/table_pace.h"

#include <string>

#include "menu/how_to_play.h"
#include "menu/language_panel.h"
#include "menu/menu_fixture.h"
#include "menu/settings.h"
#include "text/localization_manager.h"
#include "text/sound_manager.h"

namespace zorvi::game {
namespace {

using testing_support::MainMenuTest;

// Checks that the menu's settings and language controls agree with the stored preferences in both
// directions. A test first writes the stored values, then calls start_menu, which builds the menu
// from them, and then compares toggles, buttons and panels with what was stored. After that it
// works a control and reads the preference back. Choosing a language also reloads the menu scene,
// so those tests wait for the old menu to be destroyed and look the new one up through the engine.
class SettingsPanel : public MainMenuTest {
 protected:
  // Needs start_menu first, because find searches below root, which is null until then. It looks
  // the panel up on each call and keeps no pointer.
  Settings* settings() { return find("SettingsPanel")->get_component<Settings>(); }
};

// A stored value other than 0 or 1 is put right while the menu starts: 5 counts as on and is
// written back as 1. Later changes of the toggle reach both the preference and SoundManager
// without a frame in between.
TEST_F(SettingsPanel, AStoredSoundOfFiveIsRewrittenAsOn) {
  UserPrefs::set_Sound(5);
  start_menu();
  EXPECT_EQ(UserPrefs::Sound(), 1);
  EXPECT_TRUE(SoundManager::soundStatus);
  EXPECT_TRUE(settings()->audioToggle->is_on());
  settings()->audioToggle->set_is_on(false);  // the player's click
  EXPECT_EQ(UserPrefs::Sound(), 0);
  EXPECT_FALSE(SoundManager::soundStatus);
}

TEST_F(SettingsPanel, TheNotificationsToggleIsTheStoredSwitch) {
  UserPrefs::set_Notification(0);
  start_menu();
  EXPECT_FALSE(settings()->notificationToggle->is_on());
  settings()->notificationToggle->set_is_on(true);
  EXPECT_EQ(UserPrefs::Notification(), 1);
  settings()->notificationToggle->set_is_on(false);
  EXPECT_EQ(UserPrefs::Notification(), 0);
}

struct LevelCase {
  const char* name;
  const char* stored;  // nullptr: nothing stored
  bool expert;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// the bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }
class BotLevel : public SettingsPanel, public ::testing::WithParamInterface<LevelCase> {};

// Both the reader function and the two toggles have to agree, so that the panel can't show a level
// the game does not use.
TEST_P(BotLevel, ReadsExpertOnlyFromExactlyExpert) {
  if (GetParam().stored) store.set_string(kBotLevelKey, GetParam().stored);
  start_menu();
  EXPECT_EQ(stored_bot_level(), GetParam().expert ? "Expert" : "Normal");
  EXPECT_EQ(settings()->expertLevel->is_on(), GetParam().expert);
  EXPECT_EQ(settings()->normalLevel->is_on(), !GetParam().expert);
}

// The comparison is exact and case-sensitive: "expert" and "Hard!" both give Normal, as does a
// missing key.
INSTANTIATE_TEST_SUITE_P(Stored, BotLevel,
                         ::testing::Values(LevelCase{"Nothing", nullptr, false}, LevelCase{"Normal", "Normal", false},
                                           LevelCase{"Expert", "Expert", true},
                                           LevelCase{"LowerCase", "expert", false}, LevelCase{"Junk", "Hard!", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPanel, ChoosingALevelStoresIt) {
  start_menu();
  settings()->expertLevel->set_is_on(true);
  EXPECT_EQ(store.get_string(kBotLevelKey), "Expert");
  // The two levels exclude each other: turning one on turns the other off, so a single set_is_on
  // call is enough to switch.
  EXPECT_FALSE(settings()->normalLevel->is_on());
  settings()->normalLevel->set_is_on(true);
  EXPECT_EQ(store.get_string(kBotLevelKey), "Normal");
}

struct ButtonsCase {
  const char* name;
  const char* language;
  bool english, hindi, gujarati;  // interactable
};
void PrintTo(const ButtonsCase& c, std::ostream* out) { *out << c.name; }
class LanguageButtons : public SettingsPanel, public ::testing::WithParamInterface<ButtonsCase> {};

// The button of the language in use can't be pressed, while the other two can. The indexes of
// languageBtn are 0 English, 1 Hindi and 2 Gujarati.
TEST_P(LanguageButtons, TheCurrentLanguagesButtonIsOff) {
  start_menu(10000, GetParam().language);
  Settings* s = settings();
  EXPECT_EQ(s->languageBtn[0]->interactable, GetParam().english);
  EXPECT_EQ(s->languageBtn[1]->interactable, GetParam().hindi);
  EXPECT_EQ(s->languageBtn[2]->interactable, GetParam().gujarati);
}

// A language the menu does not know, such as French, matches no button, so all three stay usable
// and the player can still choose one.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageButtons,
                         ::testing::Values(ButtonsCase{"English", "English", false, true, true},
                                           ButtonsCase{"Hindi", "Hindi", true, false, true},
                                           ButtonsCase{"Gujarati", "Gujarati", true, true, false},
                                           ButtonsCase{"None", "", true, true, true},
                                           ButtonsCase{"Unknown", "French", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FontsCase {
  const char* name;
  int button;
  const char* language;
};
void PrintTo(const FontsCase& c, std::ostream* out) { *out << c.name; }
class SetFonts : public SettingsPanel, public ::testing::WithParamInterface<FontsCase> {};

// Stored, announced to every keyed label, and the menu built again.
TEST_P(SetFonts, StoresAnnouncesAndReloadsTheMenu) {
  // Button 1 starts from Hindi, so that storing English is a real change; the other cases start
  // from English.
  start_menu(10000, GetParam().button == 1 ? "Hindi" : "English");
  int announced = 0;
  // OnChangeFonts is static and the handler refers to a local counter, so it must be unsubscribed
  // before the test ends.
  auto token = LocalizationManager::OnChangeFonts.subscribe([&] { ++announced; });
  engine::GameObject* old_root = root;
  // Turns false once the old menu is destroyed. The plain pointers root and menu do not, and must
  // not be used after the reload.
  engine::ObjectRef<engine::GameObject> old_ref = old_root;
  settings()->setFonts(GetParam().button);
  LocalizationManager::OnChangeFonts.unsubscribe(token);
  EXPECT_EQ(UserPrefs::Language(), GetParam().language);
  EXPECT_EQ(announced, 1);
  // Both halves are needed: the old and the new menu share the name MainMenu, so finding that name
  // alone would not prove a reload.
  ASSERT_TRUE(driver.run_until([&] { return !old_ref && engine.find("MainMenu"); }, 5)) << "MainMenu reloaded";
  // Gives the behaviours of the new menu a frame to start before its title is read.
  driver.frame();
  engine::GameObject* title = engine.find("MainMenu")->find_child("Header/title");
  const std::string lang = GetParam().language;
  EXPECT_EQ(title->get_component<engine::Label>()->text,
            lang == "Hindi" ? "ज़ोरवी" : lang == "Gujarati" ? "ઝોરવી" : "Zorvi");
}

// The buttons count from 1, unlike languageBtn. A number with no language, such as 7, ends in
// English and still announces once and reloads.
INSTANTIATE_TEST_SUITE_P(Buttons, SetFonts,
                         ::testing::Values(FontsCase{"One", 1, "English"}, FontsCase{"Two", 2, "Hindi"},
                                           FontsCase{"Three", 3, "Gujarati"}, FontsCase{"Seven", 7, "English"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A click changes the animator's bool at once, but the panel needs time to travel, so its position
// is compared after half a second. Opening moves it towards smaller x, and closing must bring it
// back to exactly the x it started from.
TEST_F(SettingsPanel, TogglePanelSlidesItInAndOut) {
  start_menu();
  engine::GameObject* panel = find("SettingsPanel");
  const float closed = panel->transform().local_position().x;
  click("TopButtons/settings");
  EXPECT_TRUE(settings()->animator->get_bool("slideIn"));
  driver.run_for(0.5);
  EXPECT_LT(panel->transform().local_position().x, closed);
  click("SettingsPanel/panel/close");
  EXPECT_FALSE(settings()->animator->get_bool("slideIn"));
  driver.run_for(0.5);
  EXPECT_EQ(panel->transform().local_position().x, closed);
}

// ---- the language of the first start ----------------------------------

struct FirstStartCase {
  const char* name;
  const char* stored;
  bool panel;
  // Index into HowToPlay::texts: 0 English, 1 Hindi, 2 Gujarati.
  int rules_page;
};
void PrintTo(const FirstStartCase& c, std::ostream* out) { *out << c.name; }
class StoredLanguage : public MainMenuTest, public ::testing::WithParamInterface<FirstStartCase> {};

// The language panel shows while no known language is stored; the rules
// page follows the stored language, English for anything else.
TEST_P(StoredLanguage, DecidesTheLanguagePanelAndTheRulesPage) {
  start_menu(10000, GetParam().stored);
  EXPECT_EQ(find("LanguagePanel")->active_self(), GetParam().panel);
  click("TopButtons/rules");
  driver.frame();
  auto* rules = find("RulesPanel")->get_component<HowToPlay>();
  // Exactly one of the three pages may be shown; a second one left active would fail here too.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rules->texts[i]->active_self(), i == GetParam().rules_page) << i;
}

// Names are matched with their case: "hindi" is treated like "Klingon", so the language panel
// shows and the rules fall back to page 0.
INSTANTIATE_TEST_SUITE_P(Stored, StoredLanguage,
                         ::testing::Values(FirstStartCase{"Nothing", "", true, 0},
                                           FirstStartCase{"English", "English", false, 0},
                                           FirstStartCase{"Hindi", "Hindi", false, 1},
                                           FirstStartCase{"Gujarati", "Gujarati", false, 2},
                                           FirstStartCase{"LowerCase", "hindi", true, 0},
                                           FirstStartCase{"Unknown", "Klingon", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The language panel takes the same path as the settings buttons: store, then reload. The new menu
// finds a known language and keeps the panel hidden.
TEST_F(MainMenuTest, ALanguageButtonOfTheFirstStartStoresItAndReloadsTheMenu) {
  start_menu(10000, "");
  engine::ObjectRef<engine::GameObject> old_ref = root;
  click("LanguagePanel/panel/language2");
  EXPECT_EQ(UserPrefs::Language(), "Hindi");
  ASSERT_TRUE(driver.run_until([&] { return !old_ref && engine.find("MainMenu"); }, 5));
  driver.frame();
  EXPECT_FALSE(engine.find("MainMenu")->find_child("LanguagePanel")->active_self());
}

// paceToggles runs 0 Normal, 1 Fast, 2 Instant. An unknown stored word selects toggle 0, and a
// click stores the pace by its word, so toggle 1 writes "Fast". Turning one toggle on releases the
// one before it.
TEST_F(SettingsPanel, ThePaceRowIsTheStoredPaceOfTheTable) {
  UserPrefs::store().set_string(TablePaceSetting::kKey, "Turbo");  // not ours: Normal
  start_menu();
  EXPECT_TRUE(settings()->paceToggles[0]->is_on());
  settings()->paceToggles[1]->set_is_on(true);  // the player's click
  EXPECT_EQ(TablePaceSetting::stored(), TablePace::Fast);
  EXPECT_EQ(UserPrefs::store().get_string(TablePaceSetting::kKey), "Fast");
  EXPECT_FALSE(settings()->paceToggles[0]->is_on());
  settings()->paceToggles[2]->set_is_on(true);
  EXPECT_EQ(TablePaceSetting::stored(), TablePace::Instant);
}

}  // namespace
}  // namespace zorvi::game
