#include "table/card.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "shop/card_model.h"
#include "table/board_manager.h"
#include "table/seat.h"

namespace zorvi::game {

using engine::Button;
using engine::Image;

void Card::awake() {
  if (!cardImage) cardImage = game_object()->get_component<Image>();
  if (!button) button = game_object()->get_component<Button>();
  if (button) clickToken_ = button->on_click.subscribe([this] { OnCardClick(); });
}

void Card::on_destroy() {
  if (button && !button->is_destroyed()) button->on_click.unsubscribe(clickToken_);
}

void Card::ShowCard() {
  if (!cardImage) return;
  CardModel* model = CardModel::instance;
  if (!model) return;
  if (isFaceUp) {
    if (auto face = model->getCardFace(CV.Suit, CV.Rank)) cardImage->picture = *face;
  } else {
    cardImage->picture = model->cardBack;
  }
}

void Card::OnCardClick() {
  engine::log("User Clicked Card");
  // Only the human's seat takes clicks; it ignores cards not of its hand.
  if (Seat* human = BoardManager::instance ? BoardManager::instance->humanSeat() : nullptr)
    human->OnCardClick(game_object());
}

bool Card::interactable() const { return button && button->interactable; }

void Card::setInteractable(bool on) {
  if (button) button->interactable = on;
}

// A card object carries one Card, added last (a hidden card's spinner comes
// after it): looked for from the end.
Card* cardOf(engine::GameObject* g) {
  if (!g) return nullptr;
  const auto& components = g->components();
  for (auto it = components.rbegin(); it != components.rend(); ++it)
    if (auto* card = engine::detail::component_cast<Card>(it->get()); card && !card->is_destroyed()) return card;
  return nullptr;
}

}  // namespace zorvi::game
