#pragma once
// The user-interface component state the table's managers write and the
// front-end draws: image (picture id and tint), label, button, canvas group,
// animation controller and particle effect.
//
// These are small stand-ins kept in the field names of the runtime's own
// components, so that the switch is a matter of replacing them by
// `using engine::Image;` and so on once the runtime carries them.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/event.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

namespace zorvi::game {

class Image : public engine::Component {
 public:
  std::string picture;  // id of the picture; empty draws nothing
  engine::Color tint = engine::Color::white();
  bool visible = true;
};

class Label : public engine::Component {
 public:
  std::string text;
  std::string font;
  float font_size = 32;
  engine::Color color = engine::Color::white();
  bool visible = true;
};

class Button : public engine::Behaviour {
 public:
  bool interactable = true;
  engine::Event<> on_click;
  // Runs the click handlers when the button takes clicks now; returns
  // whether it did.
  bool click() {
    if (!interactable || !is_active_and_enabled()) return false;
    on_click.raise();
    return true;
  }
};

// Fades and gates a whole subtree.
class CanvasGroup : public engine::Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};

class Animator : public engine::Behaviour {
 public:
  void play(std::string state) {
    state_ = std::move(state);
    ++plays_;
  }
  const std::string& current_state() const { return state_; }
  std::uint64_t play_count() const { return plays_; }

 private:
  std::string state_;
  std::uint64_t plays_ = 0;
};

class ParticleEffect : public engine::Component {
 public:
  void play() {
    playing_ = true;
    ++plays_;
  }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }

 private:
  bool playing_ = false;
  std::uint64_t plays_ = 0;
};

// The first label on the object or among its descendants (inactive ones
// included); nullptr when there is none.
Label* first_label(engine::GameObject* obj);

}  // namespace zorvi::game
