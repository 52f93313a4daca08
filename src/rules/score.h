#pragma once
// The score of the two teams and the decision of the game. Team 1 is the
// even seats (the human's side), team 2 the odd seats.

#include <cstdint>
#include <span>

#include "rules/card_value.h"
#include "rules/table_config.h"

namespace zorvi {

struct Score {
  int hand = 0;  // tricks won
  int clubZorvi = 0;
  int dimondZorvi = 0;
  int heartZorvi = 0;
  int spadeZorvi = 0;

  void init() { *this = Score{}; }
  int zorvi() const { return clubZorvi + dimondZorvi + heartZorvi + spadeZorvi; }
  // Adds a captured ten of `suit` (1..4).
  void addZorvi(int suit);
};

// How a game was decided: the team (0 while undecided) and whether it was a
// clean sweep of the tens.
struct ScoreDecision {
  int winnerTeam = 0;
  bool isZorviKot = false;
};

class ScoreRules {
 public:
  explicit ScoreRules(int deckCount)
      : totalZorvi(4 * deckCount), reqWinZorvi(((4 * deckCount) >> 1) | 1) {}

  const int totalZorvi;   // tens in the game
  const int reqWinZorvi;  // tens that win outright: totalZorvi / 2 + 1

  Score team1Score;
  Score team2Score;
  int winnerTeam = 0;
  bool isZorviKot = false;

  static constexpr int teamOf(int seat) { return zorvi::teamOf(seat); }

  // Adds the trick to the winner's team (odd seat: team 2, else team 1),
  // then decides. Returns the number of tens the trick carried.
  int updateScore(int winner, std::span<const Move> hand);
  // The same when the trick's tens are known (a trick without tens is not
  // read). Such a trick changes only the tricks, and the tricks count only
  // for a team holding half the tens: otherwise the answer stays the one the
  // last trick with tens gave (undecided), and nothing is decided again.
  int updateScore(int winner, std::span<const Move> hand, int tens) {
    const int half = totalZorvi / 2;
    if (tens != 0 || winnerTeam != 0 || team1Score.zorvi() == half || team2Score.zorvi() == half)
      return updateScoreAndDecide(winner, hand, tens);
    (teamOf(winner) == 2 ? team2Score : team1Score).hand += 1;
    return 0;
  }

  int updateScoreAndDecide(int winner, std::span<const Move> hand, int tens);

  // The seven rules, first that holds; sets winnerTeam and isZorviKot once.
  ScoreDecision checkWinner();

  // The rules as a pure function of the two records.
  static ScoreDecision decide(const Score& t1, const Score& t2, int totalZorvi, int reqWinZorvi);

  // Coins the human's balance gains at the end: twice the boot (taken at the
  // start of the table) when team 1 won, nothing otherwise.
  static std::int64_t payout(std::int64_t betAmount, int winnerTeam) {
    return winnerTeam == 1 ? 2 * betAmount : 0;
  }
};

}  // namespace zorvi
