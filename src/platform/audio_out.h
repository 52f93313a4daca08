#pragma once
// Where sound effects go. Nothing is installed by default (silence); the
// front-end installs its mixer at start-up and removes it before it closes.
//
//   platform::set_audio_out(&mixer);   // mixer implements AudioOut
//   if (auto* out = platform::audio_out()) out->play(3);

namespace zorvi::platform {

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Plays effect number `effect` once at full volume; effects may overlap.
  virtual void play(int effect) = 0;
};

// Not owned; nullptr removes it.
void set_audio_out(AudioOut* out);
AudioOut* audio_out();

}  // namespace zorvi::platform
