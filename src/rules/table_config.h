#pragma once
// The shape of a table: decks, jokers, seats and trump mode, and the seat
// numbering (1..noOfPlayer, ascending, wrapping to 1).

#include <cstdint>

namespace zorvi {

enum class GameMode : int { Hide = 0, Katte = 1 };

struct TableConfig {
  int deckCount = 2;
  bool hasJoker = true;
  int noOfPlayer = 4;
  GameMode gameMode = GameMode::Katte;

  // Seats from decks: 1 or 2 decks seat 4, 3 decks seat 6, 4 decks seat 8;
  // any other deck count becomes 1 deck at 4 seats.
  static constexpr TableConfig make(int deckCount, bool hasJoker, GameMode mode) {
    TableConfig c;
    c.hasJoker = hasJoker;
    c.gameMode = mode;
    switch (deckCount) {
      case 1: case 2: c.deckCount = deckCount; c.noOfPlayer = 4; break;
      case 3: c.deckCount = 3; c.noOfPlayer = 6; break;
      case 4: c.deckCount = 4; c.noOfPlayer = 8; break;
      default: c.deckCount = 1; c.noOfPlayer = 4; break;
    }
    return c;
  }

  // Jokers are in the deck only from two decks on.
  constexpr int jokerCount() const { return hasJoker && deckCount >= 2 ? deckCount - 1 : 0; }
  constexpr int cardCount() const { return noOfPlayer * 13; }
};

// The two teams: the even seats are team 1 (the human's side: the human sits
// at the last seat and every table seats an even number), the odd seats team 2.
constexpr int teamOf(int seat) { return seat % 2 == 0 ? 1 : 2; }
constexpr bool isPartner(int a, int b) { return teamOf(a) == teamOf(b); }
// The seats of a team at a table of `noOfPlayer` seats, as bits (bit p: seat p).
// The seats of a table (bits 1..noOfPlayer, at most 8).
constexpr std::uint16_t tableSeats(int noOfPlayer) {
  // Bits 1..n: (2 << n) - 2, with n clamped to 0..8.
  const int n = noOfPlayer < 0 ? 0 : (noOfPlayer > 8 ? 8 : noOfPlayer);
  return static_cast<std::uint16_t>((2u << n) - 2u);
}
constexpr std::uint16_t teamSeats(int team, int noOfPlayer) {
  constexpr std::uint16_t kOddSeats = 0xAA, kEvenSeats = 0x154;  // bits 1,3,5,7 and 2,4,6,8
  return static_cast<std::uint16_t>(tableSeats(noOfPlayer) & (team == 1 ? kEvenSeats : kOddSeats));
}

namespace MathUtil {
// The seat after `current`: (current + 1) mod noOfPlayer, 0 read as noOfPlayer.
constexpr int getNextPlayerId(int current, int noOfPlayer) {
  if (noOfPlayer <= 0) return 0;
  if (current >= 0 && current < noOfPlayer) return current + 1;  // the usual cases, no division
  if (current == noOfPlayer) return 1;
  const int next = (current + 1) % noOfPlayer;
  return next == 0 ? noOfPlayer : next;
}
}  // namespace MathUtil

}  // namespace zorvi
