/*
 * Draws the statistics window from one stored snapshot: a list of totals, a table by kind, and two
 * charts. build_statistics_panel makes the window once and leaves it inactive, and activating it
 * runs Refresh through on_enable. Refresh empties the content object, reads a GameStatistics and
 * hands it to four drawing functions, which share nothing but that snapshot and their parent. Each
 * places its parts at fixed offsets, so a change in the size of one can run into its neighbour.
 */
#include "scenes/statistics_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "profile/user_prefs.h"
#include "rewards/achievement_interface.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "scenes/panel_parts.h"
#include "stats/game_statistics.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kSoft{1, 1, 1, 0.85f};
constexpr Color kLine{0.45f, 0.85f, 1.0f, 1};
constexpr Color kBar{0.45f, 0.9f, 0.5f, 1};
constexpr Color kGrid{1, 1, 1, 0.18f};
constexpr Color kChartBack{0, 0, 0, 0.35f};

// Positions are centres measured from the middle of the window, so x runs from -850 to 850. The
// charts take the right half, 390 - 380 = 10 to 770, and the figures and table the left, -770 to
// -70.
constexpr Vec2 kWindow{1700, 960};
constexpr Vec2 kBalanceChart{760, 250};
constexpr Vec2 kBalanceAt{390, 140};
constexpr Vec2 kWeeksChart{760, 190};
constexpr Vec2 kWeeksAt{390, -250};

// A caption of the text table, in the language's face and size.
engine::Label* caption(GameObject* parent, const char* key, Vec2 at, Vec2 size, float font, Color colour,
                       engine::TextAlign align = engine::TextAlign::Left) {
  // The key serves three times: as the object's name, as its first text and as the entry looked up
  // in the text table.
  return panel_parts::localized(widgets::label(parent, key, at, size, key, font, colour, align), key);
}

// A label the panel writes (figures, table kinds), drawn in the language's face.
engine::Label* written(GameObject* parent, std::string name, std::string text, Vec2 at, Vec2 size, float font,
                       Color colour, engine::TextAlign align) {
  return panel_parts::in_language(widgets::label(parent, std::move(name), at, size, std::move(text), font, colour, align));
}

// Rounds to the nearest whole percent: 2 of 3 is 66.67 and reads "67%". A whole of zero gives a
// dash, which also keeps the division from running on zero.
std::string percent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return "-";
  return std::to_string(static_cast<int>(std::lround(100.0 * static_cast<double>(part) / whole))) + "%";
}

// Rounds to tenths first and splits the integer afterwards, so a carry reaches the whole part:
// 2.96 becomes 30 tenths and reads "3.0". Meant for values of zero or more, since the remainder of
// a negative number keeps its sign.
std::string one_decimal(double v) {
  long tenths = std::lround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// "2 Decks, Katte, With Jokers" from "2-katte-j".
std::string kind_text(const std::string& kind) {
  if (kind.size() < 3) return kind;
  std::string deck = reward_text("deck_" + kind.substr(0, 1));
  // The dashes on both sides are part of the match, so the mode must stand between two other
  // parts. A kind without "-hide-" takes the mode_katte text.
  std::string mode = reward_text(kind.find("-hide-") != std::string::npos ? "mode_hide" : "mode_katte");
  std::string text = deck + ", " + mode;
  if (kind.back() == 'j') text += ", " + reward_text("with_jokers");
  return text;
}

// A straight stroke from a to b, `width` thick.
void stroke(GameObject* parent, Vec2 a, Vec2 b, float width, Color colour) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The picture is centred between the points and one width longer than their distance, so it
  // reaches half a width past each end and closes the corners where strokes meet. From (0,0) to
  // (30,40) with width 5 it is 55 long, centred at (15,20).
  GameObject* s = widgets::picture(parent, "stroke", {(a.x + b.x) / 2, (a.y + b.y) / 2}, {length + width, width},
                                   "solid", colour);
  // 57.29578 turns the radians of atan2 into degrees; the stroke above is turned by about 53.
  s->transform().set_local_euler_angles({0, 0, std::atan2(dy, dx) * 57.29578f});
}

