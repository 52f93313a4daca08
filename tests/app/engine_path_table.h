#pragma once
// What the engine path's tests share: a few games at one table, and the
// table's shared settings put back after each case.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/sim/engine_path.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::sim {

inline PlayOptions gamesAt(std::int64_t games, int decks, bool jokers, bool hide, std::uint64_t seed) {
  PlayOptions o;
  o.games = games;
  o.decks = decks;
  o.jokers = jokers;
  o.hide = hide;
  o.seed = seed;
  return o;
}

template <typename Case>
class EnginePathTable : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    game::Dealer::deckCount = 2;
    game::Dealer::hasJoker = true;
    game::Dealer::dealerPlyayerId = 0;
    game::Dealer::setSeatsFromDecks();
    game::BoardManager::gameMode = GameMode::Katte;
    game::BoardManager::betAmount = 0;
  }
};

}  // namespace zorvi::sim
