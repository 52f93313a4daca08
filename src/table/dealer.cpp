#include "table/dealer.h"

#include "scenes/make_singleton.h"

namespace zorvi::game {

void Dealer::setSeatsFromDecks() {
  const TableConfig c = TableConfig::make(deckCount, hasJoker, GameMode::Katte);
  deckCount = c.deckCount;
  noOfPlayer = c.noOfPlayer;
}

TableConfig Dealer::tableConfig() {
  TableConfig c = TableConfig::make(deckCount, hasJoker, GameMode::Katte);
  c.noOfPlayer = noOfPlayer;
  return c;
}

void Dealer::awake() {
  if (!MakeSingleton(this, instance)) return;
  setSeatsFromDecks();
}

void Dealer::on_destroy() { ReleaseSingleton(this, instance); }

}  // namespace zorvi::game

namespace zorvi::MathUtil {
int getNextPlayerId(int current) { return getNextPlayerId(current, game::Dealer::noOfPlayer); }
}  // namespace zorvi::MathUtil
