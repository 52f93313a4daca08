#include "scenes/hand_layout.h"

namespace zorvi::game {

void HandLayout::update() {
  // Only a change of the children can change the row: nothing to look at
  // until the hand's children version moves.
  const std::uint64_t version = game_object()->children_version();
  if (version == seenVersion_) return;
  seenVersion_ = version;
  now_.clear();
  for (const auto& c : game_object()->children())
    if (!c->is_destroyed()) now_.push_back(c.get());
  if (now_ == seen_) return;
  seen_.swap(now_);
  layOut();
}

bool HandLayout::idle() const { return game_object()->children_version() == seenVersion_; }

void HandLayout::layOut() {
  const auto n = static_cast<float>(seen_.size());
  float x = -spacing * (n - 1) / 2;
  for (const engine::GameObject* c : seen_) {
    const_cast<engine::GameObject*>(c)->transform().set_local_position({x, 0, 0});
    x += spacing;
  }
}

}  // namespace zorvi::game
