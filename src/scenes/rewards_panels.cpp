/*
 * Builds the menu's reward windows and joins each to the manager that runs it. A builder creates a
 * hidden root with its window, puts the manager on a separate object under the same parent, then
 * hands it the objects it will fill, show or hide. The achievement and quest boards also get a row
 * template, which creates one row in their container and works out its place from the rows already
 * there. build_reward_panels runs the builders in order and gathers the managers, after making
 * sure that a text manager exists.
 */
#include "scenes/rewards_panels.h"

#include <string>

#include "rewards/coin_burst.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game {

namespace {

using namespace panel_parts;
using engine::GameObject;
using engine::Vec2;

// Where the row about to be added under `content` goes: `columns` columns,
// filled top to bottom.
Vec2 next_row_place(GameObject* content, int columns, Vec2 row, float top, float gap) {
  // Destroyed children can still be in the list, so they are skipped; counting them would leave
  // gaps when a board builds its rows again.
  int index = 0;
  for (const auto& child : content->children())
    if (!child->is_destroyed()) ++index;
  const int rows_per_column = columns > 1 ? 6 : 1000;
  const int column = index / rows_per_column;
  const int line = index % rows_per_column;
  const float width = row.x + gap;
  const float x = columns > 1 ? (static_cast<float>(column) - (columns - 1) / 2.0f) * width : 0;
  return {x, top - static_cast<float>(line) * (row.y + gap)};
}

// One row: icon, title, description, reward, progress and the claim button.
engine::Template row_template(int columns, Vec2 row, float top) {
  // The sizes are captured by value because the board keeps the template after the builder has
  // returned.
  return [columns, row, top](GameObject* content) {
    // The place is worked out before the row is created; afterwards the row would count itself and
    // land one place too far.
    const Vec2 at = next_row_place(content, columns, row, top, 14);
    GameObject* o = widgets::picture(content, "row", at, row, "ui/panel_light", {0.35f, 0.3f, 0.5f, 0.9f});
    auto* item = o->add_component<AchievemetItem>();
    const float left = -row.x / 2;
    item->icon = widgets::picture(o, "icon", {left + 60, 0}, {84, 84}, "ui/sparkle")->get_component<engine::Image>();
    // The 480 units taken off leave room for the icon on the left and the reward and button on the
    // right. In a row 880 wide the text is 400 wide and centred at -120, so it runs from -320 to
    // 80, and the coin's centre is at 110.
    const float text_w = row.x - 480;
    const float text_x = left + 120 + text_w / 2;
    item->achivementName =
        in_language(widgets::label(o, "name", {text_x, 24}, {text_w, 50}, "", 36, kGold, engine::TextAlign::Left));
    item->description =
        in_language(widgets::label(o, "description", {text_x, -26}, {text_w, 44}, "", 28, kSoft, engine::TextAlign::Left));
    widgets::picture(o, "coin", {row.x / 2 - 330, 22}, {40, 40}, "ui/coin");
    item->rewardText = widgets::label(o, "reward", {row.x / 2 - 250, 22}, {110, 44}, "", 32, kGold, engine::TextAlign::Left);
    item->condition = widgets::label(o, "condition", {row.x / 2 - 270, -28}, {160, 40}, "", 30, kSoft);
    item->claim = widgets::button(o, "claim", {row.x / 2 - 100, 0}, {170, 84}, "ui/button_green", "", 30);
    // The row writes its caption ("Claim", then "Claimed").
    in_language(widgets::label(item->claim->game_object(), "caption", {0, 3}, {150, 60}, "", 30));
    return o;
  };
}

}  // namespace

