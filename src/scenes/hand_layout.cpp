#include "scenes/hand_layout.h"

#include <algorithm>

namespace zorvi::game {

void HandLayout::update() {
  // Only a change of the children can change the row: nothing to look at
  // until the hand's children version moves.
  const std::uint64_t version = game_object()->children_version();
  if (version == seenVersion_) {
    if (raisedChanged()) layOut();
    restIfSettled(true);
    return;
  }
  seenVersion_ = version;
  now_.clear();
  // Room for a whole hand at once, not a new block for each card dealt.
  if (const std::size_t n = game_object()->children().size(); now_.capacity() < n) now_.reserve(std::max<std::size_t>(n, 32));
  for (const auto& c : game_object()->children())
    if (!c->is_destroyed()) now_.push_back(c.get());
  bool laidOut = false;
  if (now_ != seen_) {
    seen_.swap(now_);
    layOut();
    laidOut = true;
  }
  restIfSettled(laidOut);
}

void HandLayout::restIfSettled(bool raisedSettled) {
  if (game_object()->children_version() != seenVersion_) return;
  if (raised) {
    if (!mayRaise || !followRaise || up_.size() != seen_.size()) return;
    if (anyUp_ || mayRaise()) {
      // Cards may stand raised: asleep only when what `raised` reads wakes
      // us, and the cards stand as it says now.
      if (!followRaised || (!raisedSettled && raisedChanged())) return;
      if (!followsRaised_ && !followRaised(this)) return;
      followsRaised_ = true;
    }
    // Raised cards stand only while mayRaise holds; a change of it wakes us.
    if (!followsRaise_ && !followRaise(this)) return;
    followsRaise_ = true;
  }
  if (!followsChildren_) game_object()->wake_on_change(this);
  followsChildren_ = true;
  sleep();
}

bool HandLayout::idle() const { return game_object()->children_version() == seenVersion_ && !raisedChanged(); }

bool HandLayout::raisedChanged() const {
  if (!raised) return false;
  if (up_.size() != seen_.size()) return true;
  if (mayRaise && !mayRaise()) return anyUp_;
  for (std::size_t i = 0; i < seen_.size(); ++i)
    if (up_[i] != raised(seen_[i])) return true;
  return false;
}

void HandLayout::layOut() {
  const auto n = static_cast<float>(seen_.size());
  float x = -spacing * (n - 1) / 2;
  up_.assign(seen_.size(), false);
  anyUp_ = false;
  const bool ask = raised && (!mayRaise || mayRaise());  // else no card stands raised
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    const engine::GameObject* c = seen_[i];
    up_[i] = ask && raised(c);
    anyUp_ = anyUp_ || up_[i];
    const_cast<engine::GameObject*>(c)->transform().set_local_position({x, up_[i] ? legalRise : 0, 0});
    x += spacing;
  }
}

}  // namespace zorvi::game
