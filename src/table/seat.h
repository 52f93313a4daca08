#pragma once
// What the table asks of a seat, whoever sits there. The human's seat
// (Player) and the computer seats (Bot) are both one; the round engine, the
// dealer, the set-up and the score board reach a seat only through this, by
// its seat number (BoardManager::seat), never by asking which kind it is.
//
// A Seat is an interface beside the seat's behaviour, not a component of its
// own: Seat::of finds it among an object's components.

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/sequence.h"
#include "rules/card_value.h"

namespace zorvi::engine {
class Image;
class Label;
}  // namespace zorvi::engine

namespace zorvi::game {

class Seat {
 public:
  virtual ~Seat() = default;

  engine::GameObject* handTransform = nullptr;  // the hand area
  engine::GameObject* turnStatus = nullptr;     // the turn indicator
  engine::Label* playerName = nullptr;
  engine::Image* playerImage = nullptr;
  engine::Image* groupRing = nullptr;  // the team ring (bots; coloured by the set-up)
  engine::GameObject* chatBox = nullptr;
  int playerId = 0;
  engine::GameObject* hiddenCard = nullptr;  // Hide mode: the card this seat hid

  // The dealer gives the seat a card (its own card object, at once).
  virtual void addCard(CardValue cv) = 0;
  // One turn: ends after exactly one card of this seat is in the trick.
  virtual engine::Sequence turnHandler() = 0;
  // Hide mode, the first leader: ends with a non-joker lying face down.
  virtual engine::Sequence HideCard() = 0;
  // Turns the hidden card face up and gives it back to the hand.
  virtual void OpenHiddenCard() = 0;
  // A click on one of this seat's cards; only the human's seat takes them.
  virtual void OnCardClick(engine::GameObject* /*g*/) {}
  // Cards in the hand now (the hidden card not counted).
  virtual int cardCount() const = 0;

  // The name label and the picture of picture number `dp` (the bots' names
  // and pictures of RandomPlayerManager and UserDP).
  void updatePlayer(int dp);
  // Shows or hides the hand area as a whole (a bot's face-up hand), by its
  // CanvasGroup's opacity 0 <-> 1; any other opacity is left alone.
  void HideCards();

  // The seat interface of a seat object; nullptr for anything else.
  static Seat* of(engine::GameObject* g);
};

// Calls `callback` (when there is one) `time` scaled seconds later.
engine::Sequence waitAndDo(float time, std::function<void()> callback);

}  // namespace zorvi::game
