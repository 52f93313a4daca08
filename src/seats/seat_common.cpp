/*
 * Makes, flies, spins and opens the card objects that seats put on the table. Both coroutines
 * pause for animations, so they hold the card through an ObjectRef and test it after waking, since
 * it may have been destroyed in between. The dealer, board and trick are found through their
 * singletons on each call, and a missing one ends the step without an error.
 */
#include "seats/seat_common.h"

#include <utility>

#include "animation/animation_manager.h"
#include "animation/rotator.h"
#include "engine/ui.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/trick_helper.h"

namespace zorvi::game {

using engine::Label;
using engine::first_label;

using engine::GameObject;
using engine::ObjectRef;
using engine::Sequence;
using MoveType = AnimationManager::MoveType;

void showChatBox(engine::Behaviour* seat, GameObject* chatBox, std::string msg) {
  if (!chatBox) return;
  if (Label* label = first_label(chatBox)) label->text = std::move(msg);
  chatBox->set_active(true);
  seat->start_sequence(waitAndDo(kChatBoxSeconds, [chatBox] { chatBox->set_active(false); }));
}

Card* newHandCard(GameObject* hand, CardValue cv, bool faceUp) {
  if (!Dealer::instance || !hand) return nullptr;
  GameObject* g = engine::instantiate(Dealer::instance->cardPrefab, hand);
  Card* card = cardOf(g);
  if (!card) return nullptr;
  // ShowCard takes no arguments and draws from what the card holds, so value and side are set
  // first.
  card->CV = cv;
  card->isFaceUp = faceUp;
  card->ShowCard();
  return card;
}

GameObject* trickSlotOf(int playerId) {
  TrickHelper* trick = TrickHelper::instance;
  // Player ids count from 1 and slots from 0: with four slots, id 4 gives trickCards[3], while 0
  // and 5 give nullptr.
  if (!trick || playerId < 1 || playerId > static_cast<int>(trick->trickCards.size())) return nullptr;
  return trick->trickCards[static_cast<std::size_t>(playerId - 1)];
}

Sequence flyToTrickSlot(engine::Behaviour* seat, GameObject* g, GameObject* slot, int playerId) {
  ObjectRef<GameObject> ref(g);
  // Started on the seat and not awaited, so the turn overlaps the flight. Only the flight's end
  // decides when the card joins the trick.
  seat->start_sequence(AnimationManager::Rotation(g, {0, 0, 180}, 0.3f).named("Rotation"));
  co_await AnimationManager::TranslateDealerCardTo(g, slot->transform().position(), 0.5f, MoveType::Time);
  if (ref && TrickHelper::instance) TrickHelper::instance->addCardToTricksHand(g, playerId);
}

void spinAsHiddenCard(GameObject* g, GameObject* place) {
  g->set_parent(place);
  g->set_as_first_sibling();
  g->transform().set_local_position({0, 0, 0});
  g->add_component<Rotator>();
}

bool canOpenHiddenCard(GameObject* g) {
  return g && Dealer::instance && BoardManager::instance && AnimationManager::instance;
}

Sequence openHiddenCardAtDeck(GameObject* g, float swellSeconds) {
  ObjectRef<GameObject> ref(g);
  Dealer* dealer = Dealer::instance;
  BoardManager* board = BoardManager::instance;
  AnimationManager* anim = AnimationManager::instance;
  if (!canOpenHiddenCard(g)) co_return;
  // The Rotator has to stop before the rotation is reset below, or it would go on turning the card
  // away from upright.
  if (Rotator* r = g->get_component<Rotator>()) r->set_enabled(false);
  g->set_parent(dealer->deckTransform);
  g->set_as_last_sibling();
  g->transform().set_local_rotation(engine::Quat::identity());
  if (board->overlay) board->overlay->set_active(true);
  co_await AnimationManager::TranslateTo(g, dealer->deckTransform->transform().position(), 0.5f, MoveType::Time);
  if (!ref) co_return;
  cardOf(g)->isFaceUp = true;
  cardOf(g)->ShowCard();
  co_await anim->RunScaleAnimation(g, {1.5f, 1.5f, 0}, swellSeconds, 0);
  if (!ref) co_return;
  if (board->overlay) board->overlay->set_active(false);
}

}  // namespace zorvi::game
