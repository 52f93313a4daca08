#pragma once
// How many entries each of the four theme catalogues has: card face sets
// (and faces in a set), card backs, backgrounds and table tops. This is the
// one count that the art's lists, the game's card model, the scene
// controller's pictures and the shop's catalogues go by. Header only and
// without dependencies, so that the game counts by it without the art.

namespace zorvi::art {

inline constexpr int kFaceSetCount = 7;
inline constexpr int kFacesPerSet = 53;  // 52 cards then the joker
inline constexpr int kCardBackCount = 6;
inline constexpr int kBackgroundCount = 4;
inline constexpr int kTableCount = 4;

}  // namespace zorvi::art
