/*
 * Adds each finished game to running totals, per-kind counts and short week and day lists, and
 * turns these into one JSON text and back. StatisticsStore::record takes the stored text inside a
 * store transaction, adds the game and writes the new text in its place. to_json fixes the form,
 * while from_json and reads_back apply matching limits, so a change to a field or bound concerns
 * all three. A per-thread copy of the last text and its figures spares a parse while the stored
 * text stays the same.
 */
#include "stats/game_statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zorvi::game {

using nlohmann::json;

namespace {

// from_json refuses any other version, and record() then puts the old value aside and starts from
// zero, so raising this number resets players' figures unless from_json also learns the older
// form.
constexpr int kVersion = 1;
// Four deck counts, two modes, jokers or none: anything beyond is not ours.
constexpr std::size_t kMaxKinds = 64;
constexpr std::size_t kMaxText = 64 * 1024;

bool valid_date_number(std::int64_t n) {
  int year = static_cast<int>(n / 10000), month = static_cast<int>(n / 100 % 100), day = static_cast<int>(n % 100);
  return n > 0 && engine::DateTime{year, month, day, 0, 0, 0}.valid();
}


// A weekday value of 1 goes back (1 + 6) % 7 = 0 days and a value of 0 goes back 6, so a Sunday
// files under the Monday before it.
int monday_of(const engine::DateTime& d) { return date_number(d.date().add_days(-((d.day_of_week() + 6) % 7))); }

// Stops at the largest value instead of overflowing, which is undefined for signed numbers. The
// test subtracts b from the maximum because a + b could itself overflow. A negative b has no
// guard; the callers here pass 1 or a value clamped to 0 or more.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
  return a + b;
}

// A count that reads: a whole number from 0 up.
std::optional<std::int64_t> count_of(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  // The parser holds whole numbers without a minus sign as unsigned, so a value above the signed
  // maximum is refused here before the cast could turn it negative.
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

// These names are keys in the stored figures: changing their form would split a kind's counts in
// two, and a name longer than 16 characters makes from_json refuse the whole text.
std::string table_kind(const TableConfig& config) {
  return std::to_string(config.deckCount) + (config.gameMode == GameMode::Hide ? "-hide-" : "-katte-") +
         (config.hasJoker ? "j" : "n");
}

GameStatistics GameStatistics::with(const FinishedGame& game) const {
  GameStatistics s = *this;
  s.add(game);
  return s;
}

void GameStatistics::add(const FinishedGame& game) {
  GameStatistics& s = *this;
  auto add = [&](Count& c) {
    c.games = saturating_add(c.games, 1);
    if (game.won) c.wins = saturating_add(c.wins, 1);
  };
  add(s.all);
  if (game.zorvikot) s.zorvikots = saturating_add(s.zorvikots, 1);
  s.tens = saturating_add(s.tens, std::max(0, game.tensTaken));
  // A loss sets the run to 0. bestStreak is raised right after, so it stays at least as large as
  // streak, which from_json demands.
  s.streak = game.won ? (s.streak == std::numeric_limits<int>::max() ? s.streak : s.streak + 1) : 0;
  s.bestStreak = std::max(s.bestStreak, s.streak);
  std::string kind = table_kind(game.config);
  // A known kind still counts when the map is full; a new one is then left out here, while the
  // totals above include the game.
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
    // Later games of the day replace the figure, so the day ends with the balance after its last
    // game.
    s.days.back().balance = game.balanceAfter;
  } else {
    s.days.push_back({today, game.balanceAfter});
    if (s.days.size() > kDays) s.days.erase(s.days.begin(), s.days.end() - kDays);
  }
}

// Walks the stored days and the window side by side, since both run oldest first. With today at
// 20261224 the window starts 29 days back, on 20261125. Stored days later than today are not
// reached.
std::vector<std::optional<std::int64_t>> GameStatistics::balanceByDay(const engine::DateTime& today) const {
  std::vector<std::optional<std::int64_t>> out(kDays);
  engine::DateTime first = today.date().add_days(-static_cast<int>(kDays) + 1);
  std::optional<std::int64_t> carried;
  std::size_t next = 0;
  // The balance carried into the window from a day before it.
  int firstNumber = date_number(first);
  while (next < days.size() && days[next].date < firstNumber) carried = days[next++].balance;
  // With 500 stored for 20261201 and 700 for 20261204, the first three days of December give 500
  // and the fourth gives 700, which then carries on.
  for (std::size_t i = 0; i < kDays; ++i) {
    int d = date_number(first.add_days(static_cast<int>(i)));
    while (next < days.size() && days[next].date <= d) carried = days[next++].balance;
    out[i] = carried;
  }
  return out;
}

namespace {

// The stored text is written by hand, once a game, in exactly the form the
// JSON library's dump() gives for the same object (keys in sorted order, no
// spaces, its escapes): players' files hold that form.
void put_number(std::string& out, std::int64_t n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, end);
}

