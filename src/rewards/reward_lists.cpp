/*
 * Turns the authored JSON files into checked lists in two stages: read_file fetches the text from
 * the data folder, and a parser validates it and fills the result. Broken JSON ends in a log line
 * and a fallback value, not an exception. The achievement, quest and calendar lists lose only
 * their bad entries, while the wheel is accepted or replaced as a whole. A file that cannot be
 * read travels on as empty text, so the parser's own fallback covers that case too.
 */
#include "rewards/reward_lists.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "platform/authored_files.h"

namespace zorvi::game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRelativeFolder = "assets/rewards";
// Far above any list of ours; a larger file is not read into memory.
constexpr std::uintmax_t kMaxBytes = 1u << 20;

// One override per thread: a folder set on one thread is not seen by reads on another.
thread_local fs::path g_folder;

// The caller must have checked that e is an object. On failure out keeps its old value.
bool int_member(const nlohmann::json& e, const char* name, int* out) {
  auto it = e.find(name);
  if (it == e.end() || !it->is_number_integer()) return false;
  // Read wide and range-checked before narrowing, so 3000000000 is refused and not cut to some
  // other int.
  const auto v = it->get<long long>();
  if (v < -2147483647LL || v > 2147483647LL) return false;
  *out = static_cast<int>(v);
  return true;
}

bool text_member(const nlohmann::json& e, const char* name, std::string* out) {
  auto it = e.find(name);
  if (it == e.end() || !it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

nlohmann::json parse_array(std::string_view json, std::string_view where) {
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_array()) {
    engine::Log::error(where, ": not a JSON array; no entries read");
    // An empty array lets the callers run their loops without a separate error path.
    return nlohmann::json::array();
  }
  return doc;
}

std::string read_file(const std::string& name) {
  const fs::path path = reward_data_folder() / name;
  std::optional<std::string> text = platform::read_authored_file(path, kMaxBytes);
  if (!text) engine::Log::error("reward data ", path.string(), ": not found or not a list of ours");
  // Empty text is not JSON, so a failed read logs here and then again in the parser.
  return std::move(text).value_or(std::string());
}

}  // namespace

std::vector<AchievementSystem::Achievement> parse_reward_list(std::string_view json, std::string_view where) {
  std::vector<AchievementSystem::Achievement> out;
  const nlohmann::json doc = parse_array(json, where);
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    AchievementSystem::Achievement a;
    // The order matters: is_object comes first because the member helpers rely on it, and the
    // value checks come last because they need the members filled. A failure midway leaves a
    // partly filled, which is harmless as it is then dropped.
    const bool ok = e.is_object() && int_member(e, "id", &a.id) && text_member(e, "nameId", &a.nameId) &&
                    text_member(e, "name", &a.name) && text_member(e, "description", &a.description) &&
                    int_member(e, "reward", &a.reward) && int_member(e, "condition", &a.condition) &&
                    text_member(e, "icon", &a.icon) && !a.nameId.empty() && a.reward >= 0 && a.condition >= 1;
    if (!ok) {
      // The index is the entry's place in the file, counted from 0; it can differ from its place
      // in the result once an earlier entry was left out.
      engine::Log::error(where, ": entry ", i, " is not an achievement of ours; left out");
      continue;
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<DailyRewardDay> parse_daily_calendar(std::string_view json, std::string_view where) {
  std::vector<DailyRewardDay> out;
  const nlohmann::json doc = parse_array(json, where);
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    DailyRewardDay d;
    if (!(e.is_object() && int_member(e, "day", &d.day) && int_member(e, "coins", &d.coins) &&
          text_member(e, "picture", &d.picture) && d.day >= 1)) {
      engine::Log::error(where, ": entry ", i, " is not a day of the calendar; left out");
      continue;
    }
    // Days keep the order of the file; they are not sorted by their day number.
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<AchievementSystem::Achievement> authored_achievements() {
  return parse_reward_list(read_file("achievements.json"), "achievements.json");
}
std::vector<AchievementSystem::Achievement> authored_daily_quests() {
  return parse_reward_list(read_file("quests.json"), "quests.json");
}
std::vector<DailyRewardDay> authored_daily_calendar() {
  return parse_daily_calendar(read_file("daily_rewards.json"), "daily_rewards.json");
}

std::vector<int> parse_wheel_prizes(std::string_view json, std::string_view where) {
  const std::vector<int> fallback(std::begin(kDefaultWheelPrizes), std::end(kDefaultWheelPrizes));
  const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  // Anything but an object gets the end iterator, so the test below can treat it like a missing
  // member.
  const auto it = doc.is_object() ? doc.find("prizes") : doc.end();
  // it is dereferenced only after the object and end tests have passed.
  if (doc.is_discarded() || !doc.is_object() || it == doc.end() || !it->is_array() || it->size() != 12) {
    engine::Log::error(where, ": not twelve prizes; the built-in prizes are used");
    return fallback;
  }
  std::vector<int> prizes;
  for (const nlohmann::json& p : *it) {
    // One bad prize rejects the whole list: a prize's position is its sector, so skipping one
    // would shift all later sectors. The type is tested first because get throws on a text; 2.5 is
    // refused as well, and 0 and 1000000 are both still accepted.
    if (!p.is_number_integer() || p.get<long long>() < 0 || p.get<long long>() > 1000000) {
      engine::Log::error(where, ": a prize is not a whole number of coins; the built-in prizes are used");
      return fallback;
    }
    prizes.push_back(static_cast<int>(p.get<long long>()));
  }
  return prizes;
}

std::vector<int> authored_wheel_prizes() { return parse_wheel_prizes(read_file("wheel.json"), "wheel.json"); }

fs::path reward_data_folder() {
  // An empty path means no override, so setting an empty folder brings the normal lookup back.
  if (!g_folder.empty()) return g_folder;
  return platform::authored_folder("ZORVI_REWARD_DATA", kRelativeFolder);
}

// Takes effect at the next authored_ call on this thread, since no list is cached here.
void set_reward_data_folder(fs::path folder) { g_folder = std::move(folder); }

}  // namespace zorvi::game
