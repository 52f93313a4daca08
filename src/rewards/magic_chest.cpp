/*
 * Runs the chest as a loop. BegainTimer marks the current step and starts the bieginTimer
 * coroutine, which counts elapsedTime up to the step's total and then calls OnTressureChestFull;
 * that opens the canCollect gate, and OnCollectTreaure pays, advances lastCollectTime and calls
 * BegainTimer again. awake has to run before start, because the countdown indexes the arrays with
 * the step that awake reads and clamps. elapsedTime is static, so a new chest object resumes the
 * wait of an earlier one.
 */
#include "rewards/magic_chest.h"

#include <cstdio>
#include <optional>

#include "engine/log.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"
#include "rewards/coin_burst.h"
#include "text/sound_manager.h"

namespace zorvi::game {

namespace {

using platform::SettingValue;
using Values = platform::SettingsStore::Values;

// The result indexes the six-entry arrays, so it has to stay in range whatever the store holds: -3
// gives 0 and 9 gives 5.
int clamped_step(std::int32_t stored) { return stored < 0 ? 0 : stored >= MagicChest::kSteps ? MagicChest::kSteps - 1 : stored; }

}  // namespace

// Minutes do not roll over into hours: 1200 gives 20:00 and 3600 would give 60:00.
std::string MagicChest::countdown_text(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// Null when the object, the child or its label is absent; callers test the result and skip that
// text.
engine::Label* MagicChest::text_of(engine::GameObject* obj, const char* path) {
  engine::GameObject* child = obj ? obj->find_child(path) : nullptr;
  return child ? child->get_component<engine::Label>() : nullptr;
}

void MagicChest::show(const engine::ObjectRef<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->set_active(on);
}

void MagicChest::awake() {
  instance = this;
  for (int i = 0; i < kSteps; ++i) {
    engine::GameObject* item = rewardsGameObj[static_cast<std::size_t>(i)].get();
    // Each row starts with its full wait, such as 10:00; timeTick later overwrites the current row
    // alone.
    if (engine::Label* t = text_of(item, "Timer/text")) t->text = std::to_string(minitue[static_cast<std::size_t>(i)]) + ":00";
    if (engine::Label* c = text_of(item, "Coins/text")) c->text = std::to_string(rewards[static_cast<std::size_t>(i)]);
  }
  const std::int32_t stored = UserPrefs::store().get_int(kStepKey);
  // Only the copy in memory is clamped. The check inside the claim clamps the same way, so a
  // stored 9 shown as step 5 still matches there.
  lastCollectTime = clamped_step(stored);
  if (lastCollectTime != stored)
    engine::Log::error("magic chest: stored step ", stored, " is outside 0..5; using step ", lastCollectTime);
  show(coinExplosion, false);
  show(Panel, false);
}

void MagicChest::start() { BegainTimer(); }

void MagicChest::on_disable() {
  // The second counted when its wait began was not waited out: it is not
  // kept, so leaving after 30 s of a minute leaves 30 s, not 29.
  if (counting_ && elapsedTime > 0) elapsedTime -= 1;
  counting_ = false;
}

void MagicChest::on_destroy() {
  // Another chest may have set instance in its own awake by now; its pointer must not be cleared.
  if (instance == this) instance = nullptr;
}

void MagicChest::BegainTimer() {
  show(TimerButon, true);
  show(collectButton, false);
  const auto step = static_cast<std::size_t>(lastCollectTime);
  if (step > 0)
    if (engine::GameObject* previous = rewardsGameObj[step - 1].get())
      if (auto* image = previous->get_component<engine::Image>()) image->tint = engine::Color::white();
  if (engine::GameObject* current = rewardsGameObj[step].get())
    if (auto* image = current->get_component<engine::Image>()) image->tint = currentColor;
  start_sequence(bieginTimer(minitue[step]));
}

engine::Sequence MagicChest::bieginTimer(int time) {
  // The argument is in minutes: step 5 waits 20 * 60 = 1200 seconds.
  const int total = time * 60;
  for (;;) {
    // Tested before waiting, so a chest whose time was already served (60 of 60 after a scene
    // change) is full at once, without one more second.
    if (elapsedTime >= total) {
      OnTressureChestFull();
      co_return;
    }
    // Counted before it is shown: a one-minute wait opens at 00:59 and shows 00:00 during its last
    // second.
    elapsedTime += 1;
    timeTick(total - elapsedTime);
    // True only across the wait, which tells on_disable that elapsedTime includes an unfinished
    // second.
    counting_ = true;
    co_await engine::wait_real_seconds(1);
    counting_ = false;
  }
}

void MagicChest::timeTick(int time) {
  const std::string text = countdown_text(time);
  if (engine::Label* l = text_of(TimerButon.get(), "text")) l->text = text;
  if (engine::Label* l = text_of(rewardsGameObj[static_cast<std::size_t>(lastCollectTime)].get(), "Timer/text"))
    l->text = text;
}

void MagicChest::OnTressureChestFull() {
  playSound(Enums::Sound::MagicChestFull);
  if (chest) chest->picture = chestFull;
  show(TimerButon, false);
  show(collectWindowButton, true);
  show(closeWindowButton, false);
  const int reward = rewards[static_cast<std::size_t>(lastCollectTime)];
  if (engine::Label* l = text_of(collectButton.get(), "text")) l->text = std::to_string(reward);
  if (infoText) infoText->text = reward_text("reward_message") + " " + std::to_string(reward);
  show(collectButton, true);
  // Set last, once the reward and the button are in place.
  canCollect = true;
}

void MagicChest::OnCollectTreaure() {
  if (!canCollect) return;
  // Closed before the claim, so a repeated call stops at the test above.
  canCollect = false;
  const int step = lastCollectTime;
  // Step 5 has no successor and stays 5.
  const int next = step == kSteps - 1 ? step : step + 1;
  // The coins and the next step together, while the stored step is this one.
  const WalletClaim paid = Wallet::claim(
      rewards[static_cast<std::size_t>(step)], {kStepKey}, [step, next](const Values& now) -> std::optional<Values> {
        // A missing value, or one of another type, counts as step 0, so the first collect can
        // match before anything has been stored.
        const std::int32_t* stored = now[0] ? std::get_if<std::int32_t>(&*now[0]) : nullptr;
        if (clamped_step(stored ? *stored : 0) != step) return std::nullopt;
        return Values{SettingValue{std::int32_t{next}}};
      });
  if (!paid.paid) {
    // Collected elsewhere (another copy of the game) or the store was busy:
    // the chest stays as it is, to be collected again.
    engine::log("magic chest: the collect of step ", step, " paid nothing");
    // The gate reopens only if the store still holds this step; after a collect elsewhere it stays
    // closed.
    canCollect = UserPrefs::store().get_int(kStepKey) == step;
    return;
  }
  show(collectWindowButton, false);
  show(closeWindowButton, true);
  if (engine::GameObject* burst = coinExplosion.get()) {
    burst->set_active(true);
    if (auto* coins = burst->get_component<CoinBurst>()) coins->play();
  }
  playSound(Enums::Sound::CoinCollect);
  // Both values must change before BegainTimer. With the old 60 seconds left in place, the
  // two-minute step would start half served.
  lastCollectTime = next;
  elapsedTime = 0;
  BegainTimer();
  if (chest) chest->picture = chestEmpty;
  start_sequence(ShowAd());
}

// Runs beside the new countdown, so this delay does not hold up its ticks.
engine::Sequence MagicChest::ShowAd() {
  co_await engine::wait_seconds(kAdDelay);
  if (showInterstitial) showInterstitial();
  show(Panel, false);
  show(coinExplosion, false);
}

}  // namespace zorvi::game
