#pragma once
// The trick area in the middle of the table: one slot per seat, into which
// each played card is laid upright at the trick size (tinted for the other
// team), cleared after every trick.

#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "rules/card_value.h"
#include "engine/math.h"
#include "engine/singleton.h"
#include "profile/constants.h"

namespace zorvi::game {

inline engine::Vec2 trickCardSize() { return {Constants::trickCardSize[0], Constants::trickCardSize[1]}; }

class TrickHelper : public engine::MakeSingleton<TrickHelper> {
 public:

  std::vector<engine::GameObject*> trickCards;  // slot pId - 1 belongs to seat pId
  engine::Color enemyCardColor{1.0f, 0.93f, 0.9f, 1};  // a faint warm cast of the red team, not a grey

  void addCardToTricksHand(engine::GameObject* g, int pId);
  void clearTrick();
  // The card that has landed in seat pId's slot, or nullptr while none has
  // (a card flies as a child of its slot, so the slot's children say less).
  engine::GameObject* landedCard(int pId) const;
  engine::Event<int> onCardLanded;  // the seat whose card was just laid in its slot

 protected:
  void awake() override { claim_instance(); }
  void start() override { clearTrick(); }
  void on_destroy() override { MakeSingleton::on_destroy(); }

 private:
  std::vector<engine::ObjectRef<engine::GameObject>> landed_;  // by pId - 1
};

}  // namespace zorvi::game
