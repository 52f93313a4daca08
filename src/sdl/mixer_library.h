#pragma once
// SDL2_mixer reached through SDL_LoadObject rather than linked: it and the
// decoders it pulls in are loaded when the sound first opens, after the
// first frame, not while the game starts.
//
//   std::string why;
//   if (const MixerLibrary* mix = load_mixer(kMixerLibrary, &why)) mix->open_audio(...);
//   else log(why);   // the game goes on without sound
//
// A library is loaded once per name and never unloaded; the answer (the
// functions, or why it could not be loaded) is kept, so a missing library
// costs one attempt. Safe to call from any thread.

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace zorvi::sdl {

// The library's name as the dynamic loader knows it (its ABI).
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The functions of SDL2_mixer the sound output calls.
struct MixerLibrary {
  int(SDLCALL* open_audio)(int frequency, Uint16 format, int channels, int chunksize);
  void(SDLCALL* close_audio)();
  int(SDLCALL* allocate_channels)(int count);
  Mix_Chunk*(SDLCALL* load_wav_rw)(SDL_RWops* src, int freesrc);
  void(SDLCALL* free_chunk)(Mix_Chunk* chunk);
  int(SDLCALL* play_channel_timed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int(SDLCALL* halt_channel)(int channel);
  int(SDLCALL* playing)(int channel);
};

// The library of that name, or nullptr with the reason in *why (when given).
const MixerLibrary* load_mixer(const std::string& name, std::string* why = nullptr);

}  // namespace zorvi::sdl