// A kind's name between quotes, escaped as dump() escapes it (the names read
// from a stored value are valid UTF-8: the parser saw to that).
void put_name(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

// Each field name carries the punctuation that closes the section before it, so fields cannot be
// reordered without moving the brackets too. An empty list or map comes out as [] or {}.
std::string GameStatistics::to_json() const {
  std::string out;
  out.reserve(160 + 24 * kinds.size() + 32 * weeks.size() + 24 * days.size());
  auto field = [&](const char* name, std::int64_t value) {
    out += name;
    put_number(out, value);
  };
  // The keys in the order dump() sorts them.
  field("{\"best\":", bestStreak);
  out += ",\"days\":[";
  for (std::size_t i = 0; i < days.size(); ++i) {
    out += i ? ",[" : "[";
    put_number(out, days[i].date);
    out += ',';
    put_number(out, days[i].balance);
    out += ']';
  }
  field("],\"games\":", all.games);
  out += ",\"kinds\":{";
  bool first = true;
  for (const auto& [name, c] : kinds) {
    if (!first) out += ',';
    first = false;
    put_name(out, name);
    out += ":[";
    put_number(out, c.games);
    out += ',';
    put_number(out, c.wins);
    out += ']';
  }
  field("},\"streak\":", streak);
  field(",\"tens\":", tens);
  field(",\"v\":", kVersion);
  out += ",\"weeks\":[";
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    out += i ? ",[" : "[";
    put_number(out, weeks[i].monday);
    out += ',';
    put_number(out, weeks[i].count.games);
    out += ',';
    put_number(out, weeks[i].count.wins);
    out += ']';
  }
  field("],\"wins\":", all.wins);
  field(",\"zorvikots\":", zorvikots);
  out += '}';
  return out;
}

// One bad part refuses the whole text, so the caller gets no partly filled figures. The length is
// tested before parsing, and a syntax error gives a discarded value, which is not an object.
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
  // Figures built up by add() keep these relations. The bound on best also covers streak, which is
  // no larger, so the two casts to int below keep their values.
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
    // Dates must rise strictly: add() compares with the last entry alone and balanceByDay walks
    // the list in order, so an older date in the middle would upset both.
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

// Reads without writing: a value that does not parse gives zero figures but stays stored until
// record() puts it aside.
GameStatistics StatisticsStore::read() {
  if (!store_.has_key(kKey)) return {};
  auto s = GameStatistics::from_json(store_.get_string(kKey));
  return s ? *s : GameStatistics{};
}

namespace {
// Whether from_json would give these figures back from their text: the same
// checks, on the figures themselves. A figure from_json refuses (a negative
// balance, a date that is none) must not live on in memory when the stored
// text would be put aside on the next read.
bool reads_back(const GameStatistics& s) {
  auto pair = [](const GameStatistics::Count& c) { return c.games >= 0 && c.wins >= 0 && c.wins <= c.games; };
  if (!pair(s.all) || s.zorvikots < 0 || s.tens < 0 || s.streak < 0 || s.streak > s.bestStreak ||
      s.bestStreak > s.all.games || s.kinds.size() > kMaxKinds || s.weeks.size() > GameStatistics::kWeeks ||
      s.days.size() > GameStatistics::kDays)
    return false;
  for (const auto& [name, c] : s.kinds)
    if (name.size() > 16 || !pair(c)) return false;
  for (std::size_t i = 0; i < s.weeks.size(); ++i)
    if (!valid_date_number(s.weeks[i].monday) || !pair(s.weeks[i].count) ||
        (i && s.weeks[i].monday <= s.weeks[i - 1].monday))
      return false;
  for (std::size_t i = 0; i < s.days.size(); ++i)
    if (!valid_date_number(s.days[i].date) || s.days[i].balance < 0 || (i && s.days[i].date <= s.days[i - 1].date))
      return false;
  return true;
}

// The text this thread last stored and the figures it holds.
struct LastWritten {
  std::string text;
  GameStatistics figures;
};
thread_local std::optional<LastWritten> lastWritten;
}  // namespace

bool StatisticsStore::record(const FinishedGame& game) {
  bool keptAside = false;
  LastWritten written;
  auto result = store_.update_together(
      {kKey, kKeptAsideKey}, [&](const platform::SettingsStore::Values& current)
                                 -> std::optional<platform::SettingsStore::Values> {
        // Each run of this function resets its results and works from the values it is given, so
        // running it again would not count the game twice.
        keptAside = false;
        GameStatistics& after = written.figures;
        after = {};
        platform::SettingsStore::Values out(2);
        if (current[0]) {
          const std::string* text = std::get_if<std::string>(&*current[0]);
          // The whole text is compared, so a value changed elsewhere is parsed afresh instead of
          // being overwritten from the remembered figures.
          if (text && lastWritten && *text == lastWritten->text) {
            after = lastWritten->figures;
          } else if (auto read = text ? GameStatistics::from_json(*text) : std::nullopt) {
            after = std::move(*read);
          } else {
            // Kept for a person to look at; the figures start again.
            keptAside = true;
            out[1] = text ? platform::SettingValue(text->substr(0, kMaxText)) : *current[0];
          }
        }
        after.add(game);
        written.text = after.to_json();
        out[0] = written.text;
        return out;
      });
  // Remembered only when the text was stored and from_json would accept it; otherwise the next
  // record() has to read the stored value again.
  if (result.changed && written.text.size() <= kMaxText && reads_back(written.figures))
    lastWritten = std::move(written);
  else
    lastWritten.reset();
  if (keptAside && result.changed)
    engine::Log::info("Statistics: the stored figures did not read; kept aside under ", kKeptAsideKey,
                      ", starting again");
  return result.changed;
}

}  // namespace zorvi::game
