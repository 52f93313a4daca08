#pragma once
// What the human's seat and the computer seats do alike: the chat bubble, a
// call after a pause, a new card of the hand, the flight of a played card to
// the seat's place in the trick, and the hidden card's spin and its opening
// at the deck. Each seat keeps its own steps around these (the human's card
// flies back to the hand, a bot's keeps the trick size, and so on).

#include <functional>
#include <string>

#include "rules/card_value.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "table/seat.h"

namespace zorvi::game {

class Card;

// How long a seat's chat bubble stays up.
inline constexpr float kChatBoxSeconds = 1.25f;

// Writes `msg` into the bubble's label, shows the bubble and has `seat` hide
// it kChatBoxSeconds later. Nothing without a bubble.
void showChatBox(engine::Behaviour* seat, engine::GameObject* chatBox, std::string msg);

// A card object of the dealer's prefab under `hand`, showing `cv` face up or
// down; nullptr without a dealer, a hand or a Card on the new object.
Card* newHandCard(engine::GameObject* hand, CardValue cv, bool faceUp);

// The seat's place in the trick area; nullptr when the table has none for it.
engine::GameObject* trickSlotOf(int playerId);

// The played card, already put under its trick slot, turns over (started on
// `seat`) while it flies there in 0.5 s, then joins the trick's hand.
engine::Sequence flyToTrickSlot(engine::Behaviour* seat, engine::GameObject* g, engine::GameObject* slot,
                                int playerId);

// Lays the hidden card first under `place`, on its origin, spinning.
void spinAsHiddenCard(engine::GameObject* g, engine::GameObject* place);

// Whether the hidden card and the table's dealer, board and animations are
// there for openHiddenCardAtDeck.
bool canOpenHiddenCard(engine::GameObject* g);

// The hidden card stops spinning, flies to the deck under the board's overlay,
// turns face up and swells for `swellSeconds`; then the overlay goes. Stops
// early when the card is destroyed on the way: check it after.
engine::Sequence openHiddenCardAtDeck(engine::GameObject* g, float swellSeconds);

}  // namespace zorvi::game
