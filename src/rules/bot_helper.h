#pragma once
// What the play so far has shown about each seat: the suit each seat asked its
// partner for (its first recorded lead), the suits each seat has been void
// in, the teams, the leader of the current trick and the tens still to come.

#include <array>
#include <cstdint>
#include <vector>

#include "rules/card_value.h"

namespace zorvi {

// A short list of seat numbers held in place (no allocation).
struct SeatList {
  std::array<int, 8> ids{};
  int count = 0;
  void clear() { count = 0; }
  void push_back(int id) {
    if (count < 8) ids[count++] = id;
  }
  int size() const { return count; }
  int operator[](int i) const { return ids[i]; }
  const int* begin() const { return ids.data(); }
  const int* end() const { return ids.data() + count; }
  bool contains(int id) const {
    for (int i = 0; i < count; ++i)
      if (ids[i] == id) return true;
    return false;
  }
};

class BotHelper {
 public:
  static constexpr int kMaxSeats = 8;

  BotHelper() = default;
  // The set-up of a game: no asked suits, no voids, teams by parity, every
  // ten count at the deck count.
  BotHelper(int noOfPlayer, int deckCount) { setUp(noOfPlayer, deckCount); }
  void setUp(int noOfPlayer, int deckCount);

  int noOfPlayer() const { return seats_; }

  // Asked suits, index seat - 1; 0 = none yet.
  std::array<int, kMaxSeats> MangeliUtter{};
  // Teams[1] the odd seats, Teams[0] the even seats, ascending.
  std::array<SeatList, 2> Teams;
  // Tens of each suit (index suit - 1) not yet laid in the trick area.
  std::array<int, 4> Zorvi{};
  // The seat leading the current trick.
  int firstPid = 0;

  void addToMangeliUtter(int suit, int pId) {
    if (seated(pId)) MangeliUtter[pId - 1] = suit;
  }
  int GetMangeliUttr(int pId) const { return seated(pId) ? MangeliUtter[pId - 1] : 0; }

  // Void suits. A seat's set holds suits -1..4 (-1: a dead joker was led).
  bool hasNoCard(int pId, int suit) const {
    if (!seated(pId) || !voidSuit(suit)) return false;
    return (noCards_[pId - 1] >> (suit + 1)) & 1u;
  }
  // The void suits of a seat as bits (bit suit + 1).
  std::uint8_t noCardsBits(int pId) const {
    return seated(pId) ? noCards_[pId - 1] : 0;
  }
  // Records that seat pId was void in `suit` (once, whatever the repeats).
  void addInfo(int pId, int suit) {
    if (!seated(pId) || !voidSuit(suit)) return;
    if ((noCards_[pId - 1] >> (suit + 1)) & 1u) return;
    auto& n = foundCount_[pId - 1];
    found_[pId - 1][n++] = static_cast<std::int8_t>(suit);
    noCards_[pId - 1] |= static_cast<std::uint8_t>(1u << (suit + 1));
    voidSeats_[suit + 1] |= static_cast<std::uint16_t>(1u << pId);
  }
  // The seats void in `suit` (-1..4), as bits (bit p: seat p).
  std::uint16_t seatsVoidIn(int suit) const { return voidSuit(suit) ? voidSeats_[suit + 1] : 0; }
  // The void suits of a seat, in the order they were found.
  std::vector<int> noCards(int pId) const;

  // The seat has been void in `suit` and not in the trump `hakam`.
  bool isKape(int suit, int pId, int hakam) const { return hasNoCard(pId, suit) && !hasNoCard(pId, hakam); }
  // A ten of `suit` (1..4) is still to be played.
  bool isZorviOutOf(int suit) const { return static_cast<unsigned>(suit - 1) < 4u && Zorvi[suit - 1] > 0; }
  // A ten reached the trick area.
  void onZorviPlayed(int suit) {
    if (static_cast<unsigned>(suit - 1) < 4u && Zorvi[suit - 1] > 0) --Zorvi[suit - 1];
  }

 private:
  // A seat of this table (1..seats_, never above kMaxSeats: setUp clamps).
  bool seated(int pId) const { return static_cast<unsigned>(pId - 1) < static_cast<unsigned>(seats_); }
  // A suit a seat can be void in: -1 (a led dead joker) .. 4.
  static constexpr bool voidSuit(int suit) { return static_cast<unsigned>(suit + 1) <= 5u; }
  int seats_ = 0;
  std::array<std::uint8_t, kMaxSeats> noCards_{};
  std::array<std::uint16_t, 6> voidSeats_{};  // the same, by suit
  // The same again, in the order found (each of the six suits at most once).
  std::array<std::array<std::int8_t, 6>, kMaxSeats> found_{};
  std::array<std::uint8_t, kMaxSeats> foundCount_{};
};

}  // namespace zorvi
