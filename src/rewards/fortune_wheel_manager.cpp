/*
 * Runs the wheel from an earned spin to a paid prize. TurnWheel settles the outcome first: it
 * picks a stop, works out its sector and stores that through take_spin, and only then does update
 * animate the turn. At the stop, GiveAwardByAngle and RewardCoins pay the stored sector through
 * pay_spin, and UpdateCoinsAmount counts the label up. start finishes a payment left over from an
 * earlier run. The stored count decides whether a spin may start; isSpinAvailable only drives
 * which control is shown.
 */
#include "rewards/fortune_wheel_manager.h"

#include <climits>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/achievement_interface.h"
#include "rewards/progress_record.h"
#include "rewards/reward_lists.h"

namespace zorvi::game {

namespace {

using platform::SettingValue;
using Values = platform::SettingsStore::Values;

// A missing value or one of another type reads as 0: no spin earned, no sector waiting.
std::int32_t int_of(const std::optional<SettingValue>& stored) {
  const std::int32_t* v = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
  return v ? *v : 0;
}

// A stored sector of a spin not yet paid (1..12 holds sector 0..11); -1 for none.
int pending_sector(std::int32_t stored) {
  return stored >= 1 && stored <= FortuneWheelManager::kSectors ? stored - 1 : -1;
}

// The "spinner" record one higher; none when it is missing or unreadable.
std::optional<SettingValue> raised_record(const std::optional<SettingValue>& stored) {
  const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
  if (!text || text->empty()) return std::nullopt;
  const std::optional<ProgressRecord> p = read_record(*text);
  if (!p) return std::nullopt;
  return SettingValue{record_text(raised(p->progress), p->isClaimed)};
}

void show(const engine::ObjectRef<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->set_active(on);
}

}  // namespace

int FortuneWheelManager::stored_spins() {
  const std::int32_t stored = UserPrefs::store().get_int(Isspinavailable);
  return stored < 0 ? 0 : stored;
}

int FortuneWheelManager::sector_of_angle(float angle) {
  // The stop table: k = 0 gives sector 0, -330 sector 1, ... -30 sector 11.
  const int k = static_cast<int>(angle);
  // Angles run from 0 down to just above -360, in steps of 30. For -330 this gives 330 / 30 = 11
  // steps and so sector 12 - 11 = 1. At 0 there are 0 steps, and the second remainder turns 12
  // into sector 0.
  const int steps = ((-k) / 30) % kSectors;
  return (kSectors - steps) % kSectors;
}

int FortuneWheelManager::sector_of_stop(int r) const {
  const float a = sectorsAngles[static_cast<std::size_t>(r)];
  // The same sum as the turn's finalAngle, reduced to one circle, so the stored sector matches
  // where the wheel rests. Index 0 (30 degrees) gives -1830, which reduces to -30 and sector 11;
  // index 11 (360) gives sector 0.
  return sector_of_angle(std::fmod(-(a + 1800.0f), 360.0f));
}

void FortuneWheelManager::awake() {
  instance = this;
  if (rewardAmout.empty()) rewardAmout = authored_wheel_prizes();
}

void FortuneWheelManager::start() {
  CheckDate();
  setPrizes();
  // A spin that turned when the game ended (a kill, a crash) is paid now.
  const int pending = unpaid_sector();
  if (pending >= 0) {
    engine::Log::info("fortune wheel: the spin on sector ", pending, " ended before its prize was paid; paying it now");
    // RewardCoins reads spinSector_, so it has to be set before the call below.
    spinSector_ = pending;
    // The reverse of sector_of_angle: sector 1 rests at -(12 - 1) * 30 = -330, sector 11 at -30.
    const float rest = -static_cast<float>(pending == 0 ? 0 : (kSectors - pending) * 30);
    startAngle = finalAngle = rest;
    rotate_to(rest);
    RewardCoins(rewardAmout[static_cast<std::size_t>(pending)]);
  }
}

void FortuneWheelManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void FortuneWheelManager::show_controls() {
  show(spinnButton, isSpinAvailable);
  show(watchVideo, !isSpinAvailable);
}

// Looks at no date: it reads the stored count again and sets the flag and controls from it.
void FortuneWheelManager::CheckDate() {
  const std::int32_t stored = UserPrefs::store().get_int(Isspinavailable);
  if (stored < 0) engine::Log::error("fortune wheel: stored spin count ", stored, " is below 0; no spin");
  isSpinAvailable = stored > 0;
  show_controls();
}

// Changes only the flag and the controls. TurnWheel still needs a stored count above 0.
void FortuneWheelManager::AvailSpin() {
  isSpinAvailable = true;
  show_controls();
}

void FortuneWheelManager::OnClickSpinner() {
  PreviousCoinsAmount = 0;
  CheckDate();
}

void FortuneWheelManager::ShowWheel(bool state) {
  show(Spinner, state);
  if (RewardedCoinText) RewardedCoinText->text = "0";
}

void FortuneWheelManager::setText(int prize, engine::GameObject* sector) {
  if (auto* label = sector ? sector->get_component_in_children<engine::Label>(true) : nullptr)
    label->text = std::to_string(prize);
}

void FortuneWheelManager::setPrizes() {
  engine::GameObject* circle = Circle.get();
  if (!circle || circle->children().empty()) return;
  const auto& sectors = circle->children().front()->children();
  for (std::size_t i = 0; i < sectors.size() && i < static_cast<std::size_t>(kSectors); ++i)
    setText(rewardAmout[i], sectors[i].get());
}

bool FortuneWheelManager::take_spin(int sector) {
  if (sector < 0 || sector >= kSectors) return false;
  // The spins used up, the sector to pay and "spinner" raised, together.
  return UserPrefs::store()
      .update_together({Isspinavailable, kSpinSectorKey, "spinner"},
                       [sector](const Values& now) -> std::optional<Values> {
                         // The values come in the order of the keys above. A count of 3 and sector
                         // 5 store 0 and 6: one turn uses up the three spins, and the sector is
                         // shifted by one so that 0 can mean none.
                         if (int_of(now[0]) <= 0) return std::nullopt;                  // no spin earned
                         if (pending_sector(int_of(now[1])) >= 0) return std::nullopt;  // a spin still to be paid
                         return Values{SettingValue{std::int32_t{0}}, SettingValue{std::int32_t{sector + 1}},
                                       raised_record(now[2])};
                       })
      .changed;
}

WalletClaim FortuneWheelManager::pay_spin(int sector, int prize) {
  return Wallet::claim(prize, {kSpinSectorKey}, [sector](const Values& now) -> std::optional<Values> {
    // The test for a negative sector is needed because pending_sector also gives -1 when nothing
    // is stored, and the two would otherwise match.
    if (sector < 0 || pending_sector(int_of(now[0])) != sector) return std::nullopt;  // paid already
    return Values{SettingValue{std::int32_t{0}}};
  });
}

int FortuneWheelManager::unpaid_sector() { return pending_sector(UserPrefs::store().get_int(kSpinSectorKey)); }

bool FortuneWheelManager::TurnWheel() {
  if (isStarted) return false;
  const int r = pickStop ? pickStop() : engine::Random::Range(0, kSectors);
  // pickStop can be set from outside, so its answer is checked before it indexes the stop table.
  if (r < 0 || r >= kSectors) return false;
  const int sector = sector_of_stop(r);
  // Comes before any state of the wheel changes, so a refused spin leaves it at rest with its
  // controls read again from the store.
  if (!take_spin(sector)) {
    engine::log("fortune wheel: no spin (none earned, one still to be paid, or the store was busy)");
    CheckDate();
    return false;
  }
  currentLerpRotationTime = 0;
  spinSector_ = sector;
  isStarted = true;
  // Five full turns (1800 degrees) plus the stop angle, turning negative: a stop of 90 gives
  // -1890.
  finalAngle = -(sectorsAngles[static_cast<std::size_t>(r)] + 1800.0f);
  // Besides the label, this brings PreviousCoinsAmount up to the current total. It takes half a
  // second of the four-second turn, so it is normally done before the prize starts its own count.
  start_sequence(UpdateCoinsAmount());
  isSpinAvailable = false;
  show_controls();
  if (AchievementInterface::instance) AchievementInterface::instance->SetUpAchivement();
  return true;
}

void FortuneWheelManager::rotate_to(float angle) {
  if (engine::GameObject* circle = Circle.get()) circle->transform().set_local_euler_angles({0, 0, angle});
}

void FortuneWheelManager::update() {
  if (!isStarted) return;
  currentLerpRotationTime += static_cast<float>(engine::Time::delta_time());
  if (currentLerpRotationTime > kSpinSeconds) {
    isStarted = false;
    currentLerpRotationTime = static_cast<float>(kSpinSeconds);
    // Brings -1890 back to -90, the form sector_of_angle expects and the angle the next turn
    // starts from. It must be set before GiveAwardByAngle reads it.
    startAngle = std::fmod(finalAngle, 360.0f);
    GiveAwardByAngle();
  }
  const float u = currentLerpRotationTime / static_cast<float>(kSpinSeconds);
  // Smootherstep: 0 at the start, 0.5 halfway and 1 at the end, with no speed at either end. In
  // the last frame the time is held at four seconds, so s is 1 and the wheel lands on finalAngle
  // even though startAngle has just changed.
  float s = u * u * u * (u * (6 * u - 15) + 10);
  s = s < 0 ? 0 : s > 1 ? 1 : s;
  rotate_to(startAngle + (finalAngle - startAngle) * s);
}

void FortuneWheelManager::GiveAwardByAngle() {
  const int sector = sector_of_angle(startAngle);
  if (sector != spinSector_) engine::Log::error("fortune wheel: rests on sector ", sector, ", the spin stored ", spinSector_);
  // The stored sector wins over the measured one, since pay_spin pays for no other.
  RewardCoins(rewardAmout[static_cast<std::size_t>(spinSector_ >= 0 ? spinSector_ : sector)]);
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
  const int sector = spinSector_;
  if (!pay_spin(sector, awardCoins).paid) {
    engine::log("fortune wheel: the prize of sector ", sector, " paid nothing (paid already, or the store was busy)");
    return;
  }
  // Reached only after the wallet has paid; these amounts feed the label and are not the player's
  // balance.
  CurrentCoinsAmount += awardCoins;
  start_sequence(UpdateCoinsAmount());
}

engine::Sequence FortuneWheelManager::UpdateCoinsAmount() {
  double e = 0;
  for (bool first = true;; first = false) {
    if (!first && e >= kCountSeconds) {
      PreviousCoinsAmount = CurrentCoinsAmount;
      if (RewardedCoinText) RewardedCoinText->text = std::to_string(CurrentCoinsAmount);
      co_return;
    }
    // The factor 2 matches kCountSeconds of 0.5, so change them together. From 100 to 300, a
    // quarter of a second in, the share is 0.5 and the label shows 200.
    const double share = std::min(2 * e, 1.0);
    const auto shown = static_cast<long long>(
        std::floor(PreviousCoinsAmount + (CurrentCoinsAmount - PreviousCoinsAmount) * share));
    if (RewardedCoinText) RewardedCoinText->text = std::to_string(shown);
    e += engine::Time::delta_time();
    co_await engine::end_of_frame();
  }
}

void FortuneWheelManager::WatchVideo() {
  if (requestSpinVideo)
    requestSpinVideo();
  else
    engine::log("fortune wheel: a rewarded video for a spin was asked for; no ad manager answers yet");
}

void FortuneWheelManager::EarnSpin() {
  UserPrefs::store().update(Isspinavailable, [](const std::optional<SettingValue>& now) {
    // A negative count is lifted to 0 first, so a stored -5 becomes 1, and a count at INT_MAX
    // stays there instead of overflowing.
    const std::int32_t count = int_of(now) < 0 ? 0 : int_of(now);
    return std::optional<SettingValue>(std::int32_t{count == INT_MAX ? count : count + 1});
  });
  // The spin is stored even when no wheel exists; a wheel created later finds it through CheckDate
  // in start.
  if (FortuneWheelManager* wheel = instance) {
    wheel->CheckDate();
    wheel->AvailSpin();
  }
}

}  // namespace zorvi::game