AchievementInterface* build_achievements_panel(GameObject* parent) {
  GameObject* root = engine::create_object("AchievementsPanel", parent);
  root->set_active(false);
  // Two columns of six rows; where the canvas has the height for them, all
  // twelve in one column of wider rows.
  constexpr float kLine = 118 + 14;
  // The second column's six rows need 6 * 132 = 792 more units, so the single column is used from
  // a room height of 1812.
  const bool one_column = panel_fit::room().y >= 1020 + 6 * kLine;
  const Vec2 size{1860, one_column ? 1020 + 6 * kLine : 1020};
  GameObject* panel = window(root, size, "achievements");
  GameObject* content = engine::create_object("Content", panel);
  content->transform().set_local_position({0, -20, 0});
  auto* board = engine::create_object("AchievementInterface", parent)->add_component<AchievementInterface>();
  board->achivement = authored_achievements();
  board->AchievementBoard = root;
  board->Content = content;
  // The taller window's top edge rises by half the added height, which is three lines, so the
  // first row's top rises by the same: 330 + 396 = 726. Either way the first row's centre is 200
  // below the window's top edge, counting the container's shift of 20.
  board->AchivementPrefab =
      one_column ? row_template(1, {1760, 118}, 330 + 3 * kLine) : row_template(2, {880, 118}, 330);
  return board;
}

DailyQuest* build_quests_panel(GameObject* parent) {
  GameObject* root = engine::create_object("QuestsPanel", parent);
  root->set_active(false);
  GameObject* panel = window(root, {1400, 720}, "daily_quests");
  GameObject* content = engine::create_object("Content", panel);
  auto* board = engine::create_object("DailyQuest", parent)->add_component<DailyQuest>();
  board->achivement = authored_daily_quests();
  board->AchievementBoard = root;
  board->Content = content;
  // Rows are 140 + 14 = 154 apart, so three of them are centred at 150, -4 and -158. A fourth
  // would reach down to -382, past the window's lower edge at -360.
  board->AchivementPrefab = row_template(1, {1240, 140}, 150);
  return board;
}

DailyRewardsInterface* build_daily_reward_panel(GameObject* parent) {
  GameObject* root = engine::create_object("DailyRewardPanel", parent);
  root->set_active(false);
  GameObject* panel = window(root, {900, 620}, "daily_reward");
  auto* reward = engine::create_object("DailyRewards", parent)->add_component<DailyRewardsInterface>();
  reward->panelReward = root;
  reward->imageReward = widgets::picture(panel, "image", {0, 40}, {200, 200}, "ui/coin")->get_component<engine::Image>();
  reward->textReward = in_language(widgets::label(panel, "text", {0, -130}, {760, 80}, "", 48, kGold));
  // The button only hides the panel; it grants nothing itself.
  widgets::button(panel, "ok", {0, -230}, {280, 100}, "ui/button_green", "", 40)
      ->on_click.subscribe([root] { root->set_active(false); });
  // The lookup relies on the name "ok" given to the button just above; rename both together.
  localized(widgets::label(panel->find_child("ok"), "caption", {0, 3}, {240, 70}, "collect", 40), "collect");
  return reward;
}

GameObject* build_coin_burst(GameObject* parent) {
  GameObject* burst = engine::create_object("CoinBurst", parent);
  burst->add_component<CoinBurst>();
  return burst;
}

