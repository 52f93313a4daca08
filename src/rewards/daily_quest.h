#pragma once
// The daily quest board: three quests a day drawn from the authored daily
// quests, each a counter with a goal and a reward exactly like an
// achievement (the same records, rows and claims).
//
// On the first start of the board on a new day (CheckDate: the stored day
// of the month differs from today's, or none is stored) it draws three new
// quests, lowers every daily quest's progress by ten and clears its claim,
// and sends the magic chest back to its first step ("lastTimerCollect" 0).
// Only the day of the month is compared: a first start on the same day of
// a later month is not a new day. The date is the runtime's clock
// (engine::clock()), so tests move it.
//
// "QuestList" holds today's three list positions joined by commas, in draw
// order ("4,0,7"). A stored list that cannot be used — empty, fewer than
// three pieces, a piece that is not a number, a position past the list, or
// a position twice — is drawn anew (and stored), with a log line.

#include <string>
#include <vector>

#include "rewards/achievement_interface.h"

namespace zorvi::game {

class DailyQuest : public AchievementInterface {
 public:
  static inline thread_local DailyQuest* instance = nullptr;
  static constexpr int kQuestsADay = 3;

  std::vector<AchievementSystem::Achievement> TodayQuest;
  std::string QuestList = "QuestList";
  std::string LastDayQuest = "LastDayQuest";
  bool isNewDay = false;

  void CheckDate();
  void FetchQuest();
  void GetQuestList();
  void ResetDailyQuest();
  void SetUpQuest();
  void UpdateQuest() { SetUpQuest(); }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;
  void rebuild() override { SetUpQuest(); }
};

}  // namespace zorvi::game
