#pragma once
// The current trick: the moves in play order, the first being the led card.

#include <array>
#include <span>

#include "rules/card_value.h"

namespace zorvi {

class Trick {
 public:
  static constexpr int kMaxSeats = 8;

  void clear() {
    count_ = 0;
    tens_ = 0;
  }
  // Appends a move; ignored once every seat of the largest table has played.
  void addToTrick(CardValue cv, int pId) {
    if (count_ < kMaxSeats) {
      moves_[count_++] = Move(cv, pId);
      tens_ += cv.isZorvi() ? 1 : 0;
    }
  }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Move& operator[](int i) const { return moves_[i]; }
  std::span<const Move> moves() const { return {moves_.data(), static_cast<std::size_t>(count_)}; }

  // The suit of the led card: -1 when a dead joker leads. Only for a
  // non-empty trick (0 otherwise).
  int ledSuit() const { return count_ == 0 ? 0 : moves_[0].CV.Suit; }

  // Index of the winning move: the last live joker (when the table has
  // jokers), else the highest trump with the later of equals winning, else
  // the highest card of the led suit, later of equals winning. -1 when empty.
  // (A Round keeps it as cards come, for its seats: TableView::trickWinner.)
  int winnerIndex(bool hasJoker, int hakam) const { return scanWinner(hasJoker, hakam); }
  // The winning move; a default move (seat 0) for an empty trick.
  Move GetMaxTrickMove(bool hasJoker, int hakam) const {
    const int i = winnerIndex(hasJoker, hakam);
    return i < 0 ? Move() : moves_[i];
  }
  // The seat of the winning move; 0 for an empty trick.
  int getTrickWinner(bool hasJoker, int hakam) const {
    const int i = winnerIndex(hasJoker, hakam);
    return i < 0 ? 0 : moves_[i].playerID;
  }

  // True when a ten lies in the trick.
  bool TrickContainsZorvi() const { return tens_ != 0; }
  int tens() const { return tens_; }

  // Turns every joker of the trick into a dead joker (a table without jokers
  // has none to turn). Returns how many were turned.
  int IgnoreJokers(bool hasJoker);

 private:
  int scanWinner(bool hasJoker, int hakam) const;

  std::array<Move, kMaxSeats> moves_{};
  int count_ = 0;
  int tens_ = 0;
};

}  // namespace zorvi
