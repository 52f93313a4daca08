#pragma once
// How many card face sets (and faces in a set) and card backs the art draws: the one count that
// the art's lists, the game's card model and the shop go by. Header only and
// without dependencies, so that the game counts by it without the art.

namespace zorvi::art {

inline constexpr int kFaceSetCount = 7;
inline constexpr int kFacesPerSet = 53;  // 52 cards then the joker
inline constexpr int kCardBackCount = 6;

}  // namespace zorvi::art
