#include "sdl/mixer_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace zorvi::sdl {
namespace {

struct Loaded {
  std::unique_ptr<MixerLibrary> functions;  // null when the library is not usable
  std::string why;
};

Loaded load(const std::string& name) {
  Loaded l;
  void* handle = SDL_LoadObject(name.c_str());
  if (!handle) {
    l.why = std::string("SDL_LoadObject: ") + SDL_GetError();
    return l;
  }
  auto functions = std::make_unique<MixerLibrary>();
  bool ok = true;
  auto get = [&](auto& fn, const char* symbol) {
    if (!ok) return;
    void* p = SDL_LoadFunction(handle, symbol);
    if (!p) {
      ok = false;
      l.why = name + ": no " + symbol + " in it";
      return;
    }
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
  };
  get(functions->open_audio, "Mix_OpenAudio");
  get(functions->close_audio, "Mix_CloseAudio");
  get(functions->allocate_channels, "Mix_AllocateChannels");
  get(functions->load_wav_rw, "Mix_LoadWAV_RW");
  get(functions->free_chunk, "Mix_FreeChunk");
  get(functions->play_channel_timed, "Mix_PlayChannelTimed");
  get(functions->halt_channel, "Mix_HaltChannel");
  get(functions->playing, "Mix_Playing");
  if (!ok) {
    SDL_UnloadObject(handle);
    return l;
  }
  l.functions = std::move(functions);
  return l;
}

}  // namespace

const MixerLibrary* load_mixer(const std::string& name, std::string* why) {
  // Kept to the very end: a client or a sound output that lives in a static
  // may still call the library while the process exits.
  static std::mutex& mutex = *new std::mutex;
  static std::map<std::string, Loaded>& loaded = *new std::map<std::string, Loaded>;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, load(name)).first;
  if (why) *why = it->second.why;
  return it->second.functions.get();
}

}  // namespace zorvi::sdl
