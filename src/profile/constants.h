#pragma once
// Key names of the shared stored settings and the economy's constants.

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

struct Constants {
  static constexpr std::string_view cardFace = "card_Face";
  static constexpr std::string_view cardBack = "card_Back";
  static constexpr std::string_view background = "bg";
  static constexpr std::string_view table = "table";
  static constexpr std::string_view coin = "coin";
  static constexpr std::string_view gamesPlayed = "games_played";
  static constexpr std::string_view gamesWon = "games_won";
  static constexpr std::string_view userName = "name";
  static constexpr std::string_view sound = "sound";
  static constexpr std::string_view notification = "notification";
  static constexpr std::string_view language = "language";
  static constexpr std::string_view rate = "rate";

  // Coins given at the first launch.
  static constexpr std::int32_t INIT_CHIPS = 10000;
  // Coins paid for one rewarded video.
  static constexpr std::int32_t AD_REWARD = 500;
  // The second ad network's banner placement id, a setting of the build
  // (per thread, so a test may change it).
  static inline thread_local std::string ANDROID_FB_BANNER = "zorvi-house-banner";
  // Size of a card in the trick area: width, height (the third is ignored).
  static constexpr float trickCardSize[3] = {126.0f, 193.3f, 0.0f};
};

}  // namespace zorvi