void figures(GameObject* content, const GameStatistics& s) {
  struct Row {
    const char* key;
    std::string value;
  };
  // The values are made into text here so that counts, a percentage and a decimal can share one
  // loop. Before the first game the tens row shows a dash, without asking for an average.
  const Row rows[] = {
      {"stats_games", std::to_string(s.all.games)},
      {"stats_wins", std::to_string(s.all.wins)},
      {"stats_rate", percent(s.all.wins, s.all.games)},
      {"stats_zorvikots", std::to_string(s.zorvikots)},
      {"stats_tens", s.all.games ? one_decimal(s.tensPerGame()) : "-"},
      {"stats_streak", std::to_string(s.bestStreak)},
  };
  // Six rows at a step of 72 end at y = -60. A seventh would lie at -132 and run into the table's
  // heading at -150.
  float y = 300;
  for (const Row& r : rows) {
    widgets::picture(content, "row", {-420, y}, {700, 62}, "solid", {0, 0, 0, 0.3f});
    caption(content, r.key, {-500, y}, {500, 56}, 34, kSoft);
    written(content, std::string(r.key) + "_value", r.value, {-150, y}, {150, 56}, 38, kGold,
            engine::TextAlign::Right);
    y -= 72;
  }
}

void kinds_table(GameObject* content, const GameStatistics& s) {
  caption(content, "stats_by_table", {-420, -150}, {700, 56}, 36, kGold);
  std::vector<std::pair<std::string, GameStatistics::Count>> kinds(s.kinds.begin(), s.kinds.end());
  // Most played first. The sort is stable, so kinds with equal games keep the order they have in
  // s.kinds.
  std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second.games > b.second.games; });
  // Four rows from -210 at a step of 56 end at -378; the rest are dropped after sorting, so the
  // least played ones go.
  if (kinds.size() > 4) kinds.resize(4);
  float y = -210;
  for (const auto& [kind, count] : kinds) {
    written(content, "kind", kind_text(kind), {-480, y}, {580, 50}, 26, kSoft, engine::TextAlign::Left);
    written(content, "kind_games", std::to_string(count.wins) + " / " + std::to_string(count.games), {-185, y},
            {130, 50}, 28, kSoft, engine::TextAlign::Right);
    written(content, "kind_rate", percent(count.wins, count.games), {-90, y}, {80, 50}, 28, kGold,
            engine::TextAlign::Right);
    y -= 56;
  }
}

void balance_chart(GameObject* content, const GameStatistics& s) {
  caption(content, "stats_balance", {kBalanceAt.x, kBalanceAt.y + kBalanceChart.y / 2 + 45}, {kBalanceChart.x, 56},
          34, kGold);
  GameObject* area = widgets::picture(content, "balance_chart", kBalanceAt, kBalanceChart, "solid", kChartBack);
  auto by_day = s.balanceByDay(engine::clock().now());
  // The range starts from the first recorded day and not from zero, so that small changes in a
  // large balance stay visible. Until `any` is set, the zeros here mean nothing.
  std::int64_t low = 0, high = 0;
  bool any = false;
  for (const auto& v : by_day)
    if (v) {
      low = any ? std::min(low, *v) : *v;
      high = any ? std::max(high, *v) : *v;
      any = true;
    }
  if (!any) {
    caption(area, "stats_none", {0, 0}, {kBalanceChart.x - 40, 60}, 32, kSoft, engine::TextAlign::Center);
    return;
  }
  // A balance that never changed would make the scale divide by zero. With 500 on each recorded
  // day the labels read 500 and 501 and the line runs along the bottom.
  if (high == low) high = low + 1;
  // The plot is 640 by 200. Its centre is moved 40 to the right, so it spans x from -280 to 360
  // and leaves the left edge to the two labels.
  const float w = kBalanceChart.x - 120, h = kBalanceChart.y - 50;
  for (int g = 0; g <= 2; ++g) widgets::picture(area, "grid", {40, -h / 2 + g * h / 2}, {w, 2}, "solid", kGrid);
  written(area, "high", std::to_string(high), {-kBalanceChart.x / 2 + 45, h / 2}, {90, 36}, 22, kSoft,
          engine::TextAlign::Right);
  written(area, "low", std::to_string(low), {-kBalanceChart.x / 2 + 45, -h / 2}, {90, 36}, 22, kSoft,
          engine::TextAlign::Right);
  // Maps a day's index and balance into the plot. Index 0 lands on x = -280 and the last on 360,
  // which needs at least two entries in by_day. With low 100 and high 250, a balance of 175 gives
  // y = -100 + 200 * 75 / 150 = 0.
  auto at = [&](std::size_t i, std::int64_t v) {
    float x = 40 - w / 2 + w * static_cast<float>(i) / static_cast<float>(by_day.size() - 1);
    float y = -h / 2 + h * static_cast<float>(v - low) / static_cast<float>(high - low);
    return Vec2{x, y};
  };
  std::optional<Vec2> last;
  for (std::size_t i = 0; i < by_day.size(); ++i) {
    // A day without a balance gets no point, and `last` stays as it was, so the next stroke
    // bridges the gap in a straight line.
    if (!by_day[i]) continue;
    Vec2 p = at(i, *by_day[i]);
    if (last) stroke(area, *last, p, 5, kLine);
    widgets::picture(area, "point", p, {11, 11}, "solid", kLine);
    last = p;
  }
}

