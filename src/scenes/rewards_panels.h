#pragma once
// The reward panels of the main menu, built in code so that the menu opens
// them: each builder makes its panel under `parent` (an object at the canvas
// centre), inactive, and its manager on an object of its own beside it (so
// the manager runs before the menu's first frame whether or not its panel
// is shown), and returns the manager. The menu shows a panel by activating
// panel_object(manager); a board builds its rows before its first frame and
// keeps them up to date while hidden.
//
//   AchievementInterface* a = build_achievements_panel(menu);   // a->OnClose() toggles it
//   DailyQuest* q = build_quests_panel(menu);
//   DailyRewardsInterface* d = build_daily_reward_panel(menu);   // d->OnClaimPrize(day)
//   build_coin_burst(menu);                                       // played on every reward

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "platform/settings_store.h"
#include "rewards/achievement_interface.h"
#include "rewards/daily_quest.h"
#include "rewards/daily_rewards_interface.h"
#include "rewards/daily_reward_calendar.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/magic_chest.h"
#include "scenes/panel_parts.h"
#include "shop/theme_manager.h"

namespace zorvi::game {

AchievementInterface* build_achievements_panel(engine::GameObject* parent);
DailyQuest* build_quests_panel(engine::GameObject* parent);
DailyRewardsInterface* build_daily_reward_panel(engine::GameObject* parent);
engine::GameObject* build_coin_burst(engine::GameObject* parent);
// The chest's countdown and collect buttons on the menu (each opens the
// chest window) and the window with the six steps.
MagicChest* build_chest_panel(engine::GameObject* parent);

// The fortune wheel's window (hidden) and its manager.
FortuneWheelManager* build_wheel_panel(engine::GameObject* parent);
// The theme shop's window with its purchase popup (hidden) and its manager.
ThemeManager* build_shop_panel(engine::GameObject* parent);
// The daily rewards' seven-day calendar (hidden); its claims go to the
// daily reward's handler (build_daily_reward_panel).
DailyRewardCalendar* build_calendar_panel(engine::GameObject* parent);

// For the main menu's buttons, one call each: shows the panel, building it
// under `menu` first when the menu has none.
FortuneWheelManager* open_wheel_panel(engine::GameObject* menu);
ThemeManager* open_shop_panel(engine::GameObject* menu);
DailyRewardCalendar* open_calendar_panel(engine::GameObject* menu);

// Every reward panel of a menu, built by build_reward_panels.
struct RewardPanels {
  AchievementInterface* achievements = nullptr;
  DailyQuest* quests = nullptr;
  DailyRewardsInterface* daily = nullptr;
  MagicChest* chest = nullptr;
  FortuneWheelManager* wheel = nullptr;
  ThemeManager* shop = nullptr;
  DailyRewardCalendar* calendar = nullptr;
};
RewardPanels build_reward_panels(engine::GameObject* menu);

// For the screenshots (zorvi --panel): sample state in the shot's own store,
// and the wheel (spinning), the shop or the calendar shown.
void write_panel_samples(platform::SettingsStore& store);
void open_sample_panel(const RewardPanels& panels, const std::string& name);

// The panel a manager shows.
inline engine::GameObject* panel_object(AchievementInterface* board) { return board->AchievementBoard.get(); }
inline engine::GameObject* panel_object(DailyRewardsInterface* reward) { return reward->panelReward.get(); }
inline engine::GameObject* panel_object(MagicChest* chest) { return chest->Panel.get(); }
inline engine::GameObject* panel_object(FortuneWheelManager* wheel) { return wheel->Spinner.get(); }
inline engine::GameObject* panel_object(ThemeManager* shop) { return shop->ShopPanel.get(); }
inline engine::GameObject* panel_object(DailyRewardCalendar* calendar) { return calendar->Panel.get(); }

}  // namespace zorvi::game
