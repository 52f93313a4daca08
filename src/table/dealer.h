#pragma once
// The dealer of scene Game: the table-wide seat and deck configuration, the
// deal of thirteen rounds with a card flying from the pile to each seat, and
// the card-dealt event on which the round starts.

#include <functional>
#include <optional>
#include <vector>

#include "rules/deck.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/singleton.h"
#include "rules/table_config.h"

namespace zorvi {
class Round;
}

namespace zorvi::game {

class Dealer : public engine::MakeSingleton<Dealer> {
 public:
  // Kept for the whole run of the app (not stored).
  static inline int deckCount = 2;
  static inline bool hasJoker = true;
  static inline int noOfPlayer = 4;
  static inline int dealerPlyayerId = 0;  // 0: not drawn yet in this run
  using CardDealt = engine::Event<>;
  static inline CardDealt OnCardDealt;

  // The deck of the current game. The Round deals the whole deck when the
  // game is created (newRound), so the dealer keeps no Deck object of its
  // own: this is a read-only view of the Round's deal, the cards still to
  // be shown flying from the pile, top first.
  struct DeckView {
    const Round* round = nullptr;
    int shown = 0;  // cards of the deal already shown
    // The cards left on the pile, top first.
    std::vector<CardValue> cardValuesList() const;
    int getDeckCount() const;
  };
  DeckView deck;
  engine::GameObject* deckTransform = nullptr;  // the pile
  engine::Template cardPrefab;                  // a card object carrying a Card
  // Where a card object goes when the table is done with it (a trick
  // cleared, the deal's pile): empty destroys it; a scene that keeps its
  // cards from one game to the next takes it back for cardPrefab to give
  // out again.
  std::function<void(engine::GameObject*)> cardRelease;

  // Deals the game's Round (BoardManager::newRound) and shows the deal.
  engine::Sequence DistributeToAll();
  engine::Sequence dealCards();
  engine::Sequence showAnimation(int playerID);
  // A face-down card at the pile.
  engine::GameObject* createCard();
  // Done with a card object made by cardPrefab: handed to cardRelease, or
  // destroyed. From this call on the table must not use it.
  void releaseCard(engine::GameObject* g);
  // A face-down card at the pile for one flight that shows no value (the
  // deal's, the trick's to its winner): a kept one when one is free, looking
  // as a new one would, on top of the pile. Handed back when it lands, it
  // is hidden until the next flight takes it.
  engine::GameObject* takeFlightCard();
  void returnFlightCard(engine::GameObject* g);

  // The seat count for a deck count; an unknown deck count becomes 1 deck.
  static void setSeatsFromDecks();
  static TableConfig tableConfig();

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  std::vector<engine::ObjectRef<engine::GameObject>> freeFlightCards_;
};

}  // namespace zorvi::game

namespace zorvi::MathUtil {
// The seat after `current` at the table of Dealer::noOfPlayer seats.
int getNextPlayerId(int current);
}  // namespace zorvi::MathUtil