void weeks_chart(GameObject* content, const GameStatistics& s) {
  caption(content, "stats_weeks", {kWeeksAt.x, kWeeksAt.y + kWeeksChart.y / 2 + 45}, {kWeeksChart.x, 56}, 34, kGold);
  GameObject* area = widgets::picture(content, "weeks_chart", kWeeksAt, kWeeksChart, "solid", kChartBack);
  if (s.weeks.empty()) {
    caption(area, "stats_none", {0, 0}, {kWeeksChart.x - 40, 60}, 32, kSoft, engine::TextAlign::Center);
    return;
  }
  // The 60 held back leaves room above a full bar for its percentage: bars stand on y = -75, a
  // full one ends at 55 and its label is centred at 71.
  const float h = kWeeksChart.y - 60;
  const float slot = (kWeeksChart.x - 40) / GameStatistics::kWeeks;
  // Marks a rate of one half: -75 + 130 / 2 = -10.
  widgets::picture(area, "half", {0, -10}, {kWeeksChart.x - 40, 2}, "solid", kGrid);
  // The newest week on the right.
  const std::size_t first = GameStatistics::kWeeks - s.weeks.size();
  for (std::size_t i = 0; i < s.weeks.size(); ++i) {
    const auto& c = s.weeks[i].count;
    float rate = c.games ? static_cast<float>(c.wins) / static_cast<float>(c.games) : 0;
    // Centre of the week's slot. If kWeeks is 12, a slot is 60 wide, and the last of three stored
    // weeks has index 9 + 2 = 11, so x = -380 + 20 + 60 * 11.5 = 330. There must be no more than
    // kWeeks entries, as `first` is unsigned.
    float x = -kWeeksChart.x / 2 + 20 + slot * (static_cast<float>(first + i) + 0.5f);
    // A week without a win still shows a stub 4 high, so it can be told from a slot with no week.
    float bar = std::max(4.0f, h * rate);
    widgets::picture(area, "bar", {x, -h / 2 - 10 + bar / 2}, {slot * 0.62f, bar}, "solid", kBar);
    written(area, "bar_rate", percent(c.wins, c.games), {x, -h / 2 - 10 + bar + 16}, {slot, 30}, 20, kSoft,
            engine::TextAlign::Center);
  }
}

}  // namespace

void StatisticsPanel::Refresh() {
  GameObject* c = content.get();
  if (!c) return;
  // The last drawing goes first, or each opening would add another on top of it.
  for (const auto& child : c->children()) engine::destroy(child.get());
  GameStatistics s = StatisticsStore(UserPrefs::store()).read();
  figures(c, s);
  kinds_table(c, s);
  balance_chart(c, s);
  weeks_chart(c, s);
}

StatisticsPanel* build_statistics_panel(GameObject* parent) {
  GameObject* root = engine::create_object("StatisticsPanel", parent);
  // Inactive before the component is added, so the first reading waits until the window is opened.
  root->set_active(false);
  widgets::cover(root, "dim", {0, 0, 0, 0.6f});
  GameObject* panel = widgets::picture(root, "panel", {0, 0}, kWindow, "ui/panel");
  caption(panel, "stats_title", {0, kWindow.y / 2 - 60}, {kWindow.x - 300, 80}, 56, kGold, engine::TextAlign::Center);
  widgets::button(panel, "close", {kWindow.x / 2 - 70, kWindow.y / 2 - 70}, {90, 90}, "ui/close", "")
      ->on_click.subscribe([root] { root->set_active(false); });
  // The component sits on root, the object that is switched on and off, so each opening reaches
  // its on_enable.
  auto* manager = root->add_component<StatisticsPanel>();
  // A child of its own, so that Refresh can clear it without losing the title and the close
  // button.
  manager->content = engine::create_object("content", panel);
  panel_fit::fit(panel, kWindow);
  return manager;
}

}  // namespace zorvi::game
