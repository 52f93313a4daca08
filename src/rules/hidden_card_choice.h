#pragma once
// The human's hidden card when the card picked to hide is a joker (a joker
// is never hidden): another card of the hand, drawn at random among all the
// hand's cards until it is not a joker.

#include <optional>
#include <span>

#include "rules/card_value.h"
#include "rules/random_source.h"

namespace zorvi {

// `hand` is the hand in its display order. Returns the index of the card
// drawn, none (and no draw) when the hand holds nothing but jokers. Each
// draw is Range(0, hand.size()), repeated while it lands on a joker.
inline std::optional<int> GetAnyCardThanJoker(std::span<const CardValue> hand, RandomSource& random) {
  bool any = false;
  for (const CardValue& cv : hand) any = any || !cv.isJoker();
  if (!any) return std::nullopt;
  while (true) {
    const int i = random.Range(0, static_cast<int>(hand.size()));
    if (!hand[static_cast<std::size_t>(i)].isJoker()) return i;
  }
}

}  // namespace zorvi
