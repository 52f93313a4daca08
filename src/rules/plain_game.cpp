#include "rules/plain_game.h"

#include "rules/deck.h"
#include "rules/bot_rules.h"

namespace zorvi {

PlainGame::PlainGame(const TableConfig& config, int dealerPlyayerId, RandomSource& random, GameObserver* observer)
    : config_(config),
      dealer_(dealerPlyayerId >= 1 && dealerPlyayerId <= config.noOfPlayer ? dealerPlyayerId : 1),
      random_(random),
      observer_(observer),
      score_(config.deckCount) {
  view_.config = config_;
  view_.currentTrick = &trick_;
  view_.remainingCards = &remaining_;
}

void PlainGame::deal() {
  Deck deck(config_.deckCount, config_.hasJoker, remaining_, random_);
  for (int round = 0; round < 13; ++round) {
    int seat = dealer_;
    for (int k = 0; k < config_.noOfPlayer; ++k) {
      if (MaybeCard cv = deck.dealCardValue()) {
        hands_[seat - 1].addCard(*cv);
        if (observer_) observer_->onDealt(seat, *cv);
      }
      seat = MathUtil::getNextPlayerId(seat, config_.noOfPlayer);
    }
  }
  remaining_.SortRemaingCard();
  currentTurn_ = dealer_;
  knowledge_.firstPid = dealer_;
}

// Hide mode: the first leader hides a random card that is not a joker.
void PlainGame::hideCard() {
  view_.hideCardPlayer = currentTurn_;
  BotHand& hand = hands_[view_.hideCardPlayer - 1];
  MaybeCard card = ChooseHiddenCard(hand, random_);
  if (!card) return;
  hiddenCard_ = *card;
  view_.hiddenCardDown = true;
  hand.removeCard(*card);
  if (observer_) observer_->onHidden(view_.hideCardPlayer, *card);
}

void PlainGame::fixTrump(int seat, int suit, bool byReveal) {
  view_.Hakam = suit;
  // The trump badge turns the jokers already in the trick dead.
  trick_.IgnoreJokers(config_.hasJoker);
  if (observer_) observer_->onTrumpFixed(seat, suit, byReveal);
}

void PlainGame::playCard(int seat, CardValue card) {
  trick_.addToTrick(card, seat);
  remaining_.removeFromRemainCards(card);
  hands_[seat - 1].removeCard(card);
  if (card.isZorvi()) knowledge_.onZorviPlayed(card.Suit);
  if (observer_) observer_->onPlayed(seat, card, view_.handsPlayed);
}

void PlainGame::playTurn(int seat) {
  const TableView& view = view_;
  BotHand& hand = hands_[seat - 1];
  if (observer_) observer_->onTurn(seat, hand, view, knowledge_);
  const BotDecision d = ChooseCard(hand, view, knowledge_, random_, seat);
  applyKnowledge(knowledge_, d, seat);
  if (d.fallback) ++result_.fallbacks;
  MaybeCard card = d.card;
  if (d.reveals && view_.hiddenCardDown) {
    // The hidden card is opened: the trump is fixed at once, the card goes
    // back to its owner, and this seat throws once it is back.
    view_.hiddenCardDown = false;
    hands_[view_.hideCardPlayer - 1].addCard(hiddenCard_);
    fixTrump(seat, hiddenCard_.Suit, true);
    card = ThrowHakamCard(hand, view, knowledge_, random_, seat);
  }
  if (!card) {
    ++result_.fallbacks;
    BotRules rules(hand, view, knowledge_, random_, seat);
    card = rules.GetLowestCardNotZorvi();
    if (!card) return;
  }
  playCard(seat, *card);
  if (d.declaresHakam != 0 && view_.Hakam == 0) fixTrump(seat, d.declaresHakam, false);
}

void PlainGame::playTrick() {
  trick_.clear();
  for (int k = 0; k < config_.noOfPlayer; ++k) {
    playTurn(currentTurn_);
    currentTurn_ = MathUtil::getNextPlayerId(currentTurn_, config_.noOfPlayer);
  }
  const int winner = trick_.getTrickWinner(config_.hasJoker, view_.Hakam);
  if (observer_) observer_->onTrick(trick_, winner);
  currentTurn_ = winner;
  knowledge_.firstPid = winner;
  ++view_.handsPlayed;
  score_.updateScore(winner, trick_.moves());
}

GameResult PlainGame::play() {
  knowledge_.setUp(config_.noOfPlayer, config_.deckCount);
  deal();
  if (config_.gameMode == GameMode::Hide) hideCard();
  while (view_.handsPlayed < 13 && score_.winnerTeam == 0) playTrick();
  result_.winnerTeam = score_.winnerTeam;
  result_.isZorviKot = score_.isZorviKot;
  result_.tricksPlayed = view_.handsPlayed;
  result_.decidedEarly = view_.handsPlayed < 13;
  result_.Hakam = view_.Hakam;
  result_.team1Score = score_.team1Score;
  result_.team2Score = score_.team2Score;
  return result_;
}

}  // namespace zorvi
