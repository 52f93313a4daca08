/*
 * Checks the progress records kept as text in the preference store, and the achievements board
 * built on them. The first suite calls Increment and Decrement straight on the store, with no menu
 * open. The later suites put a record into the store, open the menu on the headless driver, and
 * then compare the stored text, the row and the coin count. The store is the state they all share,
 * so a record must be in place before open_menu() if the board is to start from it. A test that
 * opens the menu again looks its row up again.
 */
#include "rewards/achievement_interface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui.h"
#include "profile/prefs_fixture.h"
#include "rewards/coin_burst.h"
#include "rewards/progress_record.h"
#include "rewards/rewards_fixture.h"

namespace zorvi::game {
namespace {

class AchievementTest : public testing_support::PrefsStoreTest {};

// Compared as exact text, which also fixes the format: progress is a number inside a string, and
// the claim is "True" or "False" with a capital.
TEST_F(AchievementTest, IncrementRaisesAnExistingRecordAndKeepsItsClaim) {
  store.set_string("won10", R"({"progress":"9","isClaimed":"True"})");
  AchievementInterface::Increment("won10");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"10","isClaimed":"True"})");
}

// Increment does not create records. They come from the board's rows, which write a fresh one when
// the menu opens.
TEST_F(AchievementTest, ACounterWithoutItsRecordDoesNotCount) {
  AchievementInterface::Increment("welcome");
  EXPECT_FALSE(store.has_key("welcome"));
}

TEST_F(AchievementTest, ARecordThatDoesNotParseIsLeftAlone) {
  // Four ways to fail: no JSON at all, progress that is no number, a bare number with no claim
  // member, and an array instead of an object. Each text must survive unchanged.
  for (const char* bad : {"not json", R"({"progress":"x","isClaimed":"False"})", R"({"progress":3})", "[]"}) {
    store.set_string("won50", bad);
    AchievementInterface::Increment("won50");
    EXPECT_EQ(store.get_string("won50"), bad);
  }
}

// 23 becomes 13, while 7 would become -3 and stops at 0. Both lose their claim, so the same record
// can be earned again.
TEST_F(AchievementTest, DecrementLowersByTenNotBelowZeroAndUnclaims) {
  store.set_string("a", R"({"progress":"23","isClaimed":"True"})");
  store.set_string("b", R"({"progress":"7","isClaimed":"True"})");
  AchievementInterface::Decrement("a");
  AchievementInterface::Decrement("b");
  EXPECT_EQ(store.get_string("a"), R"({"progress":"13","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("b"), R"({"progress":"0","isClaimed":"False"})");
}

}  // namespace
}  // namespace zorvi::game

// The achievements board on the headless driver: the records its rows
// write, the progress it shows, and claims that pay once however often the
// claim is tapped, and never for a record that does not read.
namespace zorvi::game::testing {
namespace {

class AchievementBoard : public RewardsFixture {};

// Compares whole sets, so a missing key fails as well as an extra one. A counter without a row
// here would have no record written for it, and Increment ignores a key that has none.
TEST_F(AchievementBoard, TheAuthoredListCoversEveryCounterTheGameRaises) {
  std::set<std::string> keys;
  for (const auto& a : authored_achievements()) keys.insert(a.nameId);
  EXPECT_EQ(keys, (std::set<std::string>{"welcome", "won10", "won50", "won100", "won250", "won500", "zorvikot",
                                         "spinner", "dailyVideo", "video100", "reward", "dailyReward"}));
}

TEST_F(AchievementBoard, TheFirstMenuStartWritesAFreshRecordForEveryRow) {
  open_menu();
  const auto rows = achievements->rows();
  ASSERT_EQ(rows.size(), achievements->achivement.size());
  for (AchievemetItem* row : rows) {
    EXPECT_EQ(store.get_string(row->nameId), R"({"progress":"0","isClaimed":"False"})") << row->nameId;
    EXPECT_EQ(row->condition->text, "0/" + std::to_string(row->achivemet->condition));
    EXPECT_FALSE(row->claim->interactable);
    EXPECT_NE(row->achivementName->text, "No string Found") << row->nameId << ": its title is in the text table";
    EXPECT_NE(row->description->text, "No string Found") << row->nameId;
  }
}

// The menu is opened only once, before the increment, so the open board has to follow the store by
// itself from "9/10" to "10/10".
TEST_F(AchievementBoard, AnIncrementToTheGoalMakesTheRowClaimableAndShowsIt) {
  store.set_string("won10", record_text(9, false));
  open_menu();
  EXPECT_EQ(row_of(achievements, "won10")->condition->text, "9/10");
  AchievementInterface::Increment("won10");
  AchievemetItem* row = row_of(achievements, "won10");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"10","isClaimed":"False"})");
  EXPECT_EQ(row->condition->text, "10/10");
  EXPECT_TRUE(row->claim->interactable);
}

