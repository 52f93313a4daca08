#pragma once
// A whole game on plain data, every seat played by the bot strategies: a
// Round played through, turn after turn, with the waits of the scene left
// out (the trump's badge, and so the jokers' death, comes at once).

#include "rules/bot_hand.h"
#include "rules/bot_helper.h"
#include "rules/card_value.h"
#include "rules/random_source.h"
#include "rules/round.h"
#include "rules/table_config.h"
#include "rules/table_view.h"
#include "rules/trick.h"

namespace zorvi {

// Sees a game as it is played (tests check the invariants with it).
class GameObserver {
 public:
  virtual ~GameObserver() = default;
  virtual void onDealt(int /*seat*/, CardValue /*card*/) {}
  virtual void onHidden(int /*seat*/, CardValue /*card*/) {}
  // A seat is about to choose: what it holds, sees and knows.
  virtual void onTurn(int /*seat*/, const BotHand& /*hand*/, const TableView& /*view*/,
                      const BotHelper& /*knowledge*/) {}
  virtual void onPlayed(int /*seat*/, CardValue /*card*/, int /*trickIndex*/) {}
  virtual void onTrumpFixed(int /*seat*/, int /*suit*/, bool /*byReveal*/) {}
  virtual void onTrick(const Trick& /*trick*/, int /*winner*/) {}
};

using GameResult = RoundResult;

class PlainGame {
 public:
  // Deals at once (the deck's shuffle draws from `random`); play() plays.
  PlainGame(const TableConfig& config, int dealerPlyayerId, RandomSource& random,
            GameObserver* observer = nullptr);

  GameResult play();

  const TableConfig& config() const { return round_.config(); }
  const BotHand& hand(int seat) const { return round_.hand(seat); }
  const Round& round() const { return round_; }

 private:
  bool playTurn(int seat);

  RandomSource& random_;
  GameObserver* observer_;
  Round round_;
  int stuck_ = 0;  // turns the round refused (must stay zero)
};

}  // namespace zorvi
