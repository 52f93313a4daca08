#pragma once
// The named animation states of the menus and the table, played on the
// object that carries the Animator:
//   SlideClip  follows a bool parameter ("SlideIn"): the panel slides between
//              its closed and open places;
//   StateClip  answers a played state: "handAnim" a short pulse of a label,
//              "Close" a quick shrink and fade of a panel.
// PlayOnEnable starts a particle effect when its object shows.
// They move the object itself, so what is clicked is where it is drawn.
// Both run on real time: menus move while the table is paused.

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace zorvi::game {

class SlideClip : public engine::Behaviour {
 public:
  std::string parameter = "SlideIn";
  engine::Vec3 closedPosition{};
  engine::Vec3 openPosition{};
  double seconds = 0.3;

  // 0 closed .. 1 open.
  float openness() const { return static_cast<float>(t_); }

 protected:
  void start() override;
  void update() override;
  bool idle() const override;

 private:
  void place();
  void rest();  // asleep when at its place
  engine::Animator* animator() const;
  mutable engine::ObjectRef<engine::Animator> animator_;  // found once, looked for again when gone
  engine::ObjectRef<engine::Animator> followed_;            // the animator that wakes us
  double t_ = 0;
};

class StateClip : public engine::Behaviour {
 public:
  static constexpr const char* kPulse = "handAnim";
  static constexpr const char* kClose = "Close";
  double pulseSeconds = 0.45;
  float pulseScale = 1.35f;
  double closeSeconds = 0.075;

 protected:
  void start() override;
  void update() override;
  void on_enable() override;
  bool idle() const override;

 private:
  void finish();
  void settle();  // back to its own size and opacity
  void rest();    // asleep when nothing plays
  engine::Animator* animator() const;
  mutable engine::ObjectRef<engine::Animator> animator_;
  engine::ObjectRef<engine::Animator> followed_;  // the animator that wakes us
  bool closed_ = false;
  std::uint64_t seen_ = 0;
  std::string playing_;
  double elapsed_ = 0;
  std::uint64_t updated_ = 0;  // the frame of the last update
  engine::Vec3 base_scale_ = engine::Vec3::one();
  float base_alpha_ = 1;
};

// Plays the particle effect of its object whenever the object is shown, and
// stops it when hidden (the winner's fireworks).
class PlayOnEnable : public engine::Behaviour {
 protected:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace zorvi::game
