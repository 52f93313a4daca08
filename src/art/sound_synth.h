#pragma once
// The game's sound effects, synthesized at start-up: no recordings.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvi::art {

// Numbered as the game numbers its sounds.
enum class SoundEffect {
  CardDeal1 = 0, CardDeal2, CardPull, CardPut, CardShuffleCut, GameWin, GameLoose, CoinCollect,
  Ding, MagicChestFull, CardFlick, GameDeclare, ChipCollect, GameAward, ScorePoint, DiamondSparkle,
};
inline constexpr int kSoundEffectCount = 16;
inline constexpr int kSampleRate = 44100;

const char* sound_name(SoundEffect e);

// 16-bit mono PCM.
struct Pcm {
  int rate = kSampleRate;
  std::vector<std::int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// Deterministic: the same effect gives the same samples every time.
Pcm synthesize(SoundEffect effect, int rate = kSampleRate);
// The level an effect peaks at, in dB of full scale.
double peak_db(SoundEffect effect);
std::array<Pcm, kSoundEffectCount> synthesize_all(int rate = kSampleRate);

// A RIFF/WAVE file image of the samples (for the mixer and for files).
std::vector<std::uint8_t> wav_bytes(const Pcm& pcm);

struct SoundFigures {
  double seconds = 0;
  double peak = 0;      // of full scale, 0..1
  double rms = 0;       // of full scale
  int clipped = 0;      // samples at full scale
};
SoundFigures measure(const Pcm& pcm);

}  // namespace zorvi::art
