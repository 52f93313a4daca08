#include "rewards/achievement_interface.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "profile/user_prefs.h"
#include "table/board_manager.h"

namespace zorvi::game {

namespace {

struct Progress {
  long long progress = 0;
  bool isClaimed = false;
};

Progress parseRecord(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text);
  const std::string p = j.at("progress").get<std::string>();
  std::size_t used = 0;
  const long long value = std::stoll(p, &used);
  if (used != p.size()) throw std::invalid_argument("progress is not a whole number: " + p);
  return {value, j.at("isClaimed").get<std::string>() != "False"};
}

}  // namespace

std::string AchievementInterface::record(long long progress, bool isClaimed) {
  nlohmann::ordered_json j;
  j["progress"] = std::to_string(progress);
  j["isClaimed"] = isClaimed ? "True" : "False";
  return j.dump();
}

void AchievementInterface::Increment(std::string_view id) {
  try {
    platform::SettingsStore& store = UserPrefs::store();
    const std::string text = store.get_string(id);
    engine::log("Achievement ", id, " ", text);
    if (text.empty()) return;
    const Progress p = parseRecord(text);
    const std::string next = record(p.progress + 1, p.isClaimed);
    store.set_string(id, next);
    engine::log("Saving Data ", next);
  } catch (const std::exception& e) {
    engine::log("Exception While Decrement Achievement Id", id, " ", e.what());
  }
}

void AchievementInterface::OnGameOver(const GameOutcome& outcome, AfterGame moment) {
  if (moment == AfterGame::Decided && outcome.humanWon()) {
    if (outcome.isZorviKot) Increment("zorvikot");
  } else if (moment == AfterGame::Paid && outcome.humanWon()) {
    // Their thresholds belong to the achievements: each is raised once.
    for (const char* key : {"won10", "won50", "won100", "won250", "won500"}) Increment(key);
  } else if (moment == AfterGame::Settled) {
    Increment("welcome");
  }
}

void AchievementListener::on_enable() { token_ = BoardManager::OnGameOver.subscribe(&AchievementInterface::OnGameOver); }
void AchievementListener::on_disable() { BoardManager::OnGameOver.unsubscribe(token_); }

void AchievementInterface::Decrement(std::string_view id) {
  try {
    platform::SettingsStore& store = UserPrefs::store();
    const std::string text = store.get_string(id);
    engine::log("Achievement ", id, " string ", text);
    if (text.empty()) return;
    const Progress p = parseRecord(text);
    const std::string next = record(p.progress - 10 > 0 ? p.progress - 10 : 0, false);
    store.set_string(id, next);
    engine::log(next);
  } catch (const std::exception& e) {
    engine::log("Exception While Decrement Achievement Id", id, " ", e.what());
  }
}

}  // namespace zorvi::game
