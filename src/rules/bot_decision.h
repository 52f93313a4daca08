#pragma once
// What a bot decided on its turn, for its seat to carry out: record what the
// play reveals, fix the trump if it does, then play the card (or, in Hide
// mode, have the hidden card opened and throw a card once it is back).

#include <cstdint>
#include <string_view>

#include "rules/card_value.h"

namespace zorvi {

enum class StrategyId : std::uint8_t {
  FirstTurnBeforeHakam,
  FirstTurnAfterHakam,
  MiddleTurnBeforeHakam,
  MiddleTurnAfterHakam,
  LastTurnBeforeHakam,
  LastTurnAfterHakam,
};

std::string_view strategyName(StrategyId id);

inline constexpr int kNoSuit = -99;  // "nothing recorded"

struct BotDecision {
  StrategyId strategy = StrategyId::FirstTurnBeforeHakam;
  // The card to play now; none when `reveals` is set (the card is chosen by
  // ThrowHakamCard once the hidden card is back in its owner's hand).
  MaybeCard card;
  // Hide mode: the seat has the hidden card opened (the trump becomes its
  // suit at once), waits, then plays ThrowHakamCard's choice.
  bool reveals = false;
  // Katte mode: the trump this play declares (0 = none). The card is played
  // first, the trump badge follows.
  int declaresHakam = 0;
  // The bubble "It's Time For Hakam" is shown (the seat fixes the trump).
  bool showsHakamChat = false;
  // The void suit the seat records (addInfo), kNoSuit for none; may be -1
  // when a dead joker leads.
  int addInfo = kNoSuit;
  // The asked-for suit the seat records as its first (addToMangeliUtter);
  // 0 for none.
  int mangeliUtter = 0;
  // The strategy returned no card without starting a reveal: the seat plays
  // GetLowestCardNotZorvi() instead. Should never happen; logged and counted.
  bool fallback = false;
};

}  // namespace zorvi
