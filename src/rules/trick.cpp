#include "rules/trick.h"

namespace zorvi {

int Trick::scanWinner(bool hasJoker, int hakam) const {
  if (count_ == 0) return -1;
  // One pass: the last live joker; the highest trump, of equals the later;
  // the highest card of the led suit (-1 when a dead joker leads), of equals
  // the later.
  const int led = moves_[0].CV.Suit;
  int joker = -1, trump = -1, trumpRank = 0, best = 0;
  for (int i = 0; i < count_; ++i) {
    const CardValue& cv = moves_[i].CV;
    if (cv.isJoker()) joker = i;
    if (hakam != 0 && cv.Suit == hakam && cv.Rank >= trumpRank) {
      trump = i;
      trumpRank = cv.Rank;
    }
    if (i > 0 && cv.Suit == led && cv.Rank >= moves_[best].CV.Rank) best = i;
  }
  if (hasJoker && joker >= 0) return joker;
  if (trump >= 0) return trump;
  return best;
}

int Trick::IgnoreJokers(bool hasJoker) {
  if (!hasJoker) return 0;
  int turned = 0;
  for (int i = 0; i < count_; ++i) {
    if (moves_[i].CV.isJoker()) {
      moves_[i].CV = CardValue::DeadJoker();
      ++turned;
    }
  }
  return turned;
}

}  // namespace zorvi
