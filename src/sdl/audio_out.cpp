#include "sdl/audio_out.h"

#include <SDL.h>

#include "sdl/sdl_error.h"

namespace zorvi::sdl {

AudioOut::~AudioOut() { close(); }

void AudioOut::open() {
  if (open_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw_sdl_error("SDL_InitSubSystem");
  audio_subsystem_ = true;
  if (Mix_OpenAudio(zorvi::art::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string why = sdl_error_text("Mix_OpenAudio");
    close();
    throw SdlError(why);
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  const auto all = zorvi::art::synthesize_all();
  for (int i = 0; i < zorvi::art::kSoundEffectCount; ++i) {
    const auto bytes = zorvi::art::wav_bytes(all[static_cast<std::size_t>(i)]);
    // The mixer converts the mono 16-bit samples to the device's format.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
      const std::string why = sdl_error_text("SDL_RWFromConstMem");
      close();
      throw SdlError(why);
    }
    chunks_[static_cast<std::size_t>(i)].reset(Mix_LoadWAV_RW(rw, 1));
    if (!chunks_[static_cast<std::size_t>(i)]) {
      const std::string why = sdl_error_text("Mix_LoadWAV_RW");
      close();
      throw SdlError(why);
    }
  }
}

void AudioOut::close() {
  if (open_) Mix_HaltChannel(-1);
  for (auto& c : chunks_) c.reset();
  if (open_) Mix_CloseAudio();
  open_ = false;
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_subsystem_ = false;
}

bool AudioOut::play(int effect) {
  if (!open_ || effect < 0 || effect >= zorvi::art::kSoundEffectCount) return false;
  return Mix_PlayChannel(-1, chunks_[static_cast<std::size_t>(effect)].get(), 0) >= 0;
}

int AudioOut::playing() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace zorvi::sdl
