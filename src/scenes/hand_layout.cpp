#include "scenes/hand_layout.h"

namespace zorvi::game {

void HandLayout::update() {
  std::vector<const engine::GameObject*> now;
  now.reserve(game_object()->child_count());
  for (const auto& c : game_object()->children())
    if (!c->is_destroyed()) now.push_back(c.get());
  if (now == seen_) return;
  seen_ = std::move(now);
  layOut();
}

void HandLayout::layOut() {
  const auto n = static_cast<float>(seen_.size());
  float x = -spacing * (n - 1) / 2;
  for (const engine::GameObject* c : seen_) {
    const_cast<engine::GameObject*>(c)->transform().set_local_position({x, 0, 0});
    x += spacing;
  }
}

}  // namespace zorvi::game
