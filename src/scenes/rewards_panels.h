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

#include "engine/game_object.h"
#include "rewards/achievement_interface.h"
#include "rewards/daily_quest.h"
#include "rewards/daily_rewards_interface.h"
#include "rewards/magic_chest.h"

namespace zorvi::game {

AchievementInterface* build_achievements_panel(engine::GameObject* parent);
DailyQuest* build_quests_panel(engine::GameObject* parent);
DailyRewardsInterface* build_daily_reward_panel(engine::GameObject* parent);
engine::GameObject* build_coin_burst(engine::GameObject* parent);
// The chest's countdown and collect buttons on the menu (each opens the
// chest window) and the window with the six steps.
MagicChest* build_chest_panel(engine::GameObject* parent);

// Every reward panel of a menu, built by build_reward_panels.
struct RewardPanels {
  AchievementInterface* achievements = nullptr;
  DailyQuest* quests = nullptr;
  DailyRewardsInterface* daily = nullptr;
  MagicChest* chest = nullptr;
};
RewardPanels build_reward_panels(engine::GameObject* menu);

// The panel a manager shows.
inline engine::GameObject* panel_object(AchievementInterface* board) { return board->AchievementBoard.get(); }
inline engine::GameObject* panel_object(DailyRewardsInterface* reward) { return reward->panelReward.get(); }
inline engine::GameObject* panel_object(MagicChest* chest) { return chest->Panel.get(); }

}  // namespace zorvi::game
