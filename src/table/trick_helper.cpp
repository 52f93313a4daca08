/*
 * Lays each played card into its seat's slot, remembers it in landed_, and empties the slots
 * between tricks. A card still flying is already a child of its slot, so landedCard() needs both
 * the record and the parent to match. clearTrick() forgets the records first, then gives up the
 * cards.
 */
#include "table/trick_helper.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "rules/score.h"
#include "table/card.h"
#include "table/dealer.h"

namespace zorvi::game {

void TrickHelper::addCardToTricksHand(engine::GameObject* g, int pId) {
  Card* card = cardOf(g);
  if (!card || pId < 1 || pId > static_cast<int>(trickCards.size())) return;
  if (zorvi::teamOf(pId) == 2 && card->cardImage) card->cardImage->tint = enemyCardColor;
  g->set_parent(trickCards[static_cast<std::size_t>(pId - 1)]);
  g->transform().set_size(trickCardSize());
  g->transform().set_local_scale({1, 1, 1});  // the same size whichever hand it came from
  g->transform().set_local_position({0, 0, 0});
  g->transform().set_local_rotation(engine::Quat::identity());
  if (landed_.size() < trickCards.size()) landed_.resize(trickCards.size());
  landed_[static_cast<std::size_t>(pId - 1)] = g;
  // Raised last, so a listener that calls landedCard(pId) already finds this card in place.
  onCardLanded.raise(pId);
}

engine::GameObject* TrickHelper::landedCard(int pId) const {
  if (pId < 1 || pId > static_cast<int>(landed_.size()) || pId > static_cast<int>(trickCards.size())) return nullptr;
  engine::GameObject* g = landed_[static_cast<std::size_t>(pId - 1)].get();
  return g && g->parent() == trickCards[static_cast<std::size_t>(pId - 1)] ? g : nullptr;
}

void TrickHelper::clearTrick() {
  landed_.clear();
  Dealer* dealer = Dealer::instance;
  for (engine::GameObject* slot : trickCards) {
    engine::GameObject* card = nullptr;
    // Takes the first child not yet destroyed, landed or still flying; a slot without one is
    // skipped.
    for (const auto& child : slot->children())
      if (!child->is_destroyed()) {
        card = child.get();
        break;
      }
    if (!card) continue;
    if (dealer)
      dealer->releaseCard(card);
    else
      engine::destroy(card);
  }
}

}  // namespace zorvi::game
