/*
 * Synthesizes each sound effect and checks its figures: length, peak, loudness and quiet ends. It
 * also checks that synthesis is repeatable, that effects differ from one another, and that the WAV
 * bytes describe the samples they carry. The limits are in decibels, so the measured values are
 * converted before comparing.
 */
#include "art/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zorvi::art {
namespace {

struct SoundCase {
  SoundEffect effect;
  double min_seconds;
  double max_seconds;
};

class SoundTest : public testing::TestWithParam<SoundCase> {};

// Converts an amplitude ratio to decibels: 1.0 gives 0, and 0.5 gives about -6. Zero gives minus
// infinity, so a silent sound fails the loudness check.
double db(double v) { return 20 * std::log10(v); }

TEST_P(SoundTest, IsShortLevelledAndClean) {
  const auto& c = GetParam();
  const Pcm pcm = synthesize(c.effect);
  const SoundFigures f = measure(pcm);
  EXPECT_GE(f.seconds, c.min_seconds);
  EXPECT_LE(f.seconds, c.max_seconds);
  EXPECT_EQ(f.clipped, 0);
  EXPECT_NEAR(db(f.peak), peak_db(c.effect), 0.3);
  // The 0.05 is tolerance for rounding; the peak may reach -2.95 dB, about 0.71 of full scale.
  EXPECT_LE(db(f.peak), -3.0 + 0.05) << "no headroom";
  EXPECT_GT(db(f.rms), -26.0) << "too quiet beside the others";
  EXPECT_LT(db(f.rms), -13.0) << "too loud beside the others";
  // Starts and ends near silence, so that it never clicks.
  EXPECT_LT(std::abs(pcm.samples.front()), 3000);
  EXPECT_LT(std::abs(pcm.samples.back()), 200);
}

TEST_P(SoundTest, IsTheSameEveryTimeAndAtAnyRate) {
  const auto& c = GetParam();
  EXPECT_EQ(synthesize(c.effect).samples, synthesize(c.effect).samples);
  // Half the default rate gives about half as many samples, so durations are compared instead, to
  // within a millisecond for rounding to whole samples.
  EXPECT_NEAR(synthesize(c.effect, 22050).seconds(), synthesize(c.effect).seconds(), 0.001);
}

// The sound names become test names, so they must be unique and made of characters GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Effects, SoundTest,
    testing::Values(SoundCase{SoundEffect::CardDeal1, 0.1, 0.3}, SoundCase{SoundEffect::CardDeal2, 0.08, 0.3},
                    SoundCase{SoundEffect::CardPull, 0.15, 0.4}, SoundCase{SoundEffect::CardPut, 0.05, 0.25},
                    SoundCase{SoundEffect::CardShuffleCut, 0.5, 1.0}, SoundCase{SoundEffect::GameWin, 0.8, 2.0},
                    SoundCase{SoundEffect::GameLoose, 0.8, 2.0}, SoundCase{SoundEffect::CoinCollect, 0.2, 0.8},
                    SoundCase{SoundEffect::Ding, 0.3, 1.2}, SoundCase{SoundEffect::MagicChestFull, 0.6, 1.6},
                    SoundCase{SoundEffect::CardFlick, 0.03, 0.15}, SoundCase{SoundEffect::GameDeclare, 0.4, 1.2},
                    SoundCase{SoundEffect::ChipCollect, 0.3, 0.9}, SoundCase{SoundEffect::GameAward, 1.0, 2.5},
                    SoundCase{SoundEffect::ScorePoint, 0.1, 0.5}, SoundCase{SoundEffect::DiamondSparkle, 0.5, 1.2}),
    [](const auto& info) { return std::string(sound_name(info.param.effect)); });

TEST(Sounds, AllSixteenDiffer) {
  const auto all = synthesize_all();
  for (int a = 0; a < kSoundEffectCount; ++a)
    for (int b = a + 1; b < kSoundEffectCount; ++b)
      EXPECT_NE(all[a].samples, all[b].samples) << sound_name(static_cast<SoundEffect>(a)) << " = "
                                                 << sound_name(static_cast<SoundEffect>(b));
}

TEST(Sounds, WavImageDescribesTheSamples) {
  const Pcm pcm = synthesize(SoundEffect::Ding);
  const auto w = wav_bytes(pcm);
  ASSERT_EQ(w.size(), 44 + pcm.samples.size() * 2);
  // WAV numbers are little-endian, lowest byte first. The top byte is made unsigned before the
  // shift, since 0x80 or more shifted by 24 would run into the sign bit of an int.
  auto u32 = [&w](std::size_t at) { return w[at] | (w[at + 1] << 8) | (w[at + 2] << 16) | (std::uint32_t{w[at + 3]} << 24); };
  auto u16 = [&w](std::size_t at) { return w[at] | (w[at + 1] << 8); };
  EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own four bytes and the four of the tag before it.
  EXPECT_EQ(u32(4), w.size() - 8);
  EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u16(20), 1);              // PCM
  EXPECT_EQ(u16(22), 1);              // mono
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u16(34), 16);             // bits
  EXPECT_EQ(u32(40), pcm.samples.size() * 2);
  // Sample 100 starts 200 bytes after the 44-byte header. The cast to 16 bits restores the sign of
  // negative samples.
  EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 200)), pcm.samples[100]);
}

TEST(Sounds, RefusesAbsurdRates) {
  EXPECT_THROW(synthesize(SoundEffect::Ding, 0), std::runtime_error);
  EXPECT_THROW(synthesize(SoundEffect::Ding, 10'000'000), std::runtime_error);
}

}  // namespace
}  // namespace zorvi::art
