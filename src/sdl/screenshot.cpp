#include "sdl/screenshot.h"

#include <SDL_image.h>

#include "sdl/sdl_error.h"

namespace zorvi::sdl {

SurfacePtr read_pixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) throw_sdl_error("SDL_GetRendererOutputSize");
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw_sdl_error("SDL_CreateRGBSurfaceWithFormat");
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
    throw_sdl_error("SDL_RenderReadPixels");
  return s;
}

void save_png(SDL_Renderer* renderer, const std::string& path) {
  SurfacePtr s = read_pixels(renderer);
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) throw_sdl_error("IMG_SavePNG");
}

}  // namespace zorvi::sdl
