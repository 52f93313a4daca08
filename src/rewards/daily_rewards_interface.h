#pragma once
// The daily reward's claim handler. The daily-rewards component decides when
// a reward is due and calls OnClaimPrize with the claimed day of its
// calendar (from 1); the handler shows the reward, pays the day's coins and
// keeps the streak ("LastRewardedDay", the achievement counter "reward").
//
// The coins, the streak day, the "reward" and "dailyReward" counters and the
// date of the payment ("DailyRewardPaidDate", the runtime clock's date as
// YYYYMMDD) are written in ONE transaction, and only when that date is
// after the stored one: a kill cannot pay a day twice or keep the coins
// without the streak, and a clock set back (or a second call on one day)
// pays nothing until the clock passes the last paid date.

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "profile/wallet.h"
#include "rewards/reward_lists.h"

namespace zorvi::game {

class DailyRewardsInterface : public engine::Behaviour {
 public:
  static inline thread_local DailyRewardsInterface* instance = nullptr;
  static constexpr const char* kPaidDateKey = "DailyRewardPaidDate";

  std::vector<DailyRewardDay> calendar;  // the authored calendar when empty at start-up
  engine::ObjectRef<engine::GameObject> panelReward;
  engine::Image* imageReward = nullptr;
  engine::Label* textReward = nullptr;

  // What a caller writes beside the claim, in the same transaction: its
  // keys and their change (none from the change: the claim is not made).
  struct ClaimAlso {
    std::vector<std::string> keys;
    Wallet::ClaimChange change;
  };

  // Returns whether the day was paid.
  bool OnClaimPrize(int day) { return OnClaimPrize(day, ClaimAlso{}); }
  bool OnClaimPrize(int day, const ClaimAlso& also);
  // The reward of `day` (none past the calendar: 0 coins).
  DailyRewardDay reward_of(int day) const;

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace zorvi::game
