#pragma once
// What a seat may read of the table when it chooses a card: the table's
// shape, the trump, the tricks completed, the current trick and the cards
// not yet played. The scene fills one from its managers; the simulator from
// its plain game.

#include "rules/remaining_cards.h"
#include "rules/table_config.h"
#include "rules/trick.h"

namespace zorvi {

struct TableView {
  TableConfig config;
  int Hakam = 0;        // the trump, 0 while none is fixed
  int handsPlayed = 0;  // tricks completed
  const Trick* currentTrick = nullptr;
  const RemainingCards* remainingCards = nullptr;
  // Hide mode: the seat whose card lies hidden (0 = none) and whether it is
  // still face down.
  int hideCardPlayer = 0;
  bool hiddenCardDown = false;
  // The index of the trick's winning move under the trump above, when the
  // owner of the trick keeps it (a Round does); none: found from the trick.
  const int* trickWinner = nullptr;
};

}  // namespace zorvi
