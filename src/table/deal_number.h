#pragma once
// Every game of the window has a number that plays it again: the seed of the
// shared generator just before the deal, and the dealer's seat, written as
// seed * 10 + dealer ("Deal 4821933": seed 482193, seat 3 deals). With the
// same table, `zorvi --deal 4821933` deals the same cards to the same seats
// and the bots draw the same numbers, so the same plays of the human give
// the same game.
//
// Off unless the app turns it on: the simulator and the tests deal from the
// generator's stream as it runs, so their recorded games stay as they are.

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi::game {

struct DealNumber {
  static constexpr std::uint64_t kLargestSeed = 0xFFFFFFFFu;

  // The window numbers its deals.
  static inline bool enabled = false;
  // The number the next deal plays (--deal), used once.
  static inline std::optional<std::uint64_t> next;
  // The number of the game dealt last; 0 when it has none.
  static inline std::uint64_t current = 0;

  static constexpr std::uint64_t make(std::uint64_t seed, int dealer) { return seed * 10 + static_cast<unsigned>(dealer); }
  static constexpr std::uint64_t seedOf(std::uint64_t number) { return number / 10; }
  static constexpr int dealerOf(std::uint64_t number) { return static_cast<int>(number % 10); }
  // Whether `number` can be played at a table of `seats` seats; why not, when not.
  static std::string refusal(std::uint64_t number, int seats);

  // Just before the deal by `dealer`: when enabled, takes the next number
  // (or draws a seed from the shared generator), seeds the generator with it
  // and keeps the game's number.
  static void beforeDeal(int dealer);
};

}  // namespace zorvi::game

#include "engine/engine.h"

namespace zorvi::game {

// On a label of the score board: "Deal N" of the game just played, in the
// player's language, each time the board shows; nothing for a game without
// a number.
class DealNumberLabel : public engine::Behaviour {
 protected:
  void on_enable() override;
};

}  // namespace zorvi::game
