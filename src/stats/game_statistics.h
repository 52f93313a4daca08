#pragma once
// The player's statistics: what every finished game adds, kept under one key
// of the stored settings ("Statistics") as a small JSON object, so a game's
// whole entry is written in one transaction (a kill leaves the old figures or
// the new ones, never half of each). Shown here by meaning; the stored text
// has its keys in sorted order and no spaces.
//
//   {"v":1,"games":12,"wins":7,"zorvikots":1,"tens":31,"streak":2,"best":4,
//    "kinds":{"2-katte-j":[9,5],"1-hide-n":[3,2]},
//    "weeks":[[20261221,5,3],...],   // Monday of the week, games, wins (12 weeks)
//    "days":[[20261224,5400],...]}   // date, balance after the day's last game (30 days)
//
// The older keys "GamesPlayed" and "GamesWon" stay as they are: they belong
// to the profile and the achievements. A stored value that does not read as
// the object above (another version, a damaged value) is logged once, put
// aside under "StatisticsKeptAside" and the figures start again from zero.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "platform/settings_store.h"
#include "rules/table_config.h"

namespace zorvi::game {

// A table kind as the statistics name it: "2-katte-j" (two decks, Katte,
// jokers) or "1-hide-n" (one deck, Hide, no jokers).
std::string table_kind(const TableConfig& config);

struct FinishedGame {
  TableConfig config;
  bool won = false;
  bool zorvikot = false;
  int tensTaken = 0;             // tens the human's side took
  std::int64_t balanceAfter = 0;  // the balance once the game was paid
  engine::DateTime when;
};

struct GameStatistics {
  struct Count {
    std::int64_t games = 0;
    std::int64_t wins = 0;
  };
  struct Week {
    int monday = 0;  // YYYYMMDD of the week's Monday
    Count count;
  };
  struct Day {
    int date = 0;  // YYYYMMDD
    std::int64_t balance = 0;
  };

  static constexpr std::size_t kWeeks = 12;
  static constexpr std::size_t kDays = 30;

  Count all;
  std::int64_t zorvikots = 0;
  std::int64_t tens = 0;  // over all games
  int streak = 0;         // wins in a row now
  int bestStreak = 0;
  std::map<std::string, Count> kinds;  // by table_kind
  std::vector<Week> weeks;             // oldest first, at most kWeeks
  std::vector<Day> days;               // oldest first, at most kDays

  double tensPerGame() const { return all.games ? static_cast<double>(tens) / all.games : 0.0; }

  // The figures with one more game.
  GameStatistics with(const FinishedGame& game) const;
  // The same, in place.
  void add(const FinishedGame& game);
  // The balance on each of the kDays days ending on `today` (oldest first):
  // a day with no game carries the day before's balance; days before the
  // first game recorded carry none.
  std::vector<std::optional<std::int64_t>> balanceByDay(const engine::DateTime& today) const;

  std::string to_json() const;
  // Nothing for a text that is not the object above.
  static std::optional<GameStatistics> from_json(std::string_view text);
};

// YYYYMMDD of a date.
int date_number(const engine::DateTime& d);

class StatisticsStore {
 public:
  static constexpr const char* kKey = "Statistics";
  static constexpr const char* kKeptAsideKey = "StatisticsKeptAside";

  explicit StatisticsStore(platform::SettingsStore& store) : store_(store) {}

  // The stored figures (zero when none, or when they do not read).
  GameStatistics read();
  // Adds one game in one transaction; false when it could not be stored.
  // The figures last written are kept in memory beside their text: while the
  // stored text is still that one, it is not parsed again.
  bool record(const FinishedGame& game);

 private:
  platform::SettingsStore& store_;
};

}  // namespace zorvi::game
