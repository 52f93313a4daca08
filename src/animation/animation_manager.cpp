#include "animation/animation_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "engine/ui.h"

namespace zorvi::game {

using engine::Label;
using engine::first_label;

using engine::GameObject;
using engine::ObjectRef;
using engine::Quat;
using engine::Sequence;
using engine::Vec3;

float smoothstep01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

namespace {

// The progress rate of a move; infinite (one step) for a zero duration or a
// zero distance.
double moveRate(Vec3 startPos, Vec3 endPos, float value, AnimationManager::MoveType moveType) {
  if (moveType == AnimationManager::MoveType::Time) return value == 0 ? INFINITY : 1.0 / value;
  const float d = engine::distance(startPos, endPos);
  if (d == 0) return INFINITY;
  return value / d;
}

// One frame's step of a tween's progress t, `delta` being the frame time.
double step(double t, double rate, double delta) { return std::isfinite(rate) ? t + delta * rate : 1.0; }

// How many of the coming end-of-frame moments only step a tween at progress
// t, at the frame time `delta`: the moments before the one that finds t at
// 1 and ends it. Without end while time stands still.
std::uint64_t passiveSteps(double t, double rate, double delta) {
  if (!std::isfinite(rate)) return t < 1.0 ? 1 : 0;  // one step arrives
  const double per = delta * rate;                   // each step adds this, as step() does
  if (!(per > 0)) return t >= 1.0 ? 0 : UINT64_MAX;
  std::uint64_t n = 0;
  for (; t < 1.0; ++n) t += per;
  return n;
}

// The passive moments of a tween, counted once for a frame time and then
// counted down as they pass (the same steps at the same frame time give the
// same progress).
class PassiveCount {
 public:
  // After `moments` were taken at the frame time d, the tween at progress t.
  std::uint64_t after(std::uint64_t moments, double t, double rate, double d) {
    if (known_ && d == delta_ && left_ >= moments) {
      if (left_ != UINT64_MAX) left_ -= moments;
    } else {
      left_ = passiveSteps(t, rate, d);
      delta_ = d;
      known_ = true;
    }
    return left_;
  }