MagicChest* build_chest_panel(GameObject* parent) {
  // The manager's object stays inactive until its fields are set: the chest
  // reads them when it wakes.
  GameObject* manager = engine::create_object("MagicChest", parent);
  manager->set_active(false);
  auto* chest = manager->add_component<MagicChest>();

  GameObject* buttons = engine::create_object("ChestButtons", parent);
  buttons->transform().set_local_position({-720, -420, 0});
  GameObject* root = engine::create_object("ChestPanel", parent);
  auto open = [root] { root->set_active(true); };
  // This button and collectButton share one place and both only open the window. The treasure is
  // collected by the window's own collectWindowButton.
  engine::Button* timer = widgets::button(buttons, "TimerButon", {0, 0}, {300, 110}, "ui/button_blue", "", 40);
  widgets::label(timer->game_object(), "text", {0, 3}, {260, 80}, "", 44);
  timer->on_click.subscribe(open);
  engine::Button* collect = widgets::button(buttons, "collectButton", {0, 0}, {300, 110}, "ui/button_gold", "", 40);
  widgets::picture(collect->game_object(), "coin", {-90, 3}, {56, 56}, "ui/coin");
  widgets::label(collect->game_object(), "text", {30, 3}, {180, 80}, "", 44);
  collect->on_click.subscribe(open);

  GameObject* panel = window(root, {1500, 820}, "magic_chest");
  // The first picture is named by the component's own chestEmpty field, so the component has to
  // exist before the window is filled.
  chest->chest = widgets::picture(panel, "chest", {0, 150}, {220, 220}, chest->chestEmpty)->get_component<engine::Image>();
  chest->infoText = in_language(widgets::label(panel, "info", {0, 5}, {1100, 70}, "", 44, kGold));
  for (int i = 0; i < MagicChest::kSteps; ++i) {
    // Step centres run from -600 to 600 in strides of 240; with tiles 210 wide that leaves 30
    // between neighbours for six steps.
    GameObject* item = widgets::picture(panel, "step" + std::to_string(i), {-600.0f + 240.0f * static_cast<float>(i), -160},
                                        {210, 150}, "ui/panel_light");
    GameObject* t = engine::create_object("Timer", item);
    t->transform().set_local_position({0, 35, 0});
    widgets::label(t, "text", {0, 0}, {190, 56}, "", 38, engine::Color::black());
    GameObject* c = engine::create_object("Coins", item);
    c->transform().set_local_position({20, -30, 0});
    // The coin hangs on the step, not on Coins, so hiding Coins alone would leave it in view.
    widgets::picture(item, "coin", {-55, -30}, {44, 44}, "ui/coin");
    widgets::label(c, "text", {0, 0}, {130, 50}, "", 36, {0.45f, 0.3f, 0, 1});
    chest->rewardsGameObj[static_cast<std::size_t>(i)] = item;
  }
  engine::Button* take = widgets::button(panel, "collectWindowButton", {0, -320}, {300, 100}, "ui/button_green", "", 40);
  localized(widgets::label(take->game_object(), "caption", {0, 3}, {260, 70}, "collect", 40), "collect");
  take->on_click.subscribe([chest] { chest->OnCollectTreaure(); });
  engine::Button* close = widgets::button(panel, "closeWindowButton", {0, -320}, {300, 100}, "ui/button_red", "", 40);
  localized(widgets::label(close->game_object(), "caption", {0, 3}, {260, 70}, "close", 40), "close");
  close->on_click.subscribe([root] { root->set_active(false); });
  GameObject* burst = engine::create_object("coinExplosion", panel);
  burst->add_component<CoinBurst>(false);

  chest->Panel = root;
  chest->TimerButon = timer->game_object();
  chest->collectButton = collect->game_object();
  chest->collectWindowButton = take->game_object();
  chest->closeWindowButton = close->game_object();
  chest->coinExplosion = burst;
  // collectWindowButton and closeWindowButton lie on the same spot, so one of them starts hidden
  // and the window first offers to close.
  take->game_object()->set_active(false);
  // Waking the chest comes last; a field added later has to be set above this line.
  manager->set_active(true);
  return chest;
}

RewardPanels build_reward_panels(GameObject* menu) {
  // The panels' texts come from the menu's text manager.
  if (!LocalizationManager::instance) menu->add_component<LocalizationManager>();
  // The values fill RewardPanels by position, so their order must follow the struct's first four
  // members. Braces also run the builders from left to right, which puts the daily reward's
  // handler in place before the calendar is built.
  RewardPanels panels{build_achievements_panel(menu), build_quests_panel(menu), build_daily_reward_panel(menu),
                      build_chest_panel(menu)};
  // A claim on the calendar hides it, and the daily reward's panel shows the prize.
  panels.calendar = build_calendar_panel(menu);
  panels.wheel = build_wheel_panel(menu);
  panels.shop = build_shop_panel(menu);
  build_coin_burst(menu);
  return panels;
}

}  // namespace zorvi::game
