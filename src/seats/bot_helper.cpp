#include "seats/bot_helper.h"

#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {

void BotHelper::start() { setUp(Dealer::noOfPlayer, Dealer::deckCount); }

bool BotHelper::isKape(int suit, int pId) const {
  const int hakam = BoardManager::instance ? BoardManager::instance->Hakam : 0;
  return zorvi::BotHelper::isKape(suit, pId, hakam);
}

}  // namespace zorvi::game
