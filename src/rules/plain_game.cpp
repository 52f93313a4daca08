#include "rules/plain_game.h"

namespace zorvi {

PlainGame::PlainGame(const TableConfig& config, int dealerPlyayerId, RandomSource& random, GameObserver* observer)
    : random_(random), observer_(observer), round_(config, dealerPlyayerId, random) {}

// One bot turn: the round's two steps and the play at once.
bool PlainGame::playTurn(int seat) {
  if (observer_) observer_->onTurn(seat, round_.hand(seat), round_.view(), round_.knowledge());
  const Round::BotTurn t = round_.playBotTurn(seat, random_);
  if (observer_) {
    if (t.revealed) observer_->onTrumpFixed(seat, round_.Hakam(), true);
    // A play never ends a trick: the trick's index after it is the one it joined.
    if (t.played) observer_->onPlayed(seat, t.card, round_.handsPlayed());
    if (t.declared) observer_->onTrumpFixed(seat, round_.Hakam(), false);
  }
  return t.played;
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
