/*
 * Picks, stores and shows the day's quests. On start, CheckDate sets isNewDay and stores today's
 * day number, and the flag then decides between drawing with FetchQuest and reading the earlier
 * draw back with GetQuestList. Both paths fill TodayQuest, which SetUpQuest turns into rows, so
 * one of them has to run before it.
 */
#include "rewards/daily_quest.h"

#include <charconv>
#include <set>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/user_prefs.h"
#include "rewards/progress_record.h"

namespace zorvi::game {

namespace {

constexpr const char* kChestStep = "lastTimerCollect";


}  // namespace

void DailyQuest::awake() { instance = this; }
void DailyQuest::on_destroy() {
  if (instance == this) instance = nullptr;
}

void DailyQuest::start() {
  started_ = true;
  CheckDate();
  if (isNewDay) {
    FetchQuest();
    ResetDailyQuest();
    UserPrefs::store().set_int(kChestStep, 0);
  } else {
    GetQuestList();
  }
  SetUpQuest();
}

void DailyQuest::CheckDate() {
  platform::SettingsStore& store = UserPrefs::store();
  const int a = store.get_int(LastDayQuest);
  const engine::DateTime now = engine::clock().now();
  engine::log("Date: ", now.to_string());
  // No day of a month is 0, so 0 can stand for nothing stored yet.
  if (a == 0 || a != now.day) {
    engine::log("Date.day: ", now.day, " added");
    isNewDay = true;
  } else {
    isNewDay = false;
  }
  store.set_int(LastDayQuest, now.day);
}

void DailyQuest::FetchQuest() {
  TodayQuest.clear();
  std::vector<int> remaining;
  for (std::size_t i = 0; i < achivement.size(); ++i) remaining.push_back(static_cast<int>(i));
  if (remaining.size() < kQuestsADay)
    engine::Log::error("daily quests: only ", remaining.size(), " authored; showing what there is");
  std::string joined;
  for (int n = 0; n < kQuestsADay && !remaining.empty(); ++n) {
    // pick indexes remaining, not the authored list, and the erase below keeps a position from
    // coming up twice. With eight quests, picks 4, 0 and 5 take positions 4, 0 and 7, because two
    // lower entries are gone by the third pick.
    const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
    const int position = remaining[static_cast<std::size_t>(pick)];
    TodayQuest.push_back(achivement[static_cast<std::size_t>(position)]);
    remaining.erase(remaining.begin() + pick);
    if (!joined.empty()) joined += ",";
    joined += std::to_string(position);
  }
  UserPrefs::store().set_string(QuestList, joined);
}

void DailyQuest::GetQuestList() {
  const std::string text = UserPrefs::store().get_string(QuestList);
  engine::log("Quest List :", text);
  std::string why;
  const std::optional<std::vector<int>> positions = quest_positions(text, achivement.size(), kQuestsADay, &why);
  if (!positions) {
    engine::Log::error("daily quests: stored list \"", text, "\" cannot be used (", why, "); drawing anew");
    // FetchQuest fills TodayQuest itself and overwrites the unusable list.
    FetchQuest();
    return;
  }
  TodayQuest.clear();
  for (int p : *positions) TodayQuest.push_back(achivement[static_cast<std::size_t>(p)]);
}

void DailyQuest::ResetDailyQuest() {
  // Goes over the whole authored list, so quests not drawn today are lowered too.
  for (const AchievementSystem::Achievement& quest : achivement) AchievementInterface::Decrement(quest.nameId);
}

void DailyQuest::SetUpQuest() { build_rows(TodayQuest); }

}  // namespace zorvi::game
