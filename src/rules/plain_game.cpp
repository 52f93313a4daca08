#include "rules/plain_game.h"

namespace zorvi {

PlainGame::PlainGame(const TableConfig& config, int dealerPlyayerId, RandomSource& random, GameObserver* observer)
    : random_(random), observer_(observer), round_(config, dealerPlyayerId, random) {}

// One bot turn through the round's two steps, without the wait between them.
bool PlainGame::playTurn(int seat) {
  if (observer_) observer_->onTurn(seat, round_.hand(seat), round_.view(), round_.knowledge());
  const BotDecision d = round_.decideBotTurn(seat, random_);
  MaybeCard card = d.card;
  if (d.reveals) {
    round_.revealHiddenCard();
    round_.killJokers();  // the badge comes at once
    if (observer_) observer_->onTrumpFixed(seat, round_.Hakam(), true);
    card = round_.botThrowCard(seat, random_).card;
  }
  if (!card) return false;
  // A play never ends a trick: the trick's index after it is the one it joined.
  const PlayOutcome o = round_.play(seat, *card);
  if (o.status != RoundStatus::Ok) return false;
  if (observer_) observer_->onPlayed(seat, *card, round_.handsPlayed());
  if (o.fixedHakam) {
    round_.killJokers();
    if (observer_) observer_->onTrumpFixed(seat, o.Hakam, false);
  }
  return true;
}

[[gnu::flatten]] GameResult PlainGame::play() {
  if (observer_)
    for (int i = 0; i < round_.dealtCount(); ++i) observer_->onDealt(round_.dealtSeat(i), round_.dealtCard(i));
  if (round_.mustHide()) {
    if (MaybeCard c = round_.botHideCard(random_); c && observer_) observer_->onHidden(round_.hideCardPlayer(), *c);
  }
  while (!round_.isOver()) {
    while (!round_.trickComplete()) {
      if (!playTurn(round_.currentTurn())) {
        ++stuck_;
        GameResult r = round_.result();
        r.fallbacks += stuck_;
        return r;
      }
    }
    if (observer_) observer_->onTrick(round_.trick(), round_.trickWinner());
    round_.endTrick();
  }
  return round_.result();
}

}  // namespace zorvi
