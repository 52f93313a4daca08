#include "seats/bot_helper.h"

#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/needs.h"
#include "table/trick_helper.h"

namespace zorvi::game {

void BotHelper::on_enable() {
  dealtToken_ = Dealer::OnCardDealt.subscribe([this] { firstPid = Dealer::dealerPlyayerId; });
  laidToken_ = TrickHelper::OnCardLaid.subscribe([this](CardValue cv, int) {
    if (cv.isZorvi()) onZorviPlayed(cv.Suit);
  });
}

void BotHelper::on_disable() {
  Dealer::OnCardDealt.unsubscribe(dealtToken_);
  TrickHelper::OnCardLaid.unsubscribe(laidToken_);
  if (BoardManager::instance) BoardManager::instance->onTrickEvaluated.unsubscribe(trickToken_);
}

void BotHelper::start() {
  setUp(Dealer::noOfPlayer, Dealer::deckCount);
  // The winner of a trick leads the next.
  if (BoardManager* board = need<BoardManager>("BoardManager"))
    trickToken_ = board->onTrickEvaluated.subscribe([this](const Trick&, int w) { firstPid = w; });
}

bool BotHelper::isKape(int suit, int pId) const {
  const int hakam = BoardManager::instance ? BoardManager::instance->Hakam : 0;
  return zorvi::BotHelper::isKape(suit, pId, hakam);
}

}  // namespace zorvi::game
