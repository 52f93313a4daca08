// The main menu by keyboard alone: Tab to a control, Enter clicks it.
#include "engine/keyboard_focus.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/menu_fixture.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {
namespace {

class MenuKeyboardTest : public testing_support::MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    start_menu();
    if (HasFatalFailure()) return;
    engine::GameObject* f = engine.find("KeyboardFocus");
    ASSERT_TRUE(f);
    focus = f->get_component<engine::KeyboardFocus>();
    ASSERT_TRUE(focus);
  }
  void key(engine::KeyCode k) {
    engine.push_input(engine::InputEvent::game_key(k));
    driver.frame();
    driver.frame();
  }
  // Presses Tab until the control at `path` has the focus; false when a whole
  // round of the controls passed without it.
  bool tab_to(const char* path) {
    engine::GameObject* want = find(path);
    if (!want) return false;
    for (int i = 0; i < 100; ++i) {
      key(engine::KeyCode::Tab);
      if (focus->focused() && focus->focused()->game_object() == want) return true;
    }
    return false;
  }
  void settle() { driver.run_for(1.5); }

  engine::KeyboardFocus* focus = nullptr;
};

TEST_F(MenuKeyboardTest, TabToADeckEnterOpensItsPanelTabToKatteEnterStartsTheTable) {
  ASSERT_TRUE(tab_to("Tables/menuContent/deck3"));
  EXPECT_TRUE(focus->ring()->active_in_hierarchy());
  key(engine::KeyCode::Enter);
  settle();
  ASSERT_TRUE(find("Tables/menuContent/deck3Options")->active_self());
  ASSERT_TRUE(tab_to("Tables/menuContent/deck3Options/joker"));
  key(engine::KeyCode::Space);  // without jokers
  ASSERT_TRUE(tab_to("Tables/menuContent/deck3Options/katte"));
  key(engine::KeyCode::Enter);
  EXPECT_TRUE(driver.run_until([&] { return game_loaded(); }, 5));
  EXPECT_EQ(Dealer::deckCount, 3);
  EXPECT_FALSE(Dealer::hasJoker);
  EXPECT_EQ(BoardManager::gameMode, GameMode::Katte);
}

TEST_F(MenuKeyboardTest, APanelOpenedByKeyboardTakesTheFocusAndClosesByKeyboard) {
  ASSERT_TRUE(tab_to("TopButtons/rules"));
  key(engine::KeyCode::Enter);
  settle();
  engine::GameObject* rules = find("RulesPanel");
  ASSERT_TRUE(rules->active_self());
  // Behind its backdrop, the menu's buttons are out of reach.
  for (int i = 0; i < 30; ++i) {
    key(engine::KeyCode::Tab);
    ASSERT_TRUE(focus->focused());
    ASSERT_TRUE(focus->focused()->game_object()->is_descendant_of(rules)) << focus->focused()->game_object()->name();
  }
  ASSERT_TRUE(tab_to("RulesPanel/panel/close"));
  key(engine::KeyCode::Enter);
  settle();
  EXPECT_FALSE(rules->active_self());
  // The menu's controls again.
  EXPECT_TRUE(tab_to("TopButtons/rules"));
}

TEST_F(MenuKeyboardTest, TheSettingsSlideInAndOutByKeyboard) {
  ASSERT_TRUE(tab_to("TopButtons/settings"));
  key(engine::KeyCode::Enter);
  settle();
  // Closed, its controls lie off the canvas and out of reach; open, in reach.
  ASSERT_TRUE(tab_to("SettingsPanel/panel/audioToggle"));
  const bool sound = focus->focused()->game_object()->get_component<engine::Toggle>()->is_on();
  key(engine::KeyCode::Space);
  EXPECT_NE(focus->focused()->game_object()->get_component<engine::Toggle>()->is_on(), sound);
  ASSERT_TRUE(tab_to("SettingsPanel/panel/close"));
  key(engine::KeyCode::Enter);
  settle();
  for (auto* c : engine::KeyboardFocus::candidates(engine))
    EXPECT_FALSE(c->game_object()->is_descendant_of(find("SettingsPanel"))) << c->game_object()->name();
}

TEST_F(MenuKeyboardTest, ThePointerClearsTheFocusAndEnterIsNotTheBackKey) {
  ASSERT_TRUE(tab_to("TopButtons/rules"));
  engine.push_input(engine::InputEvent::click({0, 0}));
  driver.frame();
  EXPECT_FALSE(focus->focused());
  EXPECT_FALSE(focus->ring()->active_in_hierarchy());
  // Tab and Enter do not count as the back key.
  ASSERT_TRUE(tab_to("TopButtons/rules"));
  int backs = 0;
  engine.input().on_back.subscribe([&] { ++backs; });
  key(engine::KeyCode::Enter);
  EXPECT_EQ(backs, 0);
}

}  // namespace
}  // namespace zorvi::game
