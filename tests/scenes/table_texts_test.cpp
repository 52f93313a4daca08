// The table in Hindi and Gujarati: once a game has been played to its end
// (score board and winner panel filled, the quit question asked), no label a
// player reads there is left in Latin letters but the named exceptions, and a
// language changed while the table is open is followed by its controls.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/ui.h"
#include "menu/game_settings.h"
#include "scenes/first_card_clicker.h"
#include "scenes/hint_control.h"
#include "scenes/last_trick_view.h"
#include "scenes/table_fixture.h"
#include "scenes/table_glance.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game::testing {
namespace {

bool hasLatinLetter(std::string_view s) {
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// Labels whose object says what they hold: the players' names.
const std::set<std::string, std::less<>> kNamedLabels = {"Name"};

// Texts the game shows as they stand, in every language: the table's info
// line, the score board's and the winner panel's results, the quit question.
bool keptAsGiven(std::string_view text) {
  static const std::set<std::string, std::less<>> exact = {
      "Katte Mode", "Hide Mode", "Joker", "Winner", "Loser", "You Won", "You Lost", "Zorvikot !!!!",
      "Are You Sure You Want To Quit!", "It's Time For Hakam",
  };
  if (exact.contains(text)) return true;
  for (std::string_view start : {"Total Hands : ", "You have taken ", "Oppenent Team have taken "})
    if (text.starts_with(start)) return true;
  return text.ends_with("\nZORVI");  // the count of tens taken in a trick
}

std::string pathOf(const engine::GameObject* o) {
  std::string path = o->name();
  for (const engine::GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Every label under the table with Latin letters that is no exception. A
// keyed label not shown yet takes its key's text when it first shows.
std::vector<std::string> englishLeft(engine::GameObject* game) {
  std::vector<std::string> left;
  for (engine::Label* l : game->get_components_in_children<engine::Label>(true)) {
    const auto* keyed = l->game_object()->get_component<LocalizedText>();
    const std::string text =
        keyed && !keyed->key.empty() ? LocalizationManager::instance->GetStringFromKey(keyed->key) : l->plain_text();
    if (!hasLatinLetter(text) || kNamedLabels.contains(l->game_object()->name()) || keptAsGiven(text)) continue;
    left.push_back(pathOf(l->game_object()) + ": \"" + text + "\"");
  }
  return left;
}

struct LanguageCase {
  const char* name;
  const char* language;
  const char* menu;  // the right edge's menu button
};
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class TableTexts : public TableFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  engine::Label* caption(const char* path) {
    engine::GameObject* o = engine.find("Game");
    for (std::string_view rest = path; o && !rest.empty();) {
      const auto slash = rest.find('/');
      o = o->find_child(std::string(rest.substr(0, slash)));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return o ? engine::first_label(o) : nullptr;
  }
};

TEST_P(TableTexts, NoEnglishIsLeftOnTheTableAfterAWholeGame) {
  UserPrefs::set_Language(GetParam().language);
  engine::Log::set_enabled(false);
  configure({2, true, GameMode::Hide, 100, 2});
  build(true);
  ASSERT_TRUE(runGame());
  driver.run_for(3);  // the winner panel, then the score board
  ASSERT_NE(ScoreBoard::instance, nullptr);
  EXPECT_TRUE(ScoreBoard::instance->team1WinnerText->text == "Winner" || ScoreBoard::instance->team1WinnerText->text == "Loser");
  GameSettings* menu = engine.find("Game")->get_components_in_children<GameSettings>(true).front();
  menu->OnExitClick();  // the quit question's text
  driver.frame();
  for (const std::string& l : englishLeft(engine.find("Game"))) ADD_FAILURE() << l;
  ASSERT_NE(caption("TableControls/MenuButton"), nullptr);
  EXPECT_EQ(caption("TableControls/MenuButton")->text, GetParam().menu);
}

// Built in English, then the language changes while the table is open: the
// controls follow, and back in English they read as authored.
TEST_P(TableTexts, TheControlsFollowALanguageChange) {
  UserPrefs::set_Language("English");
  configure({2, true, GameMode::Katte, 100, 2});
  build(true);
  driver.frame();
  engine::Label* menuCaption = caption("TableControls/MenuButton");
  ASSERT_NE(menuCaption, nullptr);
  EXPECT_EQ(menuCaption->text, "Menu");
  const float englishSize = menuCaption->font_size;

  UserPrefs::set_Language(GetParam().language);
  LocalizationManager::instance->OnFontsChanged();
  driver.frame();
  EXPECT_EQ(menuCaption->text, GetParam().menu);
  EXPECT_FLOAT_EQ(menuCaption->font_size, englishSize + LocalizedText::kIndicExtraSize);
  for (auto* t : engine.find("Game")->get_components_in_children<LocalizedText>()) {
    const std::string text = t->game_object()->get_component<engine::Label>()->text;
    EXPECT_FALSE(hasLatinLetter(text)) << t->key << ": " << text;
  }

  UserPrefs::set_Language("English");
  LocalizationManager::instance->OnFontsChanged();
  driver.frame();
  EXPECT_EQ(menuCaption->text, "Menu");
  EXPECT_FLOAT_EQ(menuCaption->font_size, englishSize);
  EXPECT_EQ(caption("TableControls/HideBotsCard")->text, "Bots' cards");
}

// The panels the table shows in the middle of a frame (the quit question on
// the back key, the score board from the game's own sequence, the coins
// warning from a control the keyboard presses) are in the player's language
// in the first picture that shows them: the window draws after each frame.
TEST_P(TableTexts, APanelShownDuringAFrameIsInTheLanguageInItsFirstPicture) {
  UserPrefs::set_Language(GetParam().language);
  engine::Log::set_enabled(false);
  configure({2, true, GameMode::Katte, 100, 2});
  build(true);
  GameSettings* menu = engine.find("Game")->get_components_in_children<GameSettings>(true).front();
  auto firstPicture = [&](engine::GameObject* panel, const char* what) {
    ASSERT_NE(panel, nullptr) << what;
    ASSERT_FALSE(panel->active_in_hierarchy()) << what;
    ASSERT_TRUE(driver.run_until([panel] { return panel->active_in_hierarchy(); }, 400)) << what;
    int keyed = 0;
    for (auto* t : panel->get_components_in_children<LocalizedText>()) {
      const engine::Label* l = t->game_object()->get_component<engine::Label>();
      EXPECT_EQ(l->text, LocalizationManager::instance->GetStringFromKey(t->key)) << what << ": " << pathOf(l->game_object());
      EXPECT_EQ(l->font, font_in_language()) << what << ": " << pathOf(l->game_object());
      ++keyed;
    }
    EXPECT_GT(keyed, 0) << what;
  };

  driver.frames(30);
  driver.press_back();
  firstPicture(menu->exit.get(), "the quit question");
  menu->exit->set_active(false);
  menu->DoConfirmQuitNo();

  ASSERT_TRUE(runGame());
  engine::GameObject* board = ScoreBoard::instance->scoreBoardPopup;
  firstPicture(board, "the score board");

  Wallet::change(50 - Wallet::balance());  // less than the boot of the next round
  engine.find("Game")->start_sequence(engine::make_sequence([menu]() -> engine::Sequence {
    co_await engine::next_frame();
    menu->NextRound();
  }));
  firstPicture(menu->warningPopup.get(), "the coins warning");
}

// The table's own notes (the last-trick control and view, the hint and its
// line, the line asking to hide, the trump's name and its caption) follow a
// language changed while they show.
TEST_P(TableTexts, TheTablesNotesFollowALanguageChangeWhileTheyShow) {
  UserPrefs::set_Language("English");
  engine::Log::set_enabled(false);
  configure({2, true, GameMode::Hide, 100, 3});  // the human leads, and hides a card first
  build(false);
  const char* language = GetParam().language;
  auto change = [&](const char* to) {
    UserPrefs::set_Language(to);
    LocalizationManager::instance->OnFontsChanged();
    driver.frame();
  };
  auto expectKeyed = [](const engine::Label* l, const char* key) {
    ASSERT_NE(l, nullptr) << key;
    EXPECT_EQ(l->text, LocalizationManager::instance->GetStringFromKey(key)) << key;
    EXPECT_EQ(l->font, font_in_language()) << key;
  };
  engine::GameObject* game = engine.find("Game");
  auto* glance = game->find_child("TableGlance")->get_component<TableGlance>();
  Player* human = Player::instance;

  ASSERT_TRUE(driver.run_until([&] { return glance->asksToHide() && human->hideCard; }, 60));
  change(language);
  expectKeyed(glance->hideLine->get_component<engine::Label>(), "glance_hide_prompt");
  expectKeyed(caption("TableControls/LastTrickButton"), "last_trick");

  auto* lastTrick = game->find_child("LastTrick")->get_component<LastTrickView>();
  lastTrick->Show();
  driver.frame();
  change("English");
  expectKeyed(engine::first_label(lastTrick->panel->find_child("title")), "last_trick");
  expectKeyed(engine::first_label(lastTrick->content->find_child("none")), "last_trick_none");
  lastTrick->Hide();

  human->OnCardClick(human->handCards.front());  // hidden: now the lead is awaited
  HintControl* hint = HintControl::instance;
  ASSERT_TRUE(driver.run_until([&] { return hint->button->active_self(); }, 10));
  change(language);
  expectKeyed(hint->caption, "hint");
  hint->OnHint();
  ASSERT_TRUE(hint->reasonBox->active_self());
  EXPECT_FALSE(hasLatinLetter(hint->reason->text)) << hint->reason->text;
  change("English");
  EXPECT_TRUE(hasLatinLetter(hint->reason->text)) << hint->reason->text;
  EXPECT_EQ(hint->reason->font, kFontEnglish);

  engine.create("Clicker")->add_component<FirstCardClicker>();
  ASSERT_TRUE(driver.run_until([&] { return glance->trumpName->active_self(); }, 400));
  change(language);
  const engine::Label* name = glance->trumpName->get_component<engine::Label>();
  EXPECT_FALSE(hasLatinLetter(name->text)) << name->text;
  EXPECT_NE(name->text.find(text_in_language("glance_suit_" + std::to_string(BoardManager::instance->Hakam))),
            std::string::npos)
      << name->text;
  EXPECT_EQ(name->font, font_in_language());
  ASSERT_TRUE(glance->trumpCaption->active_self()) << "the first games explain the trump";
  expectKeyed(engine::first_label(glance->trumpCaption.get()), "glance_hakam_caption");
}

INSTANTIATE_TEST_SUITE_P(Languages, TableTexts,
                         ::testing::Values(LanguageCase{"Hindi", "Hindi", "मेन्यू"},
                                           LanguageCase{"Gujarati", "Gujarati", "મેનૂ"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
