#include "sdl/sdl_library.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "sdl/sdl_error.h"

namespace zorvi::sdl {

std::string sdl_error_text(const char* function) { return std::string(function) + ": " + SDL_GetError(); }

void throw_sdl_error(const char* function) { throw SdlError(sdl_error_text(function)); }

SdlLibrary::SdlLibrary(Uint32 subsystems) : subsystems_(subsystems) {
  if (SDL_InitSubSystem(subsystems) != 0) throw_sdl_error("SDL_InitSubSystem");
}

SdlLibrary::~SdlLibrary() {
  SDL_QuitSubSystem(subsystems_);
  // The last user of SDL shuts it down; another guard may still need it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

ImageLibrary::ImageLibrary() {
  // WebP is taken where SDL2_image has it; PNG and JPEG are needed.
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(wanted | IMG_INIT_WEBP) & wanted) != wanted) throw_sdl_error("IMG_Init");
}

ImageLibrary::~ImageLibrary() { IMG_Quit(); }

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) throw_sdl_error("TTF_Init");
}

TtfLibrary::~TtfLibrary() { TTF_Quit(); }

}  // namespace zorvi::sdl
