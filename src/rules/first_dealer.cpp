/*
 * Draws one card per seat with no rank repeated, then finds the seat with the highest, so a draw
 * made here has a single winner.
 */
#include "rules/first_dealer.h"

#include <array>

namespace zorvi {

std::vector<CardValue> creatRandomCards(int noOfPlayer, RandomSource& random) {
  std::array<int, 13> ranks{};
  for (int r = 2; r <= 14; ++r) ranks[static_cast<std::size_t>(r - 2)] = r;
  int left = static_cast<int>(ranks.size());
  std::vector<CardValue> cards;
  for (int i = 0; i < noOfPlayer && left > 0; ++i) {
    // Each card takes two draws, suit then rank; swapping them would change the cards a given
    // random sequence yields.
    const int suit = random.Range(1, 5);
    const int k = random.Range(0, left);
    cards.emplace_back(suit, ranks[static_cast<std::size_t>(k)]);
    // Removing keeps the order of the ranks still in the list.
    for (int j = k; j + 1 < left; ++j) ranks[static_cast<std::size_t>(j)] = ranks[static_cast<std::size_t>(j + 1)];
    --left;
  }
  return cards;
}

int firstDealerOfDraw(std::span<const CardValue> drawn) {
  int best = 0;
  int candidate = 1;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Ranks 9, 13, 5 set the candidate to 1, then 2, and leave it there.
    if (drawn[i].Rank >= best) {
      best = drawn[i].Rank;
      candidate = static_cast<int>(i) + 1;
    }
  }
  return candidate;
}

}  // namespace zorvi
