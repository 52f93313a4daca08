/*
 * Pays one daily reward and shows it. OnClaimPrize looks up the prize and hands Wallet::claim a
 * change function that decides, on the values read in the transaction, whether the day may be paid
 * and what to write beside the coins. A caller can add its own keys and refuse the payment through
 * ClaimAlso. The panel, the coin burst and the two boards are touched only after the claim is
 * reported as paid.
 */
#include "rewards/daily_rewards_interface.h"

#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"
#include "rewards/coin_burst.h"
#include "rewards/daily_quest.h"
#include "rewards/progress_record.h"

namespace zorvi::game {

namespace {

using platform::SettingValue;
using Values = platform::SettingsStore::Values;

// A counter's record one higher; none (left as it is) when it is missing or
// unreadable, as Increment does.
std::optional<SettingValue> raised_record(const std::optional<SettingValue>& stored) {
  const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
  if (!text || text->empty()) return std::nullopt;
  const std::optional<ProgressRecord> p = read_record(*text);
  if (!p) return std::nullopt;
  // The claimed flag is carried over; only the progress moves.
  return SettingValue{record_text(raised(p->progress), p->isClaimed)};
}

std::int32_t int_of(const std::optional<SettingValue>& stored) {
  const std::int32_t* v = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
  return v ? *v : 0;
}

}  // namespace

void DailyRewardsInterface::awake() {
  instance = this;
  if (calendar.empty()) calendar = authored_daily_calendar();
}

void DailyRewardsInterface::on_destroy() {
  if (instance == this) instance = nullptr;
}

DailyRewardDay DailyRewardsInterface::reward_of(int day) const {
  for (const DailyRewardDay& d : calendar)
    if (d.day == day) return d;
  return {day, 0, {}};
}

bool DailyRewardsInterface::OnClaimPrize(int day, const ClaimAlso& also) {
  const DailyRewardDay prize = reward_of(day);
  const engine::DateTime now = engine::clock().now();
  const std::int32_t today = now.year * 10000 + now.month * 100 + now.day;
  // Keeps a negative authored amount from reaching the wallet.
  const std::int64_t amount = prize.coins >= 1 ? prize.coins : 0;
  // The change function finds values by this order: 0 to 3 are these keys and the caller's start
  // at kOwn, so a key added here must raise kOwn.
  std::vector<std::string> keys{kPaidDateKey, "LastRewardedDay", "reward", "dailyReward"};
  constexpr std::size_t kOwn = 4;
  keys.insert(keys.end(), also.keys.begin(), also.keys.end());
  const WalletClaim claimed = Wallet::claim(
      amount, keys,
      [today, day, &also](const Values& current) -> std::optional<Values> {
        // YYYYMMDD numbers sort like their dates (20240229 < 20240301), and a missing date reads
        // as 0, so a first claim passes.
        if (int_of(current[0]) >= today) return std::nullopt;  // this day (or a later one) is paid
        std::optional<Values> extra;
        if (also.change) {
          // The caller sees only its own values, indexed from 0.
          extra = also.change(Values(current.begin() + kOwn, current.end()));
          if (!extra) return std::nullopt;
        }
        Values next(kOwn);
        next[0] = SettingValue{today};
        // With 3 stored, day 4 stores 4 and raises "reward"; any other day leaves both alone,
        // while "dailyReward" below is raised on each paid claim.
        if (int_of(current[1]) == day - 1) {
          next[1] = SettingValue{day};
          next[2] = raised_record(current[2]);
        }
        next[3] = raised_record(current[3]);
        if (extra) next.insert(next.end(), extra->begin(), extra->end());
        // Pads with empty entries if the caller's change returned fewer values than it has keys.
        next.resize(current.size());
        return next;
      });
  if (!claimed.paid) {
    engine::log("daily reward of day ", day, " not paid: the reward of ", now.date().to_string(),
                " is paid already (or the store was busy)");
    return false;
  }
  if (engine::GameObject* panel = panelReward.get()) panel->set_active(true);
  if (imageReward) imageReward->picture = prize.picture;
  if (textReward) textReward->text = reward_text("reward_message") + " " + std::to_string(prize.coins);
  if (amount >= 1) ShowCoinExplosion();
  // The counters changed in the store without these boards, so both are set up again.
  if (AchievementInterface::instance) AchievementInterface::instance->SetUpAchivement();
  if (DailyQuest::instance) DailyQuest::instance->SetUpQuest();
  return true;
}

}  // namespace zorvi::game
