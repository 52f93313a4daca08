#include "stats/game_statistics.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zorvi::game {

using nlohmann::json;

namespace {

constexpr int kVersion = 1;
// Four deck counts, two modes, jokers or none: anything beyond is not ours.
constexpr std::size_t kMaxKinds = 64;
constexpr std::size_t kMaxText = 64 * 1024;

bool valid_date_number(std::int64_t n) {
  int year = static_cast<int>(n / 10000), month = static_cast<int>(n / 100 % 100), day = static_cast<int>(n % 100);
  return n > 0 && engine::DateTime{year, month, day, 0, 0, 0}.valid();
}


int monday_of(const engine::DateTime& d) { return date_number(d.date().add_days(-((d.day_of_week() + 6) % 7))); }

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
  return a + b;
}

// A count that reads: a whole number from 0 up.
std::optional<std::int64_t> count_of(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  auto v = j.get<std::int64_t>();
  if (v < 0) return std::nullopt;
  return v;
}

std::optional<GameStatistics::Count> pair_of(const json& j) {
  if (!j.is_array() || j.size() != 2) return std::nullopt;
  auto games = count_of(j[0]), wins = count_of(j[1]);
  if (!games || !wins || *wins > *games) return std::nullopt;
  return GameStatistics::Count{*games, *wins};
}

}  // namespace

int date_number(const engine::DateTime& d) { return d.year * 10000 + d.month * 100 + d.day; }

std::string table_kind(const TableConfig& config) {
  return std::to_string(config.deckCount) + (config.gameMode == GameMode::Hide ? "-hide-" : "-katte-") +
         (config.hasJoker ? "j" : "n");
}

GameStatistics GameStatistics::with(const FinishedGame& game) const {
  GameStatistics s = *this;
  auto add = [&](Count& c) {
    c.games = saturating_add(c.games, 1);
    if (game.won) c.wins = saturating_add(c.wins, 1);
  };
  add(s.all);
  if (game.zorvikot) s.zorvikots = saturating_add(s.zorvikots, 1);
  s.tens = saturating_add(s.tens, std::max(0, game.tensTaken));
  s.streak = game.won ? (s.streak == std::numeric_limits<int>::max() ? s.streak : s.streak + 1) : 0;
  s.bestStreak = std::max(s.bestStreak, s.streak);
  std::string kind = table_kind(game.config);
  if (s.kinds.count(kind) || s.kinds.size() < kMaxKinds) add(s.kinds[kind]);

  // A clock set back files the game under the newest week and day kept, so
  // the lists stay in order.
  int monday = monday_of(game.when);
  if (!s.weeks.empty() && monday <= s.weeks.back().monday) {
    add(s.weeks.back().count);
  } else {
    s.weeks.push_back({monday, {}});
    add(s.weeks.back().count);
    if (s.weeks.size() > kWeeks) s.weeks.erase(s.weeks.begin(), s.weeks.end() - kWeeks);
  }
  int today = date_number(game.when);
  if (!s.days.empty() && today <= s.days.back().date) {
    s.days.back().balance = game.balanceAfter;
  } else {
    s.days.push_back({today, game.balanceAfter});
    if (s.days.size() > kDays) s.days.erase(s.days.begin(), s.days.end() - kDays);
  }
  return s;
}

std::vector<std::optional<std::int64_t>> GameStatistics::balanceByDay(const engine::DateTime& today) const {
  std::vector<std::optional<std::int64_t>> out(kDays);
  engine::DateTime first = today.date().add_days(-static_cast<int>(kDays) + 1);
  std::optional<std::int64_t> carried;
  std::size_t next = 0;
  // The balance carried into the window from a day before it.
  int firstNumber = date_number(first);
  while (next < days.size() && days[next].date < firstNumber) carried = days[next++].balance;
  for (std::size_t i = 0; i < kDays; ++i) {
    int d = date_number(first.add_days(static_cast<int>(i)));
    while (next < days.size() && days[next].date <= d) carried = days[next++].balance;
    out[i] = carried;
  }
  return out;
}

