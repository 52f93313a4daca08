#pragma once
// The first game of a run draws its dealer: one card per seat, every rank
// different, and the highest card deals.

#include <span>
#include <vector>

#include "rules/card_value.h"
#include "rules/random_source.h"

namespace zorvi {

// One card for each of `noOfPlayer` seats, in seat order: a suit drawn from 1
// to 4 and a rank drawn from the ranks 2 to 14 not drawn yet, so no two ranks
// are equal (suits may repeat). At most thirteen cards.
std::vector<CardValue> creatRandomCards(int noOfPlayer, RandomSource& random);

// The seat (1 for the first card) whose card is the highest, ace high; of
// equal ranks the later seat. Seat 1 for no cards.
int firstDealerOfDraw(std::span<const CardValue> drawn);

}  // namespace zorvi
