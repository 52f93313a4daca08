#pragma once
// The one way out of a game: what the game came to, and the moments after it
// in the order the table lives them. Everything that follows a game (the
// score board's panel, the achievements, the statistics, the ads, the rate-us
// count) listens to BoardManager::OnGameOver and reads the outcome; none of
// them counts anything again.

#include <cstdint>

#include "rules/score.h"
#include "rules/table_config.h"

namespace zorvi::game {

struct GameOutcome {
  int winnerTeam = 0;  // 1: the human's side (even seats), 2: the odd seats
  bool isZorviKot = false;
  Score team1Score;  // tens by suit and tricks won
  Score team2Score;
  int tricksPlayed = 0;  // tricks completed when the game was decided
  std::int64_t betAmount = 0;  // the boot each seat paid
  std::int64_t payout = 0;     // coins the human's balance gains now
  TableConfig config;          // seats, decks, jokers, mode

  bool humanWon() const { return winnerTeam == 1; }
};

// The moments after a game, in order. The board raises each in turn and
// does the table's own part between them, so the order of the effects does
// not depend on which listener subscribed first:
//   Decided  the trick that decided the game is scored ("zorvikot");
//   Paid     the score board shows the result and the payout went through
//            the wallet (the "won..." counts);
//   Shown    the result animation starts (the ads: hide the banner, ask
//            for an interstitial); then the result sound and the games won;
//   Counted  the round's game-over step, after the last trick is cleared;
//   Settled  one second after that (the rate-us popup, then "welcome").
enum class AfterGame { Decided, Paid, Shown, Counted, Settled };

}  // namespace zorvi::game
