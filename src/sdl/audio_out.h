#pragma once
// The sound effects: synthesized when the audio opens, played one-shot and
// overlapping on the mixer's channels.
//
//   zorvi::sdl::AudioOut audio;
//   try { audio.open(); } catch (const zorvi::sdl::SdlError& e) { log(e.what()); }  // play() then does nothing
//   audio.play(zorvi::art::SoundEffect::CardPut);

#include <array>

#include "art/sound_synth.h"
#include "sdl/sdl_handles.h"

namespace zorvi::sdl {

class AudioOut {
 public:
  static constexpr int kChannels = 16;  // sounds that can overlap

  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Starts SDL's audio and the mixer and makes the effects. Throws SdlError.
  void open();
  void close();
  bool is_open() const { return open_; }

  // Plays an effect once; false when closed, for a number outside 0..15,
  // or when every channel is busy.
  bool play(int effect);
  bool play(zorvi::art::SoundEffect effect) { return play(static_cast<int>(effect)); }
  int playing() const;

 private:
  bool open_ = false;
  bool audio_subsystem_ = false;
  std::array<ChunkPtr, zorvi::art::kSoundEffectCount> chunks_;
};

}  // namespace zorvi::sdl
