#include "sdl/mixer_library.h"

#include <map>
#include <memory>
#include <mutex>

#include "sdl/shared_object.h"

namespace zorvi::sdl {
namespace {

struct Loaded {
  std::unique_ptr<MixerLibrary> functions;  // null when the library is not usable
  std::string why;
};

Loaded load(const std::string& name) {
  Loaded l;
  SharedObject lib(name);
  auto functions = std::make_unique<MixerLibrary>();
  lib.get(functions->open_audio, "Mix_OpenAudio");
  lib.get(functions->close_audio, "Mix_CloseAudio");
  lib.get(functions->allocate_channels, "Mix_AllocateChannels");
  lib.get(functions->load_wav_rw, "Mix_LoadWAV_RW");
  lib.get(functions->free_chunk, "Mix_FreeChunk");
  lib.get(functions->play_channel_timed, "Mix_PlayChannelTimed");
  lib.get(functions->halt_channel, "Mix_HaltChannel");
  lib.get(functions->playing, "Mix_Playing");
  if (!lib.ok()) {
    l.why = lib.why();
    return l;
  }
  lib.keep();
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
