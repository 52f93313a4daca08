#pragma once
// The sound effects: synthesized when the audio opens, played one-shot and
// overlapping on the mixer's channels. SDL2_mixer is loaded by the first
// open() (`mixer_library.h`); where it cannot be, open() throws as it does
// without an audio device.
//
//   zorvi::sdl::AudioOut audio;
//   try { audio.open(); } catch (const zorvi::sdl::SdlError& e) { log(e.what()); }  // play() then does nothing
//   audio.play(zorvi::art::SoundEffect::CardPut);

#include <array>
#include <string>

#include "art/sound_synth.h"
#include "sdl/mixer_library.h"

namespace zorvi::sdl {

class AudioOut {
 public:
  static constexpr int kChannels = 16;  // sounds that can overlap

  // `mixer_library`: the mixer to load (tests give one that is not there).
  explicit AudioOut(std::string mixer_library = kMixerLibrary) : library_(std::move(mixer_library)) {}
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Loads the mixer, starts SDL's audio and the mixer and makes the effects.
  // Throws SdlError.
  void open();
  void close();
  bool is_open() const { return open_; }

  // Plays an effect once; false when closed, for a number outside 0..15,
  // or when every channel is busy.
  bool play(int effect);
  bool play(zorvi::art::SoundEffect effect) { return play(static_cast<int>(effect)); }
  int playing() const;

 private:
  void free_chunks();

  std::string library_;
  const MixerLibrary* mix_ = nullptr;  // set by the first open() that loads it
  bool open_ = false;
  bool audio_subsystem_ = false;
  std::array<Mix_Chunk*, zorvi::art::kSoundEffectCount> chunks_{};
};

}  // namespace zorvi::sdl