// Opening the board writes the cap back: 14 becomes 10 in the store too, not just in the label.
TEST_F(AchievementBoard, ProgressRaisedWhileNoBoardExistedIsCappedAtTheGoal) {
  store.set_string("won10", record_text(14, false));
  open_menu();
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"10","isClaimed":"False"})");
  EXPECT_EQ(row_of(achievements, "won10")->condition->text, "10/10");
}

struct Taps {
  const char* name;
  int taps;
  // True sends all taps before the next driver frame; false runs a frame after each tap.
  bool sameFrame;
};
void PrintTo(const Taps& t, std::ostream* out) { *out << t.name; }

class AchievementClaim : public RewardsFixture, public ::testing::WithParamInterface<Taps> {};

// won10 pays 1000 coins, and the total is compared with the count from before the taps, so a
// second payment would show as 2000.
TEST_P(AchievementClaim, PaysTheRewardOnceAndShowsClaimed) {
  store.set_string("won10", record_text(10, false));
  open_menu();
  AchievemetItem* row = row_of(achievements, "won10");
  const std::int64_t before = coins();
  // With sameFrame no frame runs between the taps, so the guard against a second payment cannot
  // wait for the next frame.
  for (int i = 0; i < GetParam().taps; ++i) {
    driver.tap(row->claim->game_object());
    if (!GetParam().sameFrame) driver.frame();
  }
  driver.frame();
  EXPECT_EQ(coins(), before + 1000);
  // This call bypasses the button, so claimAchivement() itself has to refuse, whatever the
  // button's state.
  row->claimAchivement();  // and once more from code
  EXPECT_EQ(coins(), before + 1000);
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"10","isClaimed":"True"})");
  EXPECT_EQ(engine::first_label(row->claim->game_object())->text, "Claimed");
  EXPECT_FALSE(row->claim->interactable);
  EXPECT_TRUE(CoinBurst::instance && CoinBurst::instance->playing());

  // Later wins raise the record again; it stays claimed, and a new menu
  // shows it claimed.
  for (int i = 0; i < 5; ++i) AchievementInterface::Increment("won10");
  // Opening the menu again makes the board read the store afresh. The five increments must not
  // have reopened the claim, and the cap does not clear it.
  open_menu();
  row = row_of(achievements, "won10");
  EXPECT_FALSE(row->claim->interactable);
  EXPECT_EQ(engine::first_label(row->claim->game_object())->text, "Claimed");
  row->claimAchivement();
  EXPECT_EQ(coins(), before + 1000);
}

