/*
 * Checks the player's figures from the counting up to the stored text. GameStatistics is used as a
 * value: with() returns a copy with one more game added, and to_json() and from_json() turn it
 * into text and back. StatisticsStore reads the stored text, adds a game and writes the result,
 * moving a value it can't read to a second key. StatisticsListener feeds that store from the end
 * of a game. The written text must match, byte for byte, what the JSON library would dump.
 */
#include "stats/game_statistics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "stats/statistics_listener.h"

namespace zorvi::game {
namespace {

using engine::DateTime;

// The defaults make the kind "2-katte-j": two decks, the Katte mode, with jokers. A won game
// brings 5 tens and a lost one 2, and the totals expected below are built on these two numbers.
FinishedGame game(bool won, DateTime when, std::int64_t balance = 1000, int decks = 2,
                  GameMode mode = GameMode::Katte, bool jokers = true) {
  FinishedGame g;
  g.config = TableConfig::make(decks, jokers, mode);
  g.won = won;
  g.tensTaken = won ? 5 : 2;
  g.balanceAfter = balance;
  g.when = when;
  return g;
}

TEST(GameStatistics, CountsKindsStreaksAndTens) {
  DateTime day{2026, 12, 24, 20, 0, 0};
  GameStatistics s;
  // Win, win, loss, win, win, win, loss: the best streak is 3 and the running one ends at 0. The
  // extra win after the loop makes it 1.
  const bool results[] = {true, true, false, true, true, true, false};
  for (bool won : results) s = s.with(game(won, day));
  s = s.with(game(true, day, 900, 1, GameMode::Hide, false));

  EXPECT_EQ(s.all.games, 8);
  EXPECT_EQ(s.all.wins, 6);
  EXPECT_EQ(s.streak, 1);
  EXPECT_EQ(s.bestStreak, 3);
  // Six wins bring 30 tens and two losses 4, so 34 over 8 games.
  EXPECT_EQ(s.tens, 6 * 5 + 2 * 2);
  EXPECT_DOUBLE_EQ(s.tensPerGame(), 34.0 / 8);
  ASSERT_EQ(s.kinds.size(), 2u);
  EXPECT_EQ(s.kinds.at("2-katte-j").games, 7);
  EXPECT_EQ(s.kinds.at("2-katte-j").wins, 5);
  EXPECT_EQ(s.kinds.at("1-hide-n").wins, 1);
  // The eight games fall on one date and share a single entry, which holds the balance of the game
  // added last.
  ASSERT_EQ(s.days.size(), 1u);
  EXPECT_EQ(s.days.back().balance, 900);  // the day's last game
}

TEST(GameStatistics, WeeksAndDaysKeepTheirWindowsAndOrder) {
  GameStatistics s;
  DateTime start{2026, 1, 1, 10, 0, 0};  // a Thursday
  // One game a day from 1 January to 30 April, which is more than either window holds, so the
  // oldest entries must drop out.
  for (int d = 0; d < 120; ++d) s = s.with(game(d % 3 != 0, start.add_days(d), 100 + d));
  ASSERT_EQ(s.days.size(), GameStatistics::kDays);
  EXPECT_EQ(s.days.back().date, date_number(start.add_days(119)));
  // Days 90 to 119 remain, so the window runs from 20260401 to 20260430, both included.
  EXPECT_EQ(s.days.front().date, date_number(start.add_days(90)));
  ASSERT_EQ(s.weeks.size(), GameStatistics::kWeeks);
  for (std::size_t i = 1; i < s.weeks.size(); ++i) EXPECT_LT(s.weeks[i - 1].monday, s.weeks[i].monday);
  // Takes a date number apart: 20260427 gives 2026, then 202604 % 100 = 4, then 27.
  DateTime monday{s.weeks.back().monday / 10000, s.weeks.back().monday / 100 % 100, s.weeks.back().monday % 100};
  EXPECT_EQ(monday.day_of_week(), 1);

  // A clock set back files the game under the newest day and week kept.
  GameStatistics back = s.with(game(true, start, 7));
  EXPECT_EQ(back.days.size(), s.days.size());
  EXPECT_EQ(back.days.back().date, s.days.back().date);
  EXPECT_EQ(back.days.back().balance, 7);
  // The late game is added to the newest week's count and must not open a week in the past, which
  // would break the rising order checked above.
  EXPECT_EQ(back.weeks.back().count.games, s.weeks.back().count.games + 1);
}

TEST(GameStatistics, BalanceByDayCarriesTheLastKnownBalance) {
  DateTime today{2026, 3, 2, 12, 0, 0};  // the window crosses February's end
  GameStatistics s;
  s = s.with(game(true, today.add_days(-40), 500));  // before the window: carried in
  s = s.with(game(true, today.add_days(-10), 700));
  s = s.with(game(false, today.add_days(-10), 650));
  s = s.with(game(true, today, 800));
  auto by_day = s.balanceByDay(today);
  // The last slot is today and slot kDays - 1 - n is n days ago. The games of ten days ago are
  // therefore at kDays - 11, where 650 has replaced 700 as the day's later balance. The slot
  // before it still carries the 500 from before the window.
  ASSERT_EQ(by_day.size(), GameStatistics::kDays);
  EXPECT_EQ(by_day.front(), 500);
  EXPECT_EQ(by_day[GameStatistics::kDays - 12], 500);
  EXPECT_EQ(by_day[GameStatistics::kDays - 11], 650);
  EXPECT_EQ(by_day[GameStatistics::kDays - 2], 650);
  EXPECT_EQ(by_day.back(), 800);

  GameStatistics fresh = GameStatistics{}.with(game(true, today.add_days(-3), 42));
  auto partial = fresh.balanceByDay(today);
  // Before the first known game there is no balance to carry, so the slot is empty and not 0. The
  // game of three days ago fills kDays - 4.
  EXPECT_FALSE(partial[GameStatistics::kDays - 5].has_value());
  EXPECT_EQ(partial[GameStatistics::kDays - 4], 42);
}

TEST(GameStatistics, ReadsBackWhatItWrites) {
  GameStatistics s;
  DateTime d{2026, 12, 28, 9, 0, 0};
  // Twenty days from 28 December cross the end of the year, and the deck count runs from 1 to 4,
  // so the text holds several kinds, weeks and days.
  for (int i = 0; i < 20; ++i) s = s.with(game(i % 2 == 0, d.add_days(i), 1000 + i, 1 + i % 4));
  auto back = GameStatistics::from_json(s.to_json());
  ASSERT_TRUE(back);
  // Comparing the two texts covers every stored member without needing an equality operator.
  EXPECT_EQ(back->to_json(), s.to_json());
}

struct BadStored {
  const char* name;
  const char* text;
};

class GameStatisticsRefuses : public testing::TestWithParam<BadStored> {};

TEST_P(GameStatisticsRefuses, AStoredValueThatDoesNotRead) {
  EXPECT_FALSE(GameStatistics::from_json(GetParam().text)) << GetParam().text;
}

// The dates agree with each other: 20261221 is the Monday of the week that 20261224 falls in.
constexpr const char* kGood =
    R"({"v":1,"games":3,"wins":2,"zorvikots":0,"tens":9,"streak":1,"best":2,"kinds":{"2-katte-j":[3,2]},)"
    R"("weeks":[[20261221,3,2]],"days":[[20261224,1200]]})";

// Well-formed JSON is not enough to be read. 20260231 has the right digits but names 31 February,
// and 20261224 followed by 20261223 breaks the rising order of the days. A number too large for 64
// bits must be refused, not clipped or rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStatisticsRefuses,
    testing::Values(BadStored{"NotJson", "{games"}, BadStored{"Array", "[1,2]"},
                    BadStored{"OtherVersion", R"({"v":2,"games":0})"},
                    BadStored{"NegativeGames",
                              R"({"v":1,"games":-1,"wins":0,"zorvikots":0,"tens":0,"streak":0,"best":0,"kinds":{},"weeks":[],"days":[]})"},
                    BadStored{"MoreWinsThanGames",
                              R"({"v":1,"games":1,"wins":2,"zorvikots":0,"tens":0,"streak":0,"best":0,"kinds":{},"weeks":[],"days":[]})"},
                    BadStored{"GamesAsText",
                              R"({"v":1,"games":"3","wins":0,"zorvikots":0,"tens":0,"streak":0,"best":0,"kinds":{},"weeks":[],"days":[]})"},
                    BadStored{"BeyondSixtyFourBits",
                              R"({"v":1,"games":99999999999999999999,"wins":0,"zorvikots":0,"tens":0,"streak":0,"best":0,"kinds":{},"weeks":[],"days":[]})"},
                    BadStored{"MemberMissing", R"({"v":1,"games":0,"wins":0})"},
                    BadStored{"ImpossibleDate",
                              R"({"v":1,"games":1,"wins":1,"zorvikots":0,"tens":0,"streak":1,"best":1,"kinds":{},"weeks":[],"days":[[20260231,5]]})"},
                    BadStored{"DaysOutOfOrder",
                              R"({"v":1,"games":1,"wins":1,"zorvikots":0,"tens":0,"streak":1,"best":1,"kinds":{},"weeks":[],"days":[[20261224,5],[20261223,6]]})"},
                    BadStored{"KindAsNumber",
                              R"({"v":1,"games":1,"wins":1,"zorvikots":0,"tens":0,"streak":1,"best":1,"kinds":{"2-katte-j":4},"weeks":[],"days":[]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows that a text of this form is accepted, so the refusals above are not just a reader that
// turns everything down.
TEST(GameStatisticsRefuses, TheGoodFixtureReads) { EXPECT_TRUE(GameStatistics::from_json(kGood)); }

// What the stored text was before the store wrote it by hand: the JSON
// library's dump of the same object. Players' files hold this form.
std::string dumped_by_the_library(const GameStatistics& s) {
  nlohmann::json j;
  j["v"] = 1;
  j["games"] = s.all.games;
  j["wins"] = s.all.wins;
  j["zorvikots"] = s.zorvikots;
  j["tens"] = s.tens;
  j["streak"] = s.streak;
  j["best"] = s.bestStreak;
  // Must start as an object: a default json value is null, and with no kinds played it would be
  // dumped as null instead of {}. The arrays below are started explicitly for the same reason.
  nlohmann::json k = nlohmann::json::object();
  for (const auto& [name, c] : s.kinds) k[name] = nlohmann::json::array({c.games, c.wins});
  j["kinds"] = std::move(k);
  nlohmann::json w = nlohmann::json::array();
  for (const auto& week : s.weeks) w.push_back(nlohmann::json::array({week.monday, week.count.games, week.count.wins}));
  j["weeks"] = std::move(w);
  nlohmann::json d = nlohmann::json::array();
  for (const auto& day : s.days) d.push_back(nlohmann::json::array({day.date, day.balance}));
  j["days"] = std::move(d);
  return j.dump();
}

// The store as it was: parse what is stored, add the game, dump it.
std::string recorded_the_old_way(const std::optional<std::string>& stored, const FinishedGame& g) {
  // No stored text and a text that doesn't read both end as nullopt, and the game is then added to
  // empty figures.
  std::optional<GameStatistics> before = stored ? GameStatistics::from_json(*stored) : std::nullopt;
  return dumped_by_the_library(before.value_or(GameStatistics{}).with(g));
}

TEST(StatisticsText, AFewGamesAreStoredInThisExactText) {
  platform::MemorySettingsStore store;
  StatisticsStore stats(store);
  ASSERT_TRUE(stats.record(game(true, {2026, 12, 21, 9, 0, 0}, 1200)));
  ASSERT_TRUE(stats.record(game(false, {2026, 12, 24, 9, 0, 0}, 1100, 1, GameMode::Hide, false)));
  ASSERT_TRUE(stats.record(game(true, {2026, 12, 28, 9, 0, 0}, 1300)));
  // The first two games fall in the week of Monday 20261221, giving 2 games and 1 win, and the
  // third opens the week of 20261228. Tens are 5 + 2 + 5 = 12, and the loss in the middle keeps
  // the best streak at 1.
  EXPECT_EQ(store.get_string(StatisticsStore::kKey),
            R"({"best":1,"days":[[20261221,1200],[20261224,1100],[20261228,1300]],"games":3,)"
            R"("kinds":{"1-hide-n":[1,0],"2-katte-j":[2,2]},"streak":1,"tens":12,"v":1,)"
            R"("weeks":[[20261221,2,1],[20261228,1,1]],"wins":2,"zorvikots":0})");
}

// Each game's stored text against the old way of storing it, over games that
// fill and roll the windows, set the clock back, spread over every kind, and
// one the figures cannot read back (a negative balance: the next game puts it
// aside, as before).
TEST(StatisticsText, EveryGameStoresWhatTheOldStoreWrote) {
  platform::MemorySettingsStore store;
  StatisticsStore stats(store);
  DateTime start{2026, 9, 1, 10, 0, 0};
  std::optional<std::string> expected;
  for (int i = 0; i < 150; ++i) {
    // Whole-number division puts games 0 to 5 on days 0, 0, 1, 2, 2 and 3, so some days hold two
    // games. Game 149 lands on day 99, far enough to roll the window of days.
    DateTime when = i == 70 ? start : start.add_days(i * 2 / 3);  // game 70: the clock set back
    std::int64_t balance = i == 100 ? -5 : 1000 + i * 7;
    // Decks repeat every 4 games, the mode every 5 and the jokers every 2, so the combinations
    // keep changing.
    FinishedGame g = game(i % 3 != 1, when, balance, 1 + i % 4, i % 5 == 0 ? GameMode::Hide : GameMode::Katte,
                          i % 2 == 0);
    g.zorvikot = i % 11 == 0;
    std::string next = recorded_the_old_way(expected, g);
    ASSERT_TRUE(stats.record(g)) << i;
    ASSERT_EQ(store.get_string(StatisticsStore::kKey), next) << "game " << i;
    // The expected text is carried on from the reference side, so each game is compared after the
    // full history before it and not just as a single step.
    expected = next;
  }
  EXPECT_TRUE(store.has_key(StatisticsStore::kKeptAsideKey));  // game 101 put game 100's text aside
}

// A value written by someone else between two games (another copy of the
// game, a restored file) is what the next game adds to.
TEST(StatisticsText, AValueStoredByAnotherIsReadAgain) {
  platform::MemorySettingsStore store;
  StatisticsStore stats(store);
  ASSERT_TRUE(stats.record(game(true, {2026, 12, 24, 9, 0, 0})));
  // Two games are recorded first, so that figures remembered inside the store would show up as a
  // wrong total after the value is replaced.
  ASSERT_TRUE(stats.record(game(true, {2026, 12, 24, 10, 0, 0})));
  store.set_string(StatisticsStore::kKey, kGood);
  ASSERT_TRUE(stats.record(game(false, {2026, 12, 24, 11, 0, 0})));
  GameStatistics s = stats.read();
  // The replacing text holds 3 games and 2 wins, and the loss makes it 4 and 2. Counting on from
  // the store's own two games would give 3.
  EXPECT_EQ(s.all.games, 4);
  EXPECT_EQ(s.all.wins, 2);
  EXPECT_EQ(store.get_string(StatisticsStore::kKey),
            recorded_the_old_way(std::string(kGood), game(false, {2026, 12, 24, 11, 0, 0})));
}

struct OddName {
  const char* name;
  const char* stored;  // the kind's name as stored, between the quotes
};

class StatisticsKindNames : public testing::TestWithParam<OddName> {};

// A kind read from a stored value is written back escaped as the library did.
TEST_P(StatisticsKindNames, AreWrittenBackAsTheLibraryWroteThem) {
  // The name is pasted in as it stands, so a case must already be escaped as JSON text or the
  // whole value fails to read.
  std::string text = std::string(R"({"v":1,"games":1,"wins":1,"zorvikots":0,"tens":0,"streak":1,"best":1,"kinds":{")") +
                     GetParam().stored + R"(":[1,1]},"weeks":[],"days":[]})";
  auto s = GameStatistics::from_json(text);
  ASSERT_TRUE(s) << text;
  EXPECT_EQ(s->to_json(), dumped_by_the_library(*s));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatisticsKindNames,
                         testing::Values(OddName{"Plain", "2-katte-j"}, OddName{"Quote", R"(a\"b)"},
                                         OddName{"Backslash", R"(a\\b)"}, OddName{"Slash", R"(a\/b)"},
                                         OddName{"ShortEscapes", R"(\b\f\n\r\t)"},
                                         OddName{"Controls", R"(\u0001\u001f\u007f)"},
                                         OddName{"NotAscii", "\xc3\xa9\xe0\xa4\x95"},
                                         OddName{"EscapedNotAscii", R"(\u00e9)"}, OddName{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatisticsStore, ADamagedValueIsKeptAsideAndTheFiguresStartAgain) {
  platform::MemorySettingsStore store;
  store.set_string(StatisticsStore::kKey, "{\"v\":1,\"games\":");
  StatisticsStore stats(store);
  // Reading a text that breaks off gives empty figures and no failure. The text itself is moved
  // aside by the next recorded game.
  EXPECT_EQ(stats.read().all.games, 0);
  ASSERT_TRUE(stats.record(game(true, {2026, 12, 24, 21, 0, 0})));
  EXPECT_EQ(store.get_string(StatisticsStore::kKeptAsideKey), "{\"v\":1,\"games\":");
  GameStatistics s = stats.read();
  EXPECT_EQ(s.all.games, 1);
  EXPECT_EQ(s.all.wins, 1);

  // A value of another form is kept aside too.
  store.set_int(StatisticsStore::kKey, 12);
  ASSERT_TRUE(stats.record(game(false, {2026, 12, 24, 22, 0, 0})));
  EXPECT_EQ(stats.read().all.games, 1);
  // There is one place for kept values, so the number has replaced the damaged text put there
  // earlier. It is kept as an integer, not turned into text.
  EXPECT_EQ(store.get_int(StatisticsStore::kKeptAsideKey), 12);
}

TEST(StatisticsListener, RecordsAGameOnceWhenItIsPaid) {
  platform::MemorySettingsStore store;
  // The listener is called without a store, so it reaches this one through UserPrefs. The pointer
  // is cleared below before the local store is destroyed.
  UserPrefs::set_store(&store);
  GameOutcome o;
  o.winnerTeam = 1;
  o.isZorviKot = true;
  o.team1Score.clubZorvi = 2;
  o.team1Score.heartZorvi = 2;
  o.config = TableConfig::make(1, false, GameMode::Hide);
  // One game passes through five stages, each reported with the same outcome. If more than one of
  // them were recorded, the count below would be higher than 1.
  for (AfterGame m : {AfterGame::Decided, AfterGame::Paid, AfterGame::Shown, AfterGame::Counted, AfterGame::Settled})
    StatisticsListener::OnGameOver(o, m);
  GameStatistics s = StatisticsStore(store).read();
  UserPrefs::set_store(nullptr);
  EXPECT_EQ(s.all.games, 1);
  EXPECT_EQ(s.zorvikots, 1);
  // The winning team's 2 club and 2 heart entries add up to 4, with the other scores left at their
  // defaults.
  EXPECT_EQ(s.tens, 4);
  EXPECT_EQ(s.kinds.count("1-hide-n"), 1u);
}

}  // namespace
}  // namespace zorvi::game
