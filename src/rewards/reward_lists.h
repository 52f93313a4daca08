#pragma once
// The authored reward lists, kept as data under assets/rewards/:
//
//   achievements.json   the achievements board, in display order
//   quests.json         the daily quests today's three are drawn from
//   daily_rewards.json  the daily reward calendar (coins and picture per day)
//   wheel.json          the fortune wheel's twelve prizes
//
// An achievement or quest entry:
//   {"id": 1, "nameId": "won10", "name": "ach_won10", "description": "ach_won10_info",
//    "reward": 1000, "condition": 10, "icon": "rewards/achievement"}
// "name" and "description" are keys of the text table. An entry that is not
// of this form (a member missing or of another type, an empty nameId, a
// negative reward, a goal below 1) is left out with a log line; the others
// are kept. A file that is not a JSON array gives an empty list.
//
// Where a file is read from, first found wins: the folder given to
// set_reward_data_folder (tests), $ZORVI_REWARD_DATA, then assets/rewards in
// the executable's folder or the nearest folder above it that has one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::game {

namespace AchievementSystem {

// One authored achievement or daily quest.
struct Achievement {
  int id = 0;
  std::string nameId;       // the key of its progress record
  std::string name;         // text key of the title
  std::string description;  // text key of the description
  int reward = 0;           // coins paid on claim
  int condition = 1;        // the goal
  int progress = 0;         // not used by any operation
  bool isDone = false;      // set (in memory) when a row finds the goal reached
  std::string icon;         // picture id
};

}  // namespace AchievementSystem

struct DailyRewardDay {
  int day = 0;  // from 1
  int coins = 0;
  std::string picture;
};

std::vector<AchievementSystem::Achievement> parse_reward_list(std::string_view json, std::string_view where);
std::vector<DailyRewardDay> parse_daily_calendar(std::string_view json, std::string_view where);

// The authored lists, read from the data folder each call.
std::vector<AchievementSystem::Achievement> authored_achievements();
std::vector<AchievementSystem::Achievement> authored_daily_quests();
std::vector<DailyRewardDay> authored_daily_calendar();

// The fortune wheel's twelve prizes, sector 0 first (wheel.json:
// {"prizes": [..twelve whole numbers from 0..]}). A file of another form
// gives the built-in list kDefaultWheelPrizes, with a log line.
inline constexpr int kDefaultWheelPrizes[12] = {100, 500, 150, 1000, 200, 300, 50, 750, 250, 400, 2000, 600};
std::vector<int> parse_wheel_prizes(std::string_view json, std::string_view where);
std::vector<int> authored_wheel_prizes();

std::filesystem::path reward_data_folder();
void set_reward_data_folder(std::filesystem::path folder);

}  // namespace zorvi::game