INSTANTIATE_TEST_SUITE_P(Clicks, AchievementClaim,
                         ::testing::Values(Taps{"Single", 1, false}, Taps{"DoubleInOneFrame", 2, true},
                                           Taps{"TripleInOneFrame", 3, true}, Taps{"DoubleOnTwoFrames", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row on screen is out of date here: it was opened on an unclaimed record. The claim therefore
// has to read the store again before it pays, and the row then shows what it found.
TEST_F(AchievementBoard, AClaimTheStoreAlreadyHoldsPaysNothing) {
  store.set_string("won10", record_text(10, false));
  open_menu();
  AchievemetItem* row = row_of(achievements, "won10");
  // Without a button that can be tapped, the unchanged coin count below would prove nothing.
  ASSERT_TRUE(row->claim->interactable);
  // Claimed meanwhile by another copy of the game on the same data.
  store.set_string("won10", record_text(10, true));
  const std::int64_t before = coins();
  driver.tap(row->claim->game_object());
  driver.frame();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(engine::first_label(row->claim->game_object())->text, "Claimed");
}

struct BadRecord {
  const char* name;
  const char* text;
};
void PrintTo(const BadRecord& b, std::ostream* out) { *out << b.name; }

class AchievementBadRecord : public RewardsFixture, public ::testing::WithParamInterface<BadRecord> {};

// The same bad text is treated in two ways: Increment leaves it as it is, while opening the board
// replaces it with a fresh record at 0.
TEST_P(AchievementBadRecord, IsShownAsAFreshCounterAndPaysNothing) {
  store.set_string("won10", GetParam().text);
  AchievementInterface::Increment("won10");
  EXPECT_EQ(store.get_string("won10"), GetParam().text) << "an unreadable record is not raised";
  open_menu();
  AchievemetItem* row = row_of(achievements, "won10");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->condition->text, "0/10");
  EXPECT_FALSE(row->claim->interactable);
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"0","isClaimed":"False"})");
  const std::int64_t before = coins();
  // The stored record still says 0 of 10, so the row's own flag must not be enough for a payment.
  row->isDone = true;  // even a row forced open
  row->claimAchivement();
  EXPECT_EQ(coins(), before);
}

// 4294967306 is 2^32 + 10. Cut to 32 bits it would read as 10, exactly the goal of won10, and the
// row would become claimable.
INSTANTIATE_TEST_SUITE_P(
    Texts, AchievementBadRecord,
    ::testing::Values(BadRecord{"NotJson", "ten of ten"}, BadRecord{"NoClaimMember", R"({"progress":"10"})"},
                      BadRecord{"NoProgressMember", R"({"isClaimed":"False"})"},
                      BadRecord{"ProgressNotANumber", R"({"progress":"ten","isClaimed":"False"})"},
                      BadRecord{"ProgressNegative", R"({"progress":"-10","isClaimed":"False"})"},
                      BadRecord{"ProgressPast32Bits", R"({"progress":"4294967306","isClaimed":"False"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same call hides and shows: the board is open after the menu starts, hidden after the first
// call and back after the second.
TEST_F(AchievementBoard, OnCloseTogglesTheBoard) {
  open_menu();
  engine::GameObject* board = panel_object(achievements);
  EXPECT_TRUE(board->active_self());
  achievements->OnClose();
  EXPECT_FALSE(board->active_self());
  achievements->OnClose();
  EXPECT_TRUE(board->active_self());
}

}  // namespace
}  // namespace zorvi::game::testing

namespace zorvi::game::testing {
namespace {

// The record is stored as claimed so that the button carries its "Claimed" label, which has to
// change language along with the title. The menu is not opened again, so the existing rows must
// rewrite themselves.
TEST_F(AchievementBoard, ALanguageChangeRewritesTheRows) {
  store.set_string("welcome", record_text(1, true));
  open_menu();
  UserPrefs::set_Language("Gujarati");
  LocalizationManager::instance->OnFontsChanged();
  AchievemetItem* row = row_of(achievements, "welcome");
  EXPECT_EQ(row->achivementName->text, "ટેબલ પર સ્વાગત છે");
  EXPECT_EQ(engine::first_label(row->claim->game_object())->text, "લઈ લીધું");
}

}  // namespace
}  // namespace zorvi::game::testing
