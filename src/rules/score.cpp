/*
 * Credits a finished trick to the winning seat's team, then asks whether the game is decided. The
 * counts go in before checkWinner, because decide judges the totals with the new trick included.
 * Once a team has won, later tricks still add to the scores but the stored decision stays.
 */
#include "rules/score.h"

namespace zorvi {

void Score::addZorvi(int suit) {
  switch (suit) {
    case kClub: ++clubZorvi; break;
    case kDiamond: ++dimondZorvi; break;
    case kHeart: ++heartZorvi; break;
    case kSpade: ++spadeZorvi; break;
    default: break;
  }
}

int ScoreRules::updateScore(int winner, std::span<const Move> hand) {
  Score& s = teamOf(winner) == 2 ? team2Score : team1Score;
  s.hand += 1;
  int tens = 0;
  for (const Move& m : hand) {
    if (m.CV.isZorvi()) {
      ++tens;
      s.addZorvi(m.CV.Suit);
    }
  }
  checkWinner();
  return tens;
}

int ScoreRules::updateScoreAndDecide(int winner, std::span<const Move> hand, int tens) {
  if (tens != 0) return updateScore(winner, hand);
  (teamOf(winner) == 2 ? team2Score : team1Score).hand += 1;
  checkWinner();
  return 0;
}

ScoreDecision ScoreRules::decide(const Score& a, const Score& b, int n, int r) {
  const int t1 = a.zorvi(), t2 = b.zorvi();
  const int h1 = a.hand, h2 = b.hand;
  const int half = n / 2;
  // Every rule needs one team at half the tens or more.
  if (t1 < half && t2 < half) return {0, false};
  // With n = 8 and r = 5, tens of 5 to 1 end the game here. At 5 to 0 a sweep is still possible,
  // so no rule holds until the leader has all 8 or the other team takes a ten.
  if (t1 >= r && t2 > 0 && t2 < r) return {1, false};
  if (t1 > 0 && t1 < r && t2 >= r) return {2, false};
  if (t1 == half && t2 == half) {
    if (h1 >= 7) return {1, false};
    if (h2 >= 7) return {2, false};
    return {0, false};
  }
  if (t1 == half && t2 > 0 && h1 >= 7) return {1, false};
  if (t2 == half && t1 > 0 && h2 >= 7) return {2, false};
  if (t1 == n && t2 == 0) return {1, true};
  if (t2 == n && t1 == 0) return {2, true};
  return {0, false};
}

ScoreDecision ScoreRules::checkWinner() {
  if (winnerTeam == 0) {
    const ScoreDecision d = decide(team1Score, team2Score, totalZorvi, reqWinZorvi);
    winnerTeam = d.winnerTeam;
    isZorviKot = d.isZorviKot;
  }
  return {winnerTeam, isZorviKot};
}

}  // namespace zorvi
