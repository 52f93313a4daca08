#pragma once
// Sound effects, one-shot by number, and the sound on/off state the player
// sets with the speaker button (stored as UserPrefs::Sound).

#include <array>
#include <string>

#include "engine/game_object.h"
#include "engine/singleton.h"

namespace zorvi::Enums {
enum class Sound : int {
  CardDeal1 = 0,
  CardDeal2 = 1,
  CardPull = 2,
  CardPut = 3,
  CardShuffleCut = 4,
  GameWin = 5,
  GameLoose = 6,
  CoinCollect = 7,
  Ding = 8,
  MagicChestFull = 9,
  CardFlick = 10,
  GameDeclare = 11,
  ChipCollect = 12,
  GameAward = 13,
  ScorePoint = 14,
  DiamondSparkle = 15,
};
inline constexpr int kSoundCount = 16;
}  // namespace zorvi::Enums

namespace zorvi::engine {
class Image;
}

namespace zorvi::game {

class SoundManager : public engine::MakeSingleton<SoundManager> {
 public:
  static inline bool soundStatus = false;

  std::array<std::string, 2> volumeSprite{"ui/speaker_off", "ui/speaker_on"};
  engine::Image* volumeImage = nullptr;

  // Plays the effect once when the sound is on; numbers outside 0..15 are
  // ignored with a log line.
  void Play(int index);
  void Play(Enums::Sound s) { Play(static_cast<int>(s)); }
  void changeStatus();
  void showIcon();

 protected:
  void awake() override;
  void on_destroy() override;
};

// SoundManager::instance->Play(s) when the scene has a sound manager.
void playSound(Enums::Sound s);

}  // namespace zorvi::game
