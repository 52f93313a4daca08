#pragma once
// A whole game on plain data, every seat played by the bot strategies: the
// deal, the hidden card in Hide mode, up to thirteen tricks with the trump
// fixed by the first void and jokers turned dead, the early decision and the
// result. No allocation per card played; one game is a few microseconds.

#include <array>

#include "rules/card_value.h"
#include "rules/random_source.h"
#include "rules/bot_hand.h"
#include "rules/bot_helper.h"
#include "rules/table_view.h"
#include "rules/remaining_cards.h"
#include "rules/score.h"
#include "rules/table_config.h"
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

struct GameResult {
  int winnerTeam = 0;
  bool isZorviKot = false;
  int tricksPlayed = 0;
  bool decidedEarly = false;  // decided before the thirteenth trick
  int fallbacks = 0;          // strategy fallbacks (must stay zero)
  int Hakam = 0;
  Score team1Score;
  Score team2Score;
};

class PlainGame {
 public:
  PlainGame(const TableConfig& config, int dealerPlyayerId, RandomSource& random,
            GameObserver* observer = nullptr);

  GameResult play();

  const TableConfig& config() const { return config_; }
  const BotHand& hand(int seat) const { return hands_[seat - 1]; }

 private:
  void deal();
  void hideCard();
  void playTrick();
  void playTurn(int seat);
  void playCard(int seat, CardValue card);
  void fixTrump(int seat, int suit, bool byReveal);

  TableConfig config_;
  int dealer_;
  RandomSource& random_;
  GameObserver* observer_;

  std::array<BotHand, 8> hands_{};
  RemainingCards remaining_;
  BotHelper knowledge_;
  Trick trick_;
  ScoreRules score_;
  // The trump, tricks completed and hidden card, as every seat sees them.
  TableView view_;
  int currentTurn_ = 0;
  CardValue hiddenCard_;
  GameResult result_;
};

}  // namespace zorvi
