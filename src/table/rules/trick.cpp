#include "table/rules/trick.h"

namespace zorvi {

int Trick::winnerIndex(bool hasJoker, int hakam) const {
  if (count_ == 0) return -1;
  // Live jokers: the last one played wins.
  if (hasJoker) {
    int joker = -1;
    for (int i = 0; i < count_; ++i)
      if (moves_[i].CV.isJoker()) joker = i;
    if (joker >= 0) return joker;
  }
  // Trumps: the highest, of equals the later.
  if (hakam != 0) {
    int best = -1;
    int bestRank = 0;
    for (int i = 0; i < count_; ++i) {
      const CardValue& cv = moves_[i].CV;
      if (cv.Suit == hakam && cv.Rank >= bestRank) {
        best = i;
        bestRank = cv.Rank;
      }
    }
    if (best >= 0) return best;
  }
  // The led suit (a led dead joker makes it -1): the highest, of equals the later.
  const int led = moves_[0].CV.Suit;
  int best = 0;
  for (int i = 1; i < count_; ++i) {
    const CardValue& cv = moves_[i].CV;
    if (cv.Suit == led && cv.Rank >= moves_[best].CV.Rank) best = i;
  }
  return best;
}

Move Trick::GetMaxTrickMove(bool hasJoker, int hakam) const {
  const int i = winnerIndex(hasJoker, hakam);
  return i < 0 ? Move() : moves_[i];
}

int Trick::getTrickWinner(bool hasJoker, int hakam) const {
  const int i = winnerIndex(hasJoker, hakam);
  return i < 0 ? 0 : moves_[i].playerID;
}

bool Trick::TrickContainsZorvi() const {
  for (int i = 0; i < count_; ++i)
    if (moves_[i].CV.isZorvi()) return true;
  return false;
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
