#include "menu/ui_clips.h"

#include <algorithm>
#include <cmath>

namespace zorvi::game {
namespace {

double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The object's first live Animator. Kept once found: a component added later
// goes after it, so it stays the first until it is destroyed.
engine::Animator* firstAnimator(engine::ObjectRef<engine::Animator>& kept, engine::GameObject* g) {
  if (engine::Animator* a = kept.get()) return a;
  engine::Animator* a = g->get_component<engine::Animator>();
  if (a) kept = a;
  return a;
}

}  // namespace

engine::Animator* SlideClip::animator() const { return firstAnimator(animator_, game_object()); }

void SlideClip::start() {
  auto* a = animator();
  t_ = a && a->get_bool(parameter) ? 1 : 0;
  place();
  rest();
}

void SlideClip::rest() {
  // Still at its place: asleep until the animator's bool changes.
  engine::Animator* a = animator();
  if (!a || t_ != (a->get_bool(parameter) ? 1 : 0)) return;
  if (followed_.get() != a) a->wake_on_change(this);
  followed_ = a;
  sleep();
}

bool SlideClip::idle() const {
  const engine::Animator* a = animator();
  return !a || t_ == (a->get_bool(parameter) ? 1 : 0);
}

void SlideClip::update() {
  auto* a = animator();
  if (!a) return;
  double target = a->get_bool(parameter) ? 1 : 0;
  if (t_ == target) {
    rest();
    return;
  }
  double step = seconds > 0 ? engine().time().unscaled_delta_time * a->speed / seconds : 1;
  t_ = target > t_ ? std::min(target, t_ + step) : std::max(target, t_ - step);
  place();
  rest();
}

void SlideClip::place() {
  float k = static_cast<float>(smooth(t_));
  transform().set_local_position(engine::Vec3::lerp(closedPosition, openPosition, k));
}

engine::Animator* StateClip::animator() const { return firstAnimator(animator_, game_object()); }

void StateClip::start() {
  if (auto* a = animator()) seen_ = a->play_count();
  rest();
}

void StateClip::rest() {
  // Nothing in play and no new state: asleep until the animator plays one.
  engine::Animator* a = animator();
  if (!a || !playing_.empty() || a->play_count() != seen_) return;
  if (followed_.get() != a) a->wake_on_change(this);
  followed_ = a;
  sleep();
}

bool StateClip::idle() const {
  const engine::Animator* a = animator();
  // A clip in play follows the clock alone (update() catches up the frames
  // passed over): only a newly played state needs the frame.
  return !a || a->play_count() == seen_;
}

void StateClip::update() {
  auto* a = animator();
  if (!a) return;
  // The frames since the last update: those passed over are stepped now,
  // with the same frame time, so the clip shows what every frame would show.
  const std::uint64_t frame = engine().time().frame_count;
  std::uint64_t steps = frame > updated_ ? frame - updated_ : 1;
  updated_ = frame;
  if (a->play_count() != seen_) {
    steps = 1;
    seen_ = a->play_count();
    if (!playing_.empty() || closed_) settle();
    playing_ = a->current_state();
    if (playing_ != kPulse && playing_ != kClose) {
      playing_.clear();
      rest();
      return;
    }
    elapsed_ = 0;
    base_scale_ = transform().local_scale();
    auto* g = game_object()->get_component<engine::CanvasGroup>();
    base_alpha_ = g ? g->alpha : 1;
  }
  if (playing_.empty()) {
    rest();
    return;
  }
  const double length = playing_ == kPulse ? pulseSeconds : closeSeconds;
  for (; steps > 0; --steps) {
    elapsed_ += engine().time().unscaled_delta_time * a->speed;
    if (std::min(1.0, elapsed_ / length) >= 1) break;
  }
  if (playing_ == kPulse) {
    double t = std::min(1.0, elapsed_ / pulseSeconds);
    float k = 1 + (pulseScale - 1) * static_cast<float>(std::sin(t * 3.14159265358979));
    transform().set_local_scale(base_scale_ * k);
    if (t >= 1) finish();
    rest();
  } else {
    double t = std::min(1.0, elapsed_ / closeSeconds);
    float k = 1 - 0.4f * static_cast<float>(smooth(t));
    transform().set_local_scale(base_scale_ * k);
    if (auto* g = game_object()->get_component<engine::CanvasGroup>())
      g->alpha = base_alpha_ * (1 - static_cast<float>(t));
    if (t >= 1) finish();
    rest();
  }
}

void StateClip::finish() {
  // A closed panel stays small and clear until its owner hides it; it opens
  // again at its own size and opacity.
  if (playing_ == kClose)
    closed_ = true;
  else
    settle();
  playing_.clear();
}

void StateClip::settle() {
  transform().set_local_scale(base_scale_);
  if (auto* g = game_object()->get_component<engine::CanvasGroup>()) g->alpha = base_alpha_;
  closed_ = false;
}

void StateClip::on_enable() {
  // Frames while it was hidden or disabled do not count: a clip goes on
  // where it stood.
  updated_ = engine().time().frame_count;
  if (closed_) settle();
}

void PlayOnEnable::on_enable() {
  if (auto* fx = game_object()->get_component<engine::ParticleEffect>()) fx->play();
}

void PlayOnEnable::on_disable() {
  if (auto* fx = game_object()->get_component<engine::ParticleEffect>()) fx->stop();
}

}  // namespace zorvi::game
