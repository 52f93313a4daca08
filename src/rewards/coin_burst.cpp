/*
 * Animates a ring of coin pictures around their parent object. awake() builds the coins once,
 * hidden, and play() and update() reuse them. The particle effect's playing state is also the
 * burst's: play() starts it, update() moves the coins while it lasts, and at full time update()
 * stops it and hides them.
 */
#include "rewards/coin_burst.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/engine.h"

namespace zorvi::game {

void CoinBurst::awake() {
  if (shared_) instance = this;
  effect_ = game_object()->get_component<engine::ParticleEffect>();
  if (!effect_) effect_ = game_object()->add_component<engine::ParticleEffect>();
  for (int i = 0; i < kCoins; ++i) {
    engine::GameObject* coin = engine::create_object("coin" + std::to_string(i), game_object());
    coin->transform().set_size({56, 56});
    coin->add_component<engine::Image>()->picture = "ui/coin";
    // Keeps the flying coins from catching taps meant for the controls beneath them.
    coin->get_component<engine::Image>()->raycast_target = false;
    coin->set_active(false);
    coins_.push_back(coin);
  }
}

void CoinBurst::on_destroy() {
  if (instance == this) instance = nullptr;
}

void CoinBurst::play() {
  // The effect is found or added in awake(), so before that there are no coins to show either.
  if (!effect_) return;
  elapsed_ = 0;
  effect_->play();
  for (engine::GameObject* coin : coins_) {
    coin->transform().set_local_position({0, 0});
    coin->set_active(true);
  }
}

bool CoinBurst::playing() const { return effect_ && effect_->is_playing(); }

void CoinBurst::update() {
  if (!playing()) return;
  elapsed_ += engine::Time::unscaled_delta_time();
  // Capped at 1 so that a long frame cannot carry the coins beyond their reach.
  const double t = std::min(1.0, elapsed_ / kDuration);
  const double eased = 1 - (1 - t) * (1 - t);
  for (std::size_t i = 0; i < coins_.size(); ++i) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(coins_.size());
    // Odd coins travel the full 260 units and even ones 182, which makes two rings. At t = 0.5
    // eased is 0.75, so they stand at 195 and 136.5.
    const double reach = kReach * eased * (i % 2 ? 1.0 : 0.7);
    coins_[i]->transform().set_local_position(
        {static_cast<float>(std::cos(angle) * reach), static_cast<float>(std::sin(angle) * reach)});
    coins_[i]->get_component<engine::Image>()->tint.a = static_cast<float>(1 - t * t);
  }
  if (t >= 1) {
    effect_->stop();
    for (engine::GameObject* coin : coins_) coin->set_active(false);
  }
}

void ShowCoinExplosion() {
  if (CoinBurst::instance) CoinBurst::instance->play();
}

}  // namespace zorvi::game
