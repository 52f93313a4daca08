#include "sdl/image_library.h"

#include <SDL_image.h>

#include <map>
#include <memory>
#include <mutex>

#include "engine/log.h"
#include "sdl/shared_object.h"

namespace zorvi::sdl {
namespace {

struct Loaded {
  std::unique_ptr<ImageFunctions> functions;  // null when the library is not usable
  std::string why;
};

Loaded load(const std::string& name) {
  Loaded l;
  SharedObject lib(name);
  auto functions = std::make_unique<ImageFunctions>();
  int(SDLCALL * init)(int) = nullptr;
  lib.get(init, "IMG_Init");
  lib.get(functions->is_png, "IMG_isPNG");
  lib.get(functions->is_jpg, "IMG_isJPG");
  lib.get(functions->is_webp, "IMG_isWEBP");
  lib.get(functions->load_typed_rw, "IMG_LoadTyped_RW");
  lib.get(functions->save_png_rw, "IMG_SavePNG_RW");
  lib.get(functions->save_png, "IMG_SavePNG");
  if (!lib.ok()) {
    l.why = lib.why();
    return l;
  }
  lib.keep();
  // PNG and JPEG are needed; WebP is taken where the library has it.
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  const int started = init(wanted | IMG_INIT_WEBP);
  if ((started & wanted) != wanted) {
    // The handle stays open: a half-started library is not unloaded.
    l.why = name + ": IMG_Init: " + SDL_GetError();
    return l;
  }
  functions->webp = (started & IMG_INIT_WEBP) != 0;
  l.functions = std::move(functions);
  return l;
}

std::mutex& mutex() {
  // Kept to the very end: a picture worker may still decode while the
  // process exits.
  static std::mutex& m = *new std::mutex;
  return m;
}

std::string& current_name() {
  static std::string& name = *new std::string(kImageLibrary);
  return name;
}

}  // namespace

const ImageFunctions* image_functions(std::string* why) {
  static std::map<std::string, Loaded>& loaded = *new std::map<std::string, Loaded>;
  std::lock_guard<std::mutex> lock(mutex());
  const std::string& name = current_name();
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    it = loaded.emplace(name, load(name)).first;
    if (!it->second.functions)
      engine::Log::warning("pictures: SDL2_image cannot be loaded (", it->second.why,
                           "); pictures from disk are not read and no PNG is written");
  }
  if (why) *why = it->second.why;
  return it->second.functions.get();
}

void use_image_library(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex());
  current_name() = name;
}

}  // namespace zorvi::sdl
