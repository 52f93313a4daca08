// The table choice of the main menu: the boot ladder, the eight table
// buttons, the deck buttons' panels and scrolling, the back key and the
// exit flow, the coin burst and the custom table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/toast.h"
#include "rewards/daily_rewards_interface.h"
#include "scenes/menu_scene.h"
#include "menu/menu_fixture.h"
#include "online/more_games.h"
#include "profile/wallet.h"
#include "rewards/coin_burst.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "text/toast_message.h"

namespace zorvi::game {
namespace {

using testing_support::MainMenuTest;

// ---- the boot ladder ----------------------------------------------------

struct BootCase {
  // Ends up in the test's name, so it must be unique and hold only letters, digits or underscores.
  const char* name;
  // 64 bits wide, as the last row's five billion does not fit in 32.
  std::int64_t balance;
  std::int64_t boot;
};
// Found by the test library through the type's namespace; failures then show the case's name
// instead of its raw bytes.
void PrintTo(const BootCase& c, std::ostream* out) { *out << c.name; }

class BootLadder : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootLadder, GivesTheBracketsBoot) {
  EXPECT_EQ(MenuBehavior::chooseBootValue(GetParam().balance), GetParam().boot);
}

// The rows sit on both sides of each bracket's edge, where the boot drops although the balance
// grows. 500,000 gives a tenth, 50,000, but 500,001 a twentieth, 25,000. Later brackets fit a
// thirtieth, a fortieth and a fiftieth, cut down to whole hundreds: 5,000,001 / 30 is 166,666 and
// gives 166,600. At the low end the boot stays at 100, even for an empty balance, and above a
// hundred million it stays at 1,500,000.
INSTANTIATE_TEST_SUITE_P(
    Balances, BootLadder,
    ::testing::Values(BootCase{"Nothing", 0, 100}, BootCase{"Fifty", 50, 100}, BootCase{"OneThousand", 1000, 100},
                      BootCase{"JustAboveAThousand", 1001, 100}, BootCase{"FirstLaunch", 10000, 1000},
                      BootCase{"TopOfTheFirstBracket", 500000, 50000}, BootCase{"FirstDrop", 500001, 25000},
                      BootCase{"FiveMillion", 5000000, 250000}, BootCase{"SecondDrop", 5000001, 166600},
                      BootCase{"TenMillion", 10000000, 333300}, BootCase{"ThirdDrop", 10000001, 250000},
                      BootCase{"FiftyMillion", 50000000, 1250000}, BootCase{"FourthDrop", 50000001, 1000000},
                      BootCase{"HundredMillion", 100000000, 2000000}, BootCase{"LastDrop", 100000001, 1500000},
                      BootCase{"AboveTheLowBits", 5000000000LL, 1500000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the table buttons --------------------------------------------------

struct TableCase {
  const char* name;
  // Passed to OnClick. Two choices belong to each number of decks, the odd one Katte and the even
  // one Hide: choice 6 is (6 + 1) / 2 = 3 decks with Hide.
  int choice;
  int decks;
  GameMode mode;
};
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TableButtons : public MainMenuTest, public ::testing::WithParamInterface<TableCase> {};

// The panel's own mode button, with the joker toggle of the panel (off for
// three decks here): the table written and Game loaded.
TEST_P(TableButtons, WriteTheTableAndLoadTheGame) {
  start_menu(10000);
  const TableCase& c = GetParam();
  // Only the three-deck tables have their toggle turned off; those with two and four decks keep it
  // as the menu set it, so both positions are covered.
  if (c.decks == 3) menu->jokerToggle(3)->set_is_on(false);
  // Cleared first, so that the 1000 found below must come from this click.
  BoardManager::betAmount = 0;
  menu->OnClick(c.choice);
  EXPECT_EQ(Dealer::deckCount, c.decks);
  EXPECT_EQ(BoardManager::gameMode, c.mode);
  EXPECT_EQ(Dealer::hasJoker, c.decks == 2 || c.decks == 4) << "one deck has no joker; three decks: turned off";
  // A tenth of the balance of 10000, as the boot ladder gives it.
  EXPECT_EQ(BoardManager::betAmount, 1000);
  // The table's settings were checked before this wait: they are written by the click itself,
  // ahead of the scene change.
  EXPECT_TRUE(driver.run_until([&] { return game_loaded(); }, 5));
  EXPECT_EQ(Wallet::balance(), 10000) << "the table takes the boot, not the menu";
}

INSTANTIATE_TEST_SUITE_P(Choices, TableButtons,
                         ::testing::Values(TableCase{"OneDeckKatte", 1, 1, GameMode::Katte},
                                           TableCase{"OneDeckHide", 2, 1, GameMode::Hide},
                                           TableCase{"TwoDecksKatte", 3, 2, GameMode::Katte},
                                           TableCase{"TwoDecksHide", 4, 2, GameMode::Hide},
                                           TableCase{"ThreeDecksKatte", 5, 3, GameMode::Katte},
                                           TableCase{"ThreeDecksHide", 6, 3, GameMode::Hide},
                                           TableCase{"FourDecksKatte", 7, 4, GameMode::Katte},
                                           TableCase{"FourDecksHide", 8, 4, GameMode::Hide}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TheModeButtonsOfAPanelAreItsTwoTables) {
  start_menu(10000);
  click("Tables/menuContent/deck3Options/hide");
  EXPECT_EQ(Dealer::deckCount, 3);
  EXPECT_EQ(BoardManager::gameMode, GameMode::Hide);
  // The toggle was not touched here, so three decks come with jokers.
  EXPECT_TRUE(Dealer::hasJoker);
}

struct NoticeCase {
  const char* name;
  // The balance the menu starts with.
  float coins;
  bool opens;
};
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }
class NotEnoughCoins : public MainMenuTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NotEnoughCoins, ShowTheNoticeAndWriteNothing) {
  start_menu(GetParam().coins);
  // Both values act as markers. The ladder does not give 12345 in any of its rows, and choice 7
  // means four decks, so a refused click that still wrote something would show.
  BoardManager::betAmount = 12345;  // what the last table left
  Dealer::deckCount = 2;
  menu->OnClick(7);
  // A refusal is proved by waiting out the whole limit without a load.
  EXPECT_EQ(driver.run_until([&] { return game_loaded(); }, 5), GetParam().opens);
  if (GetParam().opens) {
    EXPECT_EQ(BoardManager::betAmount, 100) << "the boot is not compared with the balance again";
  } else {
    EXPECT_TRUE(menu->notice->active_self());
    EXPECT_EQ(BoardManager::betAmount, 12345);
    EXPECT_EQ(Dealer::deckCount, 2);
  }
}

// Fifty coins open a table whose boot is 100, more than the balance; of the two rows only the
// empty balance is refused.
INSTANTIATE_TEST_SUITE_P(Balances, NotEnoughCoins,
                         ::testing::Values(NoticeCase{"Nothing", 0, false}, NoticeCase{"Fifty", 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ChoicesOutsideTheButtonsDoNothing) {
  start_menu(10000);
  BoardManager::betAmount = 12345;
  // Neighbours of the valid numbers: 1 to 8 are the tables and 9 is the exit, while the deck
  // buttons go from 1 to 4.
  for (int choice : {0, 10, -1}) menu->OnClick(choice);
  for (int choice : {0, 5}) menu->OnDeckButtonClick(choice);
  // Leaves time for a load or a popup that would come late.
  driver.run_for(3);
  EXPECT_FALSE(game_loaded());
  EXPECT_EQ(BoardManager::betAmount, 12345);
  EXPECT_LT(menu->TryMoreAppsPopUp->alpha, 1) << "only 9 is the exit";
}

// ---- the deck buttons ---------------------------------------------------

TEST_F(MainMenuTest, BeforeTheFirstFrameTheOptionsAreClosedThePopupHiddenAndFreeCoinsOffline) {
  start_menu();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(menu->options(i)->active_self()) << i;
  EXPECT_EQ(menu->TryMoreAppsPopUp->alpha, 0);
  // Zero alpha alone would leave an unseen popup that still catches the clicks meant for the menu.
  EXPECT_FALSE(menu->TryMoreAppsPopUp->blocks_raycasts);
  // No connection check was put in place here, so this is the state the test menu starts in.
  EXPECT_FALSE(menu->freeCoins->active_self());
}

TEST_F(MainMenuTest, FreeCoinsShowWhenOnline) {
  // Replaced before the menu starts, because the button's state is checked right after.
  MenuBehavior::isInternetAvailabel = [] { return true; };
  start_menu();
  EXPECT_TRUE(menu->freeCoins->active_self());
}

// Opening scrolls the content with the eased move; pressing the open
// button again closes its panel after its animation; the others close at once.
TEST_F(MainMenuTest, DeckButtonsOpenScrollAndClose) {
  start_menu();
  // With a move of 0.5 s, steps of 0.05 s give ten even steps of 0.1.
  driver.set_step(0.05);
  driver.frame();
  const float from = menu->menuContent->transform().local_position().x;
  menu->OnDeckButtonClick(2);
  EXPECT_TRUE(menu->options(2)->active_self());
  // Each step moves by the eased share of the frame's time (rate 1 / 0.5 s).
  float t = 0.05f / 0.5f;  // the first step runs as it starts, with the last frame's time
  for (int frame = 0; frame < 4; ++frame) {
    driver.frame();
    t += 0.05f / 0.5f;  // at the end of each frame
    // The eased share starts slowly: after the first frame t is 0.2 and s = 0.04 * 2.6 = 0.104, so
    // about a tenth of the way is done, not a fifth.
    const float s = t * t * (3 - 2 * t);
    // Half a unit of play for the rounding of the summed steps.
    EXPECT_NEAR(menu->menuContent->transform().local_position().x, from + (-587 - from) * s, 0.5f) << frame;
  }
  // The four frames brought t to 0.5; six more steps carry it past 1, where the move ends.
  driver.run_for(0.3);
  // An exact comparison works only if the end position is set, not summed up from steps.
  EXPECT_EQ(menu->menuContent->transform().local_position(), (engine::Vec3{-587, 0, 0})) << "lands exactly";

  menu->OnDeckButtonClick(4);
  EXPECT_FALSE(menu->options(2)->active_self()) << "the other panels close at once";
  EXPECT_TRUE(menu->options(4)->active_self());
  // Longer than the 0.5 s move, so the scroll is over before the button is pressed again.
  driver.run_for(0.6);
  menu->OnDeckButtonClick(4);
  // The panel is told to close but must stay active, since an inactive one could not show its
  // animation.
  EXPECT_EQ(menu->options(4)->get_component<engine::Animator>()->current_state(), "Close");
  EXPECT_TRUE(menu->options(4)->active_self()) << "closing waits for the animation";
  driver.run_for(0.1);
  EXPECT_FALSE(menu->options(4)->active_self());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(menu->options(i)->active_self()) << i;
  // Together with the 0.1 s above this covers the move back, which also takes 0.5 s.
  driver.run_for(0.5);
  EXPECT_EQ(menu->menuContent->transform().local_position().x, MenuBehavior::kRestScroll)
      << "back to where every deck shows";
}

TEST_F(MainMenuTest, EachDeckButtonScrollsToItsPlace) {
  start_menu();
  // The panels are not closed in between, so from the second deck on each click also switches over
  // from an open one.
  for (int deck = 1; deck <= 4; ++deck) {
    // The joined string is a temporary; it lives until click() has returned, which is long enough
    // for its c_str().
    click(("Tables/menuContent/deck" + std::to_string(deck)).c_str());
    driver.run_for(0.6);
    // Decks count from 1 and the array from 0, so deck 1 has its place at index 0.
    EXPECT_EQ(menu->menuContent->transform().local_position().x, MenuBehavior::kDeckScroll[deck - 1]) << deck;
    EXPECT_TRUE(menu->options(deck)->active_self());
  }
}

// ---- the back key -------------------------------------------------------

struct BackCase {
  const char* name;
  double second_press;  // seconds after the first; < 0: none
  bool exits;
};
void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }
class BackKey : public MainMenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, TwoReleasesWithinThreeSecondsStartTheExit) {
  start_menu();
  // Fixes the length of a frame, from which the waiting times below are worked out.
  driver.set_step(0.1);
  driver.press_back();
  driver.frame();
  EXPECT_EQ(menu->exitCount, 1u);
  engine::Toast* toast = engine::Toast::find(engine);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text(), "Click Again To Exit Within 3 seconds");
  if (GetParam().second_press >= 0) {
    // The frame after the first press already took 0.1 s: for 2.9 the wait is 2.8, which puts the
    // second press 2.9 s after the first.
    driver.run_for(GetParam().second_press - 0.1);
    driver.press_back();
    driver.frame();
  } else {
    // Just past the three seconds, so the first press must have been forgotten.
    driver.run_for(3.2);
  }
  EXPECT_EQ(menu->TryMoreAppsPopUp->alpha == 1, GetParam().exits);
  // The exit resets the count, and so does the time running out. A press that comes too late finds
  // it at 0 and counts as a new first press, which leaves 1.
  EXPECT_EQ(menu->exitCount, GetParam().exits || GetParam().second_press < 0 ? 0u : 1u);
}

// 2.9 and 3.3 lie on either side of the three-second limit.
INSTANTIATE_TEST_SUITE_P(Moments, BackKey,
                         ::testing::Values(BackCase{"OnceOnly", -1, false}, BackCase{"AgainAfterOneSecond", 1, true},
                                           BackCase{"AgainJustInTime", 2.9, true},
                                           BackCase{"AgainTooLate", 3.3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the exit flow ------------------------------------------------------

struct ExitCase {
  const char* name;
  bool online;
  // Whether the saved list can be loaded; it matters only when online.
  bool saved_list;
  // In each row either the popup opens or the game quits, not both.
  bool popup;
  bool quits;
};
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }
class ExitFlow : public MainMenuTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitFlow, OffersMoreGamesOrQuits) {
  const ExitCase c = GetParam();
  // Static flags, so they are cleared before the menu starts and may set them.
  MoreGames::isLoaded = MoreGames::startLoading = false;
  // Captures a copy, so the hook does not depend on a local variable of this test.
  MenuBehavior::isInternetAvailabel = [c] { return c.online; };
  MenuBehavior::loadSavedMoreGames = [c] { return c.saved_list; };
  bool quit = false, filled = false;
  // Records the quit in a flag, so that the test can go on to its checks.
  MenuBehavior::quitApplication = [&] { quit = true; };
  // Counts as filled only when the object handed over is the one named "Rows"; a null pointer is
  // tested for before its name is read.
  MenuBehavior::fillMoreGames = [&](engine::GameObject* rows) { filled = rows && rows->name() == "Rows"; };
  start_menu();
  filled = false;  // the menu starts the list loading as it is built; the exit asks again
  // As if one back press had been made, to show that the exit clears it.
  menu->exitCount = 1;
  menu->OnClick(9);
  EXPECT_EQ(menu->exitCount, 0u);
  // An open popup must be usable as well as visible.
  EXPECT_EQ(menu->TryMoreAppsPopUp->alpha == 1 && menu->TryMoreAppsPopUp->interactable, c.popup);
  EXPECT_EQ(quit, c.quits);
  // The offline row opens the popup without loading or filling a list.
  const bool loaded = c.online && c.saved_list;
  EXPECT_EQ(MoreGames::isLoaded, loaded);
  EXPECT_EQ(MoreGames::startLoading, loaded);
  EXPECT_EQ(filled, loaded);
  // The flags outlive the test, so they are given fixed values for the tests that follow.
  MoreGames::isLoaded = false;
  MoreGames::startLoading = true;
}

INSTANTIATE_TEST_SUITE_P(States, ExitFlow,
                         ::testing::Values(ExitCase{"Offline", false, false, true, false},
                                           ExitCase{"OnlineWithoutASavedList", true, false, false, true},
                                           ExitCase{"OnlineWithASavedList", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ThePopupsAnswersCloseItOrQuit) {
  bool quit = false;
  MenuBehavior::quitApplication = [&] { quit = true; };
  start_menu();
  menu->DoExit();
  click("TryMoreApps/panel/no");
  EXPECT_EQ(menu->TryMoreAppsPopUp->alpha, 0);
  EXPECT_FALSE(quit);
  // The answer No closed the popup, so it has to be opened again before Yes can be clicked.
  menu->DoExit();
  click("TryMoreApps/panel/yes");
  EXPECT_TRUE(quit);
}

// ---- the coin burst -----------------------------------------------------

TEST_F(MainMenuTest, TheCoinBurstPlaysForTwoSeconds) {
  start_menu();
  driver.set_step(0.1);
  menu->ShowCoinExplosion();
  auto* effect = menu->CoinExplosion->get_component<engine::ParticleEffect>();
  EXPECT_TRUE(menu->CoinExplosion->active_self());
  // The two waits enclose the two seconds: at 1.85 the burst is still shown and at 2.15 it is
  // gone. The margins leave room for frames of 0.1 s.
  driver.run_for(1.85);
  EXPECT_TRUE(menu->CoinExplosion->active_self());
  driver.run_for(0.3);
  EXPECT_FALSE(menu->CoinExplosion->active_self());
  EXPECT_FALSE(effect->is_playing());
  // A reward claimed later plays the shared burst: the menu shows it again.
  ShowCoinExplosion();
  // The free function does not have the menu at hand, so its effect is looked for only after a
  // frame; the menu's own method above showed its result at once.
  driver.frame();
  EXPECT_TRUE(menu->CoinExplosion->active_self());
  EXPECT_TRUE(effect->is_playing());
}

// ---- the custom table ---------------------------------------------------

TEST_F(MainMenuTest, TheCustomTableStartsAtAThousandUpToTheBalance) {
  start_menu(25000);
  click("CustomTableButton");
  driver.frame();
  auto* table = find("CustomTablePanel")->get_component<CustomeTable>();
  ASSERT_TRUE(table);
  // The slider ends at the balance, so a boot that cannot be paid is out of its reach while the
  // balance stays the same.
  EXPECT_FLOAT_EQ(table->betCoinSlider->max_value(), 25000);
  EXPECT_FLOAT_EQ(table->betCoinSlider->value(), 1000);
  EXPECT_EQ(table->coins, 1000);
  // Written without a thousands separator, unlike the boots on the deck buttons.
  EXPECT_EQ(table->coinsText->text, "1000");
  // 5000.7 becomes 5001, which tells rounding from cutting off; the listener then brings coins and
  // text along.
  table->betCoinSlider->set_value(5000.7f);
  EXPECT_EQ(table->coins, 5001) << "whole numbers";
  EXPECT_EQ(table->coinsText->text, "5001");
}

struct CustomCase {
  const char* name;
  int deck_on;  // 0: none
  int mode_on;  // 0 none, 1 katte, 2 hide
  int decks;
  GameMode mode;
};
void PrintTo(const CustomCase& c, std::ostream* out) { *out << c.name; }
class CustomTables : public MainMenuTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomTables, CreateTheChosenTableAlwaysWithJokers) {
  start_menu(25000);
  click("CustomTableButton");
  driver.frame();
  auto* table = find("CustomTablePanel")->get_component<CustomeTable>();
  // Starts each case from nothing on, whatever the panel opened with. The second false turns
  // notification off, so no listener reacts while the toggles are being set up.
  for (auto* t : {&table->deak1, &table->deak2, &table->deak3, &table->deak4, &table->katteMode, &table->hideMode})
    (*t)->set_is_on(false, false);
  // The empty first place lets the deck number serve as the index; 0 is skipped by the test below
  // and the null is not dereferenced.
  engine::ObjectRef<engine::Toggle>* decks[] = {nullptr, &table->deak1, &table->deak2, &table->deak3, &table->deak4};
  if (GetParam().deck_on) (*decks[GetParam().deck_on])->set_is_on(true, false);
  if (GetParam().mode_on == 1) table->katteMode->set_is_on(true, false);
  if (GetParam().mode_on == 2) table->hideMode->set_is_on(true, false);
  table->joker->set_is_on(false, false);  // not read
  table->betCoinSlider->set_value(5000);
  // The toggles were changed silently, so the panel must read them at this click.
  click("CustomTablePanel/panel/create");
  EXPECT_EQ(Dealer::deckCount, GetParam().decks);
  EXPECT_EQ(BoardManager::gameMode, GetParam().mode);
  // The joker toggle was turned off above, and the table has jokers all the same.
  EXPECT_TRUE(Dealer::hasJoker);
  EXPECT_EQ(BoardManager::betAmount, 5000);
  EXPECT_TRUE(driver.run_until([&] { return game_loaded(); }, 5));
}

// The first row shows the defaults when no toggle is on: two decks and Katte.
INSTANTIATE_TEST_SUITE_P(Toggles, CustomTables,
                         ::testing::Values(CustomCase{"NothingOn", 0, 0, 2, GameMode::Katte},
                                           CustomCase{"OneDeckHide", 1, 2, 1, GameMode::Hide},
                                           CustomCase{"FourDecksKatte", 4, 1, 4, GameMode::Katte}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ACustomBootAboveTheBalanceClosesThePanelAndShowsTheNotice) {
  start_menu(3000);
  click("CustomTableButton");
  driver.frame();
  auto* table = find("CustomTablePanel")->get_component<CustomeTable>();
  // Written to the field directly, since the slider ends at the balance of 3000 and would not give
  // 5000.
  table->coins = 5000;  // as a balance that fell since the slider was set
  BoardManager::betAmount = 12345;
  table->OnCreate();
  EXPECT_FALSE(find("CustomTablePanel")->active_self());
  EXPECT_TRUE(menu->notice->active_self());
  // The marker is still there, so the refused table wrote no boot.
  EXPECT_EQ(BoardManager::betAmount, 12345);
}

TEST_F(MainMenuTest, ABootOfZeroOnTheCustomTableIsChosenFromTheBalance) {
  start_menu(25000);
  click("CustomTableButton");
  driver.frame();
  auto* table = find("CustomTablePanel")->get_component<CustomeTable>();
  table->SceneConfig(GameMode::Katte, 2, true, 0);
  // A boot of 0 goes through the boot ladder: a tenth of 25000.
  EXPECT_EQ(BoardManager::betAmount, 2500);
}

}  // namespace
}  // namespace zorvi::game

namespace zorvi::game {
namespace {

// ---- the rest of the menu's controls ------------------------------------

TEST_F(MainMenuTest, TheRewardPanelsOpenFromTheBottomRow) {
  start_menu(10000);
  click("BottomButtons/achievements");
  EXPECT_TRUE(find("AchievementsPanel")->active_self());
  click("BottomButtons/quests");
  EXPECT_TRUE(find("QuestsPanel")->active_self());
  click("BottomButtons/daily");
  // Stops the test when there is no such panel, as the next line uses the pointer.
  ASSERT_NE(find("CalendarPanel"), nullptr);
  EXPECT_TRUE(find("CalendarPanel")->active_self());
  click("CalendarPanel/panel/claim");
  // Only a gain is required, so the size of the reward may change without breaking this.
  EXPECT_GT(Wallet::balance(), 10000) << "day 1 paid";
  EXPECT_EQ(UserPrefs::LastRewardedDay(), 1);
}

TEST_F(MainMenuTest, TheWheelAndTheShopOpenTheirPanels) {
  start_menu();
  click("BottomButtons/wheel");
  ASSERT_NE(find("WheelPanel"), nullptr);
  EXPECT_TRUE(find("WheelPanel")->active_self());
  click("BottomButtons/shop");
  ASSERT_NE(find("ShopPanel"), nullptr);
  EXPECT_TRUE(find("ShopPanel")->active_self());
}

TEST_F(MainMenuTest, TheBalanceAndTheBootsFollowTheWallet) {
  start_menu(10000);
  // Both labels are fetched once, before the change, so the later checks show that the same labels
  // are rewritten in place.
  engine::Label* balance = find("ProfileHeader/header/coins")->get_component<engine::Label>();
  engine::Label* boot = find("Tables/menuContent/deck1/boot")->get_component<engine::Label>();
  EXPECT_EQ(balance->text, "10000");
  EXPECT_EQ(boot->text, "1,000");
  // 10,000 + 490,001 gives 500,001, where the boot falls to a twentieth. No frame runs before the
  // checks, so the labels must follow within the call.
  Wallet::change(490001);  // 500,001: the first drop
  EXPECT_EQ(balance->text, "500001");
  EXPECT_EQ(boot->text, "25,000");
  EXPECT_NE(find("ProfileHeader"), nullptr) << "the profile header";
}

struct DailyCase {
  const char* name;
  // The day of the seven-day round that was paid last; 0 for none.
  int last_day;
  int paid_days_ago;  // 0: today; -1: never
  int due;
};
void PrintTo(const DailyCase& c, std::ostream* out) { *out << c.name; }
class DailyDay : public MainMenuTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyDay, FollowsYesterdaysPaymentElseStartsAtOne) {
  const DailyCase c = GetParam();
  UserPrefs::set_LastRewardedDay(c.last_day);
  // With -1 no date is stored, as for a player who was never paid.
  if (c.paid_days_ago >= 0) {
    // Counts back from the engine's own clock, so the cases hold on whatever day they run.
    const engine::DateTime d = engine.clock().now().add_days(-c.paid_days_ago);
    // Packs the date into one number with two digits each for month and day: month 3 and day 5 end
    // in 0305.
    store.set_int(DailyRewardsInterface::kPaidDateKey, d.year * 10000 + d.month * 100 + d.day);
  }
  EXPECT_EQ(due_daily_day(), c.due);
}

// Only a payment made yesterday carries the streak on, so 3 leads to 4. After day 7 the round
// begins again at 1, and a payment two days back drops it to 1 even though day 3 was reached.
INSTANTIATE_TEST_SUITE_P(Streaks, DailyDay,
                         ::testing::Values(DailyCase{"Never", 0, -1, 1}, DailyCase{"AfterDayThree", 3, 1, 4},
                                           DailyCase{"AfterDaySeven", 7, 1, 1}, DailyCase{"MissedADay", 3, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game
