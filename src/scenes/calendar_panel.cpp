// The daily rewards' calendar: seven day tiles (the one to claim today in
// gold, those taken with a tick), the claim control and when the next
// reward is due.
#include <string>

#include "engine/sequence.h"
#include "scenes/menu_widgets.h"
#include "scenes/rewards_panels.h"

namespace zorvi::game {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace panel_parts;

constexpr Vec2 kTile{206, 290};
constexpr float kTileGap = 18;

// While the window shows, the tiles and the time left follow the clock (a
// new day, a minute less to wait).
class CalendarView : public engine::Behaviour {
 public:
  DailyRewardCalendar* calendar = nullptr;

 protected:
  void on_enable() override {
    if (calendar) calendar->Refresh();
    start_sequence(follow());
  }

 private:
  engine::Sequence follow() {
    for (;;) {
      co_await engine::wait_real_seconds(1);
      if (calendar) calendar->Refresh();
    }
  }
};

}  // namespace

DailyRewardCalendar* build_calendar_panel(GameObject* parent) {
  GameObject* manager = engine::create_object("DailyRewardCalendar", parent);
  manager->set_active(false);
  auto* calendar = manager->add_component<DailyRewardCalendar>();
  GameObject* root = engine::create_object("CalendarPanel", parent);
  GameObject* panel = window(root, {1720, 760}, "daily_reward");
  for (int i = 0; i < DailyRewardCalendar::kDays; ++i) {
    const float x = (static_cast<float>(i) - 3) * (kTile.x + kTileGap);
    GameObject* tile = engine::create_object("day" + std::to_string(i + 1), panel);
    tile->transform().set_local_position({x, 70, 0});
    widgets::picture(tile, "frame", {0, 0}, kTile, "ui/panel_light");
    in_language(widgets::label(tile, "day", {0, 105}, {190, 56}, "", 34, {0.3f, 0.18f, 0.05f, 1}));
    widgets::picture(tile, "picture", {0, 5}, {120, 120}, "ui/coin");
    widgets::label(tile, "coins", {0, -95}, {190, 56}, "", 40, {0.45f, 0.25f, 0, 1});
    GameObject* tick = widgets::picture(tile, "tick", {62, 60}, {70, 70}, "ui/tick");
    tick->set_active(false);
    calendar->dayTiles[static_cast<std::size_t>(i)] = tile;
  }
  localized(widgets::label(panel, "missedDay", {0, -125}, {1400, 50}, "calendar_missed_day", 30, kSoft),
            "calendar_missed_day");
  calendar->infoText = in_language(widgets::label(panel, "info", {0, -200}, {1300, 60}, "", 40, kGold));
  engine::Button* claim = widgets::button(panel, "claim", {0, -305}, {320, 100}, "ui/button_green", "", 40);
  localized(widgets::label(claim->game_object(), "caption", {0, 3}, {280, 76}, "collect", 42), "collect");
  claim->on_click.subscribe([calendar] { calendar->Claim(); });
  calendar->claimButton = claim;
  calendar->Panel = root;
  root->add_component<CalendarView>()->calendar = calendar;
  root->set_active(false);
  manager->set_active(true);
  return calendar;
}

DailyRewardCalendar* open_calendar_panel(GameObject* menu) {
  // The claims are paid by the daily reward's handler, which shows the prize.
  if (!DailyRewardsInterface::instance) build_daily_reward_panel(menu);
  DailyRewardCalendar* calendar = DailyRewardCalendar::instance ? DailyRewardCalendar::instance : build_calendar_panel(menu);
  if (GameObject* panel = calendar->Panel.get()) panel->set_active(true);
  calendar->Refresh();
  return calendar;
}

}  // namespace zorvi::game
