#include "scenes/keyboard_play.h"

#include <algorithm>

#include "scenes/hint_control.h"
#include "scenes/last_trick_view.h"
#include "scenes/menu_widgets.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"

namespace zorvi::game {

using engine::GameObject;
using engine::KeyCode;

std::vector<GameObject*> KeyboardPlay::candidates(const Player& human) {
  std::vector<GameObject*> out;
  if (!human.isMyTurn()) return out;
  for (GameObject* g : human.handCards) {
    const Card* c = cardOf(g);
    if (!c || !c->button) continue;
    // A card is hidden from the hand as it lies (face down, before the deal
    // is seen); it is played face up, when it may be clicked.
    if (human.hideCard ? !c->CV.isJoker() : (c->isFaceUp && !human.isPlayed && Player::looksEnabled(g))) out.push_back(g);
  }
  return out;
}

void KeyboardPlay::on_enable() {
  token_ = engine().input().on_key.subscribe([this](KeyCode k) { onKey(k); });
}

void KeyboardPlay::on_disable() {
  engine().input().on_key.unsubscribe(token_);
  mark(nullptr);
}

void KeyboardPlay::onKey(KeyCode key) {
  if (key == KeyCode::L) {
    if (lastTrick) lastTrick->Toggle();
    return;
  }
  if (key == KeyCode::H) {
    if (HintControl::instance) HintControl::instance->OnHint();
    return;
  }
  if (engine::KeyboardFocus* r = ring.get()) {
    switch (key) {
      case KeyCode::Tab:
      case KeyCode::BackTab:
        mark(nullptr);  // one focus at a time
        r->move(key == KeyCode::Tab);
        return;
      case KeyCode::Enter:
      case KeyCode::Space:
        if (!r->focused()) break;
        r->activate();  // never a card, even when the control is gone
        return;
      default: r->clear(); break;  // an arrow: back to the cards
    }
  }
  Player* human = Player::instance;
  if (!human || BoardManager::isPaused()) return;
  const std::vector<GameObject*> cards = candidates(*human);
  if (cards.empty()) {
    mark(nullptr);
    return;
  }
  auto at = std::find(cards.begin(), cards.end(), focus_.get());
  switch (key) {
    case KeyCode::Left:
    case KeyCode::Up:
      mark(at == cards.end() ? cards.back() : at == cards.begin() ? cards.back() : *(at - 1));
      return;
    case KeyCode::Right:
    case KeyCode::Down:
      mark(at == cards.end() || at + 1 == cards.end() ? cards.front() : *(at + 1));
      return;
    case KeyCode::Enter:
    case KeyCode::Space:
      // The first press shows where the focus is; the next plays it.
      if (at == cards.end()) {
        mark(cards.front());
        return;
      }
      if (Card* c = cardOf(*at); c && c->button) engine().push_input(engine::InputEvent::click_on(c->button));
      mark(nullptr);
      return;
    default: return;
  }
}

void KeyboardPlay::mark(GameObject* card) {
  if (marker_) engine::destroy(marker_.get());
  marker_ = {};
  focus_ = card;
  if (!card) return;
  const engine::Vec2 size = card->transform().size();
  GameObject* bar = widgets::picture(card, "KeyFocus", {0, size.y / 2 + 14}, {size.x * 0.8f, 14}, "solid",
                                     {1.0f, 0.84f, 0.35f, 1});
  bar->get_component<engine::Image>()->raycast_target = false;
  marker_ = bar;
}

}  // namespace zorvi::game
