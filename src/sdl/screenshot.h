#pragma once
// Saving what a renderer has drawn as a PNG file (for --screenshot and for
// image checks in tests).

#include <SDL.h>

#include <string>

#include "sdl/sdl_handles.h"

namespace zorvi::sdl {

// The renderer's current target read back into an RGBA surface. Throws SdlError.
SurfacePtr read_pixels(SDL_Renderer* renderer);
// Writes it to `path` as PNG. Throws SdlError.
void save_png(SDL_Renderer* renderer, const std::string& path);

}  // namespace zorvi::sdl
