// Closing the window: while a game is under way the table asks the quit
// question first (as the back key does) and a second close quits; before
// the deal, after the decision and on the main menu the close quits.
#include "menu/game_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "menu/menu_fixture.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

// A moment of the game at which the window is closed. `asks` tells whether the first close brings
// up the question instead of quitting.
struct CloseMoment {
  const char* name;
  std::function<bool()> reached;  // true from the moment on (none: no frame at all)
  bool asks;
};

// Serves both the table of moments and the single tests below, which use its helpers and do not
// call GetParam().
class CloseWindowTest : public TableFixture, public ::testing::WithParamInterface<CloseMoment> {
 protected:
  void TearDown() override {
    // A test may end with the question open and the time scale at 0, so time is set running before
    // the base fixture cleans up.
    engine.set_time_scale(1);
    TableFixture::TearDown();
  }
  // Looked up anew at each call, so no pointer is kept past the table's life. It needs the "Game"
  // object to exist.
  engine::GameObject* question() { return engine.find("Game")->find_child("GameMenu/Exit"); }
  void close() {
    driver.close_window();
    // The request is handled in a frame, so callers can check the result right after close().
    driver.frame();
  }
};

TEST_P(CloseWindowTest, AsksOnlyWhileAGameIsUnderWay) {
  configure({2, true, GameMode::Katte, 100, 0});
  build(true);
  // A moment given as nullptr is an empty function and tests false: the close then follows the
  // build directly.
  if (GetParam().reached) {
    ASSERT_TRUE(driver.run_until(GetParam().reached, 400));
  }
  close();
  // The first close does exactly one of two things: it quits or it asks.
  EXPECT_EQ(engine.application().quit_requested, !GetParam().asks);
  EXPECT_EQ(question()->active_self(), GetParam().asks);
  if (!GetParam().asks) return;
  EXPECT_TRUE(BoardManager::isPaused()) << "the table stands still while it asks";
  EXPECT_EQ(question()->find_child("panel/Question")->get_component<engine::Label>()->text,
            GameSettings::kQuitQuestion);
  close();
  EXPECT_TRUE(engine.application().quit_requested) << "the second close is the answer";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CloseWindowTest,
    ::testing::Values(
        CloseMoment{"TheTableBuiltNotDealt", nullptr, false},
        CloseMoment{"WhileDealing",
                    [] { return BoardManager::instance->round() && !Player::instance->handCards.empty(); }, true},
        CloseMoment{"MidGame", [] { return BoardManager::instance->handsPlayed >= 3; }, true},
        CloseMoment{"TheLastTrickDecidedTheGame",
                    [] { return BoardManager::instance->round() && BoardManager::instance->round()->isOver(); },
                    false},
        CloseMoment{"TheScoreBoardShown", [] { return BoardManager::instance->isGameOver; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseWindowTest, AfterTheBackKeysQuestionTheCloseQuitsAndAfterNoItAsksAgain) {
  configure({2, true, GameMode::Katte, 100, 0});
  build(true);
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->handsPlayed >= 1; }, 200));
  driver.press_back();
  driver.frame();
  ASSERT_TRUE(question()->active_self());
  engine::GameObject* no = question()->find_child("panel/No");
  ASSERT_TRUE(no);
  // Clicks the real No button, so the question is put away as a player does it. The next close
  // must then count as a first one again and ask, not as the second that quits.
  driver.click(no->get_component<engine::Button>());
  driver.frame();
  ASSERT_FALSE(question()->active_self());
  close();
  EXPECT_FALSE(engine.application().quit_requested);
  EXPECT_TRUE(question()->active_self());
  close();
  EXPECT_TRUE(engine.application().quit_requested);
}

TEST_F(CloseWindowTest, TheTableGoneNobodyAsks) {
  configure({2, true, GameMode::Katte, 100, 0});
  build(true);
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->handsPlayed >= 1; }, 200));
  // At this point of the game a standing table would ask. With the object destroyed and a frame
  // run, there is nobody left to hold the close back, so one is enough.
  engine::destroy(engine.find("Game"));
  driver.frame();
  close();
  EXPECT_TRUE(engine.application().quit_requested);
}

TEST_F(CloseWindowTest, AGameStillCatchingUpQuitsAtOnce) {
  configure({2, true, GameMode::Katte, 100, 0});
  build(true);
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->handsPlayed >= 1; }, 200));
  engine.application().catching_up = true;  // undrawn: a question would not be seen
  close();
  EXPECT_TRUE(engine.application().quit_requested);
  // The same moment asks in an ordinary game; the flag alone makes the difference.
  EXPECT_FALSE(question()->active_self());
}

// Adds nothing to its base, but gives the test a suite name of its own.
class MenuCloseTest : public testing_support::MainMenuTest {};

TEST_F(MenuCloseTest, OnTheMainMenuTheCloseQuits) {
  start_menu();
  // A failed ASSERT inside start_menu() leaves only that function, so the test has to stop itself.
  if (HasFatalFailure()) return;
  driver.close_window();
  driver.frame();
  EXPECT_TRUE(engine.application().quit_requested);
}

}  // namespace
}  // namespace zorvi::game::testing
