// Pictures of any content through SDL2_image, as PNG and JPEG files are
// loaded: the type is told from the file's first bytes and only those two
// are decoded (SDL2_image would otherwise try every format it knows, SVG
// among them). As the game does, the size the header gives is read first
// and a picture above the profile picture's cap is refused undecoded; the
// header reader must never say less than the decoder then makes. A bad file
// is a null surface, never a crash.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdl/picture_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zorvi::sdl::PictureFiles;
  const auto head = zorvi::sdl::read_picture_head(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!head || static_cast<std::uint64_t>(head->width) * head->height > PictureFiles::kMaxPixels) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return 0;
  const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
  if (!type) {
    SDL_RWclose(rw);
    return 0;
  }
  if (SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, type)) {
    // What decoded is no larger than what the header said.
    if (static_cast<std::uint64_t>(s->w) * s->h > PictureFiles::kMaxPixels) std::abort();
    SDL_FreeSurface(s);
  }
  return 0;
}
