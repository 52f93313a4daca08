#pragma once
// Picture ids of the card art. Face sets are numbered 0..6 and hold 53
// pictures each: clubs 2..ace at 0..12, diamonds at 13..25, hearts at 26..38,
// spades at 39..51, the joker at 52. Backs are numbered in catalogue order.
//
//   "card/face/<set>/<index>"   e.g. "card/face/0/12" (ace of clubs, set 0)
//   "card/back/<i>"             e.g. "card/back/0"

#include <string>

#include "art/card_counts.h"

namespace zorvi::game {

// As many as the art draws; a stored choice beyond them shows the first.
inline constexpr int kFaceSets = art::kFaceSetCount;
inline constexpr int kFacesPerSet = art::kFacesPerSet;
inline constexpr int kCardBacks = art::kCardBackCount;

inline std::string cardFacePicture(int set, int index) {
  return "card/face/" + std::to_string(set) + "/" + std::to_string(index);
}
inline std::string cardBackPicture(int back) { return "card/back/" + std::to_string(back); }

}  // namespace zorvi::game