std::string GameStatistics::to_json() const {
  json j;
  j["v"] = kVersion;
  j["games"] = all.games;
  j["wins"] = all.wins;
  j["zorvikots"] = zorvikots;
  j["tens"] = tens;
  j["streak"] = streak;
  j["best"] = bestStreak;
  json k = json::object();
  for (const auto& [name, c] : kinds) k[name] = json::array({c.games, c.wins});
  j["kinds"] = std::move(k);
  json w = json::array();
  for (const Week& week : weeks) w.push_back(json::array({week.monday, week.count.games, week.count.wins}));
  j["weeks"] = std::move(w);
  json d = json::array();
  for (const Day& day : days) d.push_back(json::array({day.date, day.balance}));
  j["days"] = std::move(d);
  return j.dump();
}

std::optional<GameStatistics> GameStatistics::from_json(std::string_view text) {
  if (text.size() > kMaxText) return std::nullopt;
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object() || j.value("v", 0) != kVersion) return std::nullopt;
  GameStatistics s;
  auto field = [&](const char* name) -> std::optional<std::int64_t> {
    auto it = j.find(name);
    return it == j.end() ? std::nullopt : count_of(*it);
  };
  auto games = field("games"), wins = field("wins"), zorvikots = field("zorvikots"), tens = field("tens"),
       streak = field("streak"), best = field("best");
  if (!games || !wins || !zorvikots || !tens || !streak || !best) return std::nullopt;
  if (*wins > *games || *streak > *best || *best > *games || *best > std::numeric_limits<int>::max())
    return std::nullopt;
  s.all = {*games, *wins};
  s.zorvikots = *zorvikots;
  s.tens = *tens;
  s.streak = static_cast<int>(*streak);
  s.bestStreak = static_cast<int>(*best);

  auto kinds = j.find("kinds");
  if (kinds == j.end() || !kinds->is_object() || kinds->size() > kMaxKinds) return std::nullopt;
  for (const auto& [name, value] : kinds->items()) {
    auto c = pair_of(value);
    if (!c || name.size() > 16) return std::nullopt;
    s.kinds[name] = *c;
  }
  auto weeks = j.find("weeks");
  if (weeks == j.end() || !weeks->is_array() || weeks->size() > kWeeks) return std::nullopt;
  for (const json& w : *weeks) {
    if (!w.is_array() || w.size() != 3) return std::nullopt;
    auto monday = count_of(w[0]);
    auto c = pair_of(json::array({w[1], w[2]}));
    if (!monday || !valid_date_number(*monday) || !c) return std::nullopt;
    if (!s.weeks.empty() && *monday <= s.weeks.back().monday) return std::nullopt;
    s.weeks.push_back({static_cast<int>(*monday), *c});
  }
  auto days = j.find("days");
  if (days == j.end() || !days->is_array() || days->size() > kDays) return std::nullopt;
  for (const json& d : *days) {
    if (!d.is_array() || d.size() != 2 || !d[1].is_number_integer()) return std::nullopt;
    auto date = count_of(d[0]);
    auto balance = count_of(d[1]);
    if (!date || !valid_date_number(*date) || !balance) return std::nullopt;
    if (!s.days.empty() && *date <= s.days.back().date) return std::nullopt;
    s.days.push_back({static_cast<int>(*date), *balance});
  }
  return s;
}

GameStatistics StatisticsStore::read() {
  if (!store_.has_key(kKey)) return {};
  auto s = GameStatistics::from_json(store_.get_string(kKey));
  return s ? *s : GameStatistics{};
}

bool StatisticsStore::record(const FinishedGame& game) {
  bool keptAside = false;
  auto result = store_.update_together(
      {kKey, kKeptAsideKey}, [&](const platform::SettingsStore::Values& current)
                                 -> std::optional<platform::SettingsStore::Values> {
        keptAside = false;
        GameStatistics before;
        platform::SettingsStore::Values out(2);
        if (current[0]) {
          const std::string* text = std::get_if<std::string>(&*current[0]);
          auto read = text ? GameStatistics::from_json(*text) : std::nullopt;
          if (read) {
            before = *read;
          } else {
            // Kept for a person to look at; the figures start again.
            keptAside = true;
            out[1] = text ? platform::SettingValue(text->substr(0, kMaxText)) : *current[0];
          }
        }
        out[0] = before.with(game).to_json();
        return out;
      });
  if (keptAside && result.changed)
    engine::Log::info("Statistics: the stored figures did not read; kept aside under ", kKeptAsideKey,
                      ", starting again");
  return result.changed;
}

}  // namespace zorvi::game
