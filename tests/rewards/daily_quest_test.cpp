// The daily quest board on the headless driver with the runtime's clock
// moved by the test: the new-day rule (day of the month only), the draw and
// its stored list, the list read back or drawn anew, and the daily reset of
// the counters and of the chest.
#include "rewards/daily_quest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rewards/progress_record.h"
#include "rewards/rewards_fixture.h"
#include "table/game_over.h"

namespace zorvi::game::testing {
namespace {

using engine::DateTime;

class DailyQuestTest : public RewardsFixture {
 protected:
  // The ids in the order drawn, which is also the order of the stored list.
  std::vector<std::string> today() const {
    std::vector<std::string> ids;
    for (const auto& q : quests->TodayQuest) ids.push_back(q.nameId);
    return ids;
  }
  // The stored list names the quests shown, in order.
  void expect_list_matches_today() {
    // The stored text holds positions in the full quest list, counted from 0 and joined by commas:
    // questWin1, questPlay3 and questZorvikot give "3,0,6". The search below has no end check, so
    // every quest shown must come from that list.
    const std::string list = store.get_string("QuestList");
    std::string joined;
    for (const auto& q : quests->TodayQuest) {
      std::size_t position = 0;
      while (quests->achivement[position].nameId != q.nameId) ++position;
      joined += (joined.empty() ? "" : ",") + std::to_string(position);
    }
    EXPECT_EQ(list, joined);
  }
};

// Quests and achievements keep their records in one store under their ids, so a shared id would
// mean a shared record.
TEST_F(DailyQuestTest, TheAuthoredListHasTenQuestsOnCountersOfTheirOwn) {
  const auto quests_list = authored_daily_quests();
  EXPECT_GE(quests_list.size(), 10u);
  std::set<std::string> achievement_keys;
  for (const auto& a : authored_achievements()) achievement_keys.insert(a.nameId);
  for (const auto& q : quests_list)
    EXPECT_FALSE(achievement_keys.contains(q.nameId)) << q.nameId << ": the daily reset would lower the achievement";
}

struct Day {
  const char* name;
  int storedDay;  // "LastDayQuest"; 0 never tested
  DateTime now;
  bool newDay;
};
void PrintTo(const Day& d, std::ostream* out) { *out << d.name; }

class NewDayRule : public DailyQuestTest, public ::testing::WithParamInterface<Day> {};

TEST_P(NewDayRule, ComparesTheDayOfTheMonthOnly) {
  // A stored day of 0 leaves the key unset, as on a first start.
  if (GetParam().storedDay) store.set_int("LastDayQuest", GetParam().storedDay);
  clock->set(GetParam().now);
  open_menu(true);
  EXPECT_EQ(quests->isNewDay, GetParam().newDay);
  // Holds in both outcomes: after the menu opens, the stored day is today's.
  EXPECT_EQ(store.get_int("LastDayQuest"), GetParam().now.day);
}

// The rule asks whether two day numbers differ, nothing more. From 5 March to 5 April it compares
// 5 with 5 and sees no new day, although a month has passed; a clock set back from the 6th to the
// 5th does count as one.
INSTANTIATE_TEST_SUITE_P(
    Dates, NewDayRule,
    ::testing::Values(Day{"FirstStartEver", 0, {2026, 3, 5, 9, 0, 0}, true},
                      Day{"SameDayLater", 5, {2026, 3, 5, 23, 59, 59}, false},
                      Day{"NextDay", 5, {2026, 3, 6, 0, 0, 0}, true},
                      Day{"SameDayOfTheNextMonth", 5, {2026, 4, 5, 9, 0, 0}, false},
                      Day{"SameDayOfTheNextYear", 5, {2027, 3, 5, 9, 0, 0}, false},
                      Day{"LastOfTheMonthToTheFirst", 31, {2026, 4, 1, 9, 0, 0}, true},
                      Day{"ClockSetBackADay", 6, {2026, 3, 5, 9, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyQuestTest, ANewDayDrawsThreeQuestsAndTheSameDayShowsThemAgain) {
  // Any value but 0 would do: it makes the reset of the chest visible.
  store.set_int("lastTimerCollect", 4);
  open_menu(true);
  ASSERT_TRUE(quests->isNewDay);
  const auto first = today();
  ASSERT_EQ(first.size(), 3u);
  // A set drops duplicates, so its size is 3 only if all three ids differ.
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u) << "three different quests";
  expect_list_matches_today();
  EXPECT_EQ(store.get_int("lastTimerCollect"), 0) << "the chest starts from its first step";
  ASSERT_EQ(quests->rows().size(), 3u);
  for (AchievemetItem* row : quests->rows())
    EXPECT_EQ(store.get_string(row->nameId), R"({"progress":"0","isClaimed":"False"})");

  // Set away from 0 again, so that a second reset on the same day would be noticed.
  store.set_int("lastTimerCollect", 3);
  // The hour must not cross midnight on the test's clock, or the day would be new and the next
  // check would fail.
  clock->advance_seconds(3600);
  open_menu(true);
  EXPECT_FALSE(quests->isNewDay);
  EXPECT_EQ(today(), first);
  EXPECT_EQ(store.get_int("lastTimerCollect"), 3);
}

struct StoredList {
  const char* name;
  const char* text;
  // True if the list must be used as it stands, false if a new one must be drawn.
  bool kept;
};
void PrintTo(const StoredList& l, std::ostream* out) { *out << l.name; }

class QuestListRead : public DailyQuestTest, public ::testing::WithParamInterface<StoredList> {};

// A new draw cannot be compared by name, so the refused lists are checked only for three quests
// and a stored list rewritten to match them. A list that is kept must also give the quests at
// positions 3, 0 and 6, in that order.
TEST_P(QuestListRead, AListThatCannotBeUsedIsDrawnAnew) {
  store.set_int("LastDayQuest", clock->now().day);  // not a new day
  store.set_string("QuestList", GetParam().text);
  open_menu(true);
  ASSERT_FALSE(quests->isNewDay);
  ASSERT_EQ(quests->TodayQuest.size(), 3u);
  expect_list_matches_today();
  if (GetParam().kept) {
    EXPECT_EQ(today(), (std::vector<std::string>{"questWin1", "questPlay3", "questZorvikot"}));
  }
}

// PastTheList relies on the quest list having no position 11; with twelve or more quests it would
// need a larger number. Blank is there because common number parsers skip a leading space and
// would accept " 0".
INSTANTIATE_TEST_SUITE_P(Texts, QuestListRead,
                         ::testing::Values(StoredList{"Good", "3,0,6", true}, StoredList{"Empty", "", false},
                                           StoredList{"TwoPieces", "3,0", false},
                                           StoredList{"NotANumber", "3,x,6", false},
                                           StoredList{"EmptyPiece", "3,,6", false},
                                           StoredList{"PastTheList", "3,0,11", false},
                                           StoredList{"Negative", "3,-1,6", false},
                                           StoredList{"Repeated", "3,3,6", false},
                                           StoredList{"Blank", "3, 0,6", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reset reaches quests whether or not they are shown: 3 falls to 0 and loses its claim, and 14
// falls to 4.
TEST_F(DailyQuestTest, TheDailyResetLowersEveryQuestByTenAndClearsItsClaim) {
  store.set_int("LastDayQuest", 4);
  store.set_string("questWin3", record_text(3, true));    // claimed yesterday
  store.set_string("questPlay10", record_text(14, false));  // raised while not shown
  store.set_string("questZorvikot", R"({"progress":"x","isClaimed":"True"})");
  open_menu(true);
  ASSERT_TRUE(quests->isNewDay);
  auto shown = today();
  auto is_shown = [&](const std::string& id) { return std::find(shown.begin(), shown.end(), id) != shown.end(); };
  EXPECT_EQ(store.get_string("questWin3"), R"({"progress":"0","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("questPlay10"), R"({"progress":"4","isClaimed":"False"})");
  // The draw decides whether this quest gets a row, and rows write records of their own. The text
  // is therefore checked only when no row could have replaced it.
  if (!is_shown("questZorvikot")) {
    EXPECT_EQ(store.get_string("questZorvikot"), R"({"progress":"x","isClaimed":"True"})") << "unreadable: left alone";
  }
  for (const auto& q : quests->achivement) {
    // Skips the quests that may have a record: those shown, whose rows write one, and the three
    // stored above.
    if (is_shown(q.nameId) || q.nameId == "questWin3" || q.nameId == "questPlay10" || q.nameId == "questZorvikot")
      continue;
    EXPECT_FALSE(store.has_key(q.nameId)) << q.nameId << ": a quest without a record is left alone";
  }
}

TEST_F(DailyQuestTest, AGamesOutcomeRaisesTheQuestsCountersAndTheRowsFollow) {
  store.set_int("LastDayQuest", clock->now().day);
  // A fixed list on an unchanged day avoids the random draw, so the test knows which rows exist.
  store.set_string("QuestList", "3,7,0");  // questWin1, questKatteWin, questPlay3
  open_menu(true);
  GameOutcome won;
  won.winnerTeam = 1;
  won.config = TableConfig::make(2, true, GameMode::Katte);
  // One game reports all five moments, yet each counter below must stand at 1 and not at 5. The
  // game is a win in Katte mode, so it counts for the win, the mode and the play quest together.
  for (AfterGame moment : {AfterGame::Decided, AfterGame::Paid, AfterGame::Shown, AfterGame::Counted, AfterGame::Settled})
    AchievementInterface::OnGameOver(won, moment);
  EXPECT_EQ(store.get_string("questWin1"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("questKatteWin"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("questPlay3"), R"({"progress":"1","isClaimed":"False"})");
  EXPECT_FALSE(store.has_key("questHideWin")) << "not shown today, so no record to raise";
  AchievemetItem* win = row_of(quests, "questWin1");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->condition->text, "1/1");
  const std::int64_t before = coins();
  driver.tap(win->claim->game_object());
  // The second tap comes before any frame has run and must not pay again: 100 coins in all, not
  // 200.
  driver.tap(win->claim->game_object());
  driver.frame();
  EXPECT_EQ(coins(), before + 100);
  EXPECT_EQ(store.get_string("questWin1"), R"({"progress":"1","isClaimed":"True"})");
}

}  // namespace
}  // namespace zorvi::game::testing