 private:
  bool known_ = false;
  double delta_ = 0;
  std::uint64_t left_ = 0;
};

// Each end-of-frame moment ends the move once it has arrived, else steps it;
// only the last step's position is set (frames passed over show nothing).
// With `fromHere` the move starts where the object is at its first step (and
// does nothing if it is gone by then), in place of `startPos`: one sequence
// per flight rather than one awaiting another.
Sequence move(GameObject* obj, Vec3 startPos, Vec3 endPos, float value, AnimationManager::MoveType moveType,
              bool fromHere = false) {
  ObjectRef<GameObject> target(obj);
  if (fromHere) {
    if (!target) co_return;
    startPos = obj->transform().position();
  }
  const double rate = moveRate(startPos, endPos, value, moveType);
  double t = 0;
  PassiveCount passive;
  // The frame time, read once a moment: nothing runs between its steps.
  double delta = 0;
  for (std::uint64_t moments = 1;; moments = co_await engine::frame_steps(passive.after(moments, t, rate, delta))) {
    delta = engine::Time::delta_time();
    for (std::uint64_t i = 0; i < moments; ++i) {
      if (t >= 1.0) co_return;
      if (!target) co_return;
      t = step(t, rate, delta);
    }
    GameObject* g = target.get();
    if (t >= 1.0)
      g->transform().set_position(endPos);
    else
      g->transform().set_position(startPos + (endPos - startPos) * smoothstep01(static_cast<float>(t)));
  }
}

}  // namespace

void AnimationManager::awake() { claim_instance(); }
void AnimationManager::on_destroy() { MakeSingleton::on_destroy(); }

Sequence AnimationManager::Translation(GameObject* thisTransform, Vec3 startPos, Vec3 endPos, float value,
                                       MoveType moveType) {
  return move(thisTransform, startPos, endPos, value, moveType);
}

Sequence AnimationManager::TranslateDealerCardTo(GameObject* thisTransform, Vec3 startPos, Vec3 endPos, float value,
                                                 MoveType moveType) {
  return move(thisTransform, startPos, endPos, value, moveType);
}

Sequence AnimationManager::Translation2(GameObject* thisTransform, Vec3 startPos, Vec3 endPos, float value,
                                        MoveType moveType) {
  return move(thisTransform, startPos, endPos, value, moveType);
}

Sequence AnimationManager::TranslateTo(GameObject* thisTransform, Vec3 endPos, float value, MoveType moveType) {
  return move(thisTransform, {}, endPos, value, moveType, /*fromHere=*/true);
}

Sequence AnimationManager::TranslateDealerCardTo(GameObject* thisTransform, Vec3 endPos, float value,
                                                 MoveType moveType) {
  return move(thisTransform, {}, endPos, value, moveType, /*fromHere=*/true);
}

Sequence AnimationManager::TranslateTo2(GameObject* thisTransform, Vec3 endPos, float value, MoveType moveType) {
  return move(thisTransform, {}, endPos, value, moveType, /*fromHere=*/true);
}

Sequence AnimationManager::Translation(GameObject* thisTransform, Vec3 endPos, float value, MoveType moveType) {
  ObjectRef<GameObject> target(thisTransform);
  if (!target) co_return;
  const Vec3 from = thisTransform->transform().position();
  co_await Translation(thisTransform, from, from + endPos, value, moveType);
}

Sequence AnimationManager::Rotation(GameObject* thisTransform, Vec3 degrees, float time) {
  ObjectRef<GameObject> target(thisTransform);
  if (!target) co_return;
  const Quat start = thisTransform->transform().rotation();
  const Quat end = (start * Quat::from_euler(degrees)).normalized();
  const engine::SlerpPath path(start, end);
  const double rate = time == 0 ? INFINITY : 1.0 / time;
  double t = 0;
  PassiveCount passive;
  // The frame time, read once a moment: nothing runs between its steps.
  double delta = 0;
  for (std::uint64_t moments = 1;; moments = co_await engine::frame_steps(passive.after(moments, t, rate, delta))) {
    delta = engine::Time::delta_time();
    for (std::uint64_t i = 0; i < moments; ++i) {
      if (t >= 1.0) co_return;
      if (!target) co_return;
      t = step(t, rate, delta);
    }
    target.get()->transform().set_rotation(path.at(static_cast<float>(std::min(t, 1.0))));
  }
}

Sequence AnimationManager::ScaleAnimation(GameObject* target, Vec3 to, float animTime, float delay) {
  ObjectRef<GameObject> ref(target);
  if (delay > 0) co_await engine::wait_seconds(delay);
  if (!ref) co_return;
  const Vec3 from = target->transform().local_scale();
  double remaining = animTime;
  while (remaining > 0) {
    remaining -= engine::Time::delta_time();
    const float f = std::clamp(static_cast<float>(remaining / animTime), 0.0f, 1.0f);
    GameObject* g = ref.get();
    if (!g) co_return;
    g->transform().set_local_scale(to + (from - to) * f);
    co_await engine::end_of_frame();
  }
  if (GameObject* g = ref.get()) g->transform().set_local_scale(to);
}

Sequence AnimationManager::RunScaleAnimation(GameObject* target, Vec3 to, float animTime, float delay) {
  engine::SequenceHandle h = start_sequence(ScaleAnimation(target, to, animTime, delay).named("ScaleAnimation"));
  co_await engine::wait_until([h] { return !h.running(); });
}

Sequence AnimationManager::CollectBootAmount(const std::vector<GameObject*>& seats, std::int64_t bet, Label* betCoins) {
  // Kept by the manager, which owns the stakes' sequences.
  bootSeats_ = seats;
  return collectBoot(bet, betCoins);
}

Sequence AnimationManager::collectBoot(std::int64_t bet, Label* betCoins) {
  const int n = static_cast<int>(bootSeats_.size());
  for (int i = 0; i < n; ++i) {
    if (i < n - 1)
      start_sequence(ShowBootCollectAnimation(i, bet).named("ShowBootCollectAnimation"));
    else
      co_await ShowBootCollectAnimation(i, bet);
  }
  co_await engine::end_of_frame();
  if (takeBoot)
    takeBoot(bet);
  else
    Wallet::change(-bet);
  if (betCoins) betCoins->text = std::to_string(bet * n);
}

Sequence AnimationManager::ShowBootCollectAnimation(int i, std::int64_t coins) {
  if (i < 0 || i >= static_cast<int>(bootSeats_.size()) || !coinPrefab) {
    engine::Log::warning("ShowBootCollectAnimation: no seat ", i);
    co_return;
  }
  GameObject* chip = engine::instantiate(coinPrefab, bootSeats_[static_cast<std::size_t>(i)]);
  if (!chip) co_return;
  ObjectRef<GameObject> ref(chip);
  if (Label* label = first_label(chip)) label->text = std::to_string(coins);
  co_await engine::wait_seconds(0.5);
  if (!ref) co_return;
  const Vec3 pot = coinsTransform ? coinsTransform->transform().position() : Vec3{};
  co_await TranslateTo(chip, pot, 0.9f, MoveType::Time);
  if (ref) engine::destroy(chip);
}

}  // namespace zorvi::game
