#pragma once
// Achievements: counters with a goal and a coin reward. Game events raise a
// counter by one (Increment); the board lists every authored achievement
// with its progress and a claim control once the goal is reached. A
// counter's progress record is the stored text under its key, for example
// {"progress":"3","isClaimed":"False"} (rewards/progress_record.h); a
// counter counts only once its record exists (a board creates the records
// of its rows).
//
// A claim pays through the wallet and marks the record claimed in ONE
// transaction (Wallet::claim), and only when the stored record is readable,
// unclaimed and at its goal: a kill between the payment and the record
// cannot pay twice or lose the reward, and a second tap pays nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "rewards/reward_lists.h"

namespace zorvi::game {

struct GameOutcome;
enum class AfterGame;
class AchievemetItem;

class AchievementInterface : public engine::Behaviour {
 public:
  static inline thread_local AchievementInterface* instance = nullptr;

  // The authored definitions, in display order. Rows point into it: set it
  // before the board is set up and leave its size alone while rows exist.
  std::vector<AchievementSystem::Achievement> achivement;
  engine::ObjectRef<engine::GameObject> AchievementBoard;
  engine::Template AchivementPrefab;  // builds one row (an object with an AchievemetItem)
  engine::ObjectRef<engine::GameObject> Content;

  // Raises counter `id` by one; nothing happens when its record is missing
  // or unreadable (logged). Rebuilds the boards that exist.
  static void Increment(std::string_view id);
  // Lowers counter `id` by ten, not below 0, and marks it unclaimed.
  static void Decrement(std::string_view id);

  // The record text for a progress and claim state.
  static std::string record(long long progress, bool isClaimed);

  // What a game's outcome raises: "zorvikot" for the human side's clean
  // sweep and the "won…" counters for its win when the game is decided,
  // "welcome" once the table has settled after it; the daily quests'
  // counters at the same moments.
  static void OnGameOver(const GameOutcome& outcome, AfterGame moment);

  // Destroys the rows and builds one per definition.
  void SetUpAchivement();
  // Shows the board when hidden, hides it when shown.
  void OnClose();

  // The rows shown now, in order (rows destroyed by a rebuild left out).
  std::vector<AchievemetItem*> rows() const;

 protected:
  void awake() override;
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  // Rows for `list` under Content, in order.
  void build_rows(std::vector<AchievementSystem::Achievement>& list);
  // Builds the rows again (a language change rewrites their texts).
  virtual void rebuild() { SetUpAchivement(); }
  bool started_ = false;  // its rows are built

 private:
  engine::Event<>::Token languageToken_ = 0;
};

// One row of a board.
class AchievemetItem : public engine::Behaviour {
 public:
  AchievementSystem::Achievement* achivemet = nullptr;
  engine::Label* achivementName = nullptr;
  engine::Label* description = nullptr;
  engine::Label* rewardText = nullptr;
  engine::Label* condition = nullptr;
  engine::Image* icon = nullptr;
  engine::Button* claim = nullptr;

  int id = 0;
  std::string nameId;
  int reward = 0;
  int progress = 0;
  bool isDone = false;
  bool isClaimed = true;  // until the row is set up

  // Fills the row from its definition and record (writing the record when
  // it is missing, unreadable, or above the goal).
  void setUpAchivement();
  // Takes the reward (bound to `claim`): pays once, or not at all.
  void claimAchivement();
  // Writes a record with progress `value` and the row's isClaimed.
  void saveValue(const std::string& id, int value);
  // The record text under `id`.
  std::string getValueFromId(const std::string& id) const;

 private:
  void show_claimed();
  void show_claim_state();
  bool bound_ = false;
};

// On a scene object of scene Game: raises the achievements of each game
// (AchievementInterface::OnGameOver) while enabled.
class AchievementListener : public engine::Behaviour {
 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Event<>::Token token_ = 0;
};

// The text of a text-table key in the player's language (the key itself
// when no text manager is there).
std::string reward_text(std::string_view key);

}  // namespace zorvi::game
