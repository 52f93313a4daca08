/*
 * Brings up the mixer, turns the synthesized effects into chunks kept until close(), and plays
 * them by index. A failure once SDL's audio has started goes through close(), which undoes only
 * what was done, as open_ and audio_subsystem_ tell it.
 */
#include "sdl/audio_out.h"

#include <SDL.h>

#include "sdl/sdl_error.h"

namespace zorvi::sdl {

AudioOut::~AudioOut() { close(); }

void AudioOut::open() {
  if (open_) return;
  if (!mix_) {
    std::string why;
    mix_ = load_mixer(library_, &why);
    if (!mix_) throw SdlError(why);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw_sdl_error("SDL_InitSubSystem");
  audio_subsystem_ = true;
  if (mix_->open_audio(zorvi::art::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // The error text is taken before close(), whose own SDL calls could overwrite it.
    const std::string why = sdl_error_text("Mix_OpenAudio");
    close();
    throw SdlError(why);
  }
  open_ = true;
  mix_->allocate_channels(kChannels);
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
    // The 1 hands rw to the mixer to free, even on failure; bytes must outlive this call, since rw
    // reads straight from it.
    chunks_[static_cast<std::size_t>(i)] = mix_->load_wav_rw(rw, 1);
    if (!chunks_[static_cast<std::size_t>(i)]) {
      const std::string why = sdl_error_text("Mix_LoadWAV_RW");
      close();
      throw SdlError(why);
    }
  }
}

void AudioOut::free_chunks() {
  for (Mix_Chunk*& c : chunks_) {
    if (c) mix_->free_chunk(c);
    c = nullptr;
  }
}

void AudioOut::close() {
  // Channels stop first, so none is still playing a chunk when it is freed.
  if (open_) mix_->halt_channel(-1);
  free_chunks();
  if (open_) mix_->close_audio();
  open_ = false;
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_subsystem_ = false;
}

bool AudioOut::play(int effect) {
  if (!open_ || effect < 0 || effect >= zorvi::art::kSoundEffectCount) return false;
  // Channel -1 takes any free one.
  return mix_->play_channel_timed(-1, chunks_[static_cast<std::size_t>(effect)], 0, -1) >= 0;
}

int AudioOut::playing() const { return open_ ? mix_->playing(-1) : 0; }

}  // namespace zorvi::sdl
