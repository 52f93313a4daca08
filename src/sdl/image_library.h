#pragma once
// SDL2_image reached through SDL_LoadObject rather than linked: it and the
// decoders it pulls in (libpng's companions, libjpeg, libtiff, libwebp…) are
// loaded when the first picture is decoded or a PNG written (the player's
// own pictures, screenshots), not while the game starts, whose first frame
// needs none of them.
//
//   std::string why;
//   if (const ImageFunctions* img = image_functions(&why)) img->is_png(rw);
//   else return fail(why);   // the picture is not read
//
// The library is loaded and started (IMG_Init: PNG and JPEG needed, WebP
// where it has it) once per name and never unloaded; the answer (the
// functions, or why they cannot be had) is kept, so a missing library costs
// one attempt and one log line. Safe to call from any thread.

#include <SDL.h>

#include <string>

namespace zorvi::sdl {

// The library's name as the dynamic loader knows it (its ABI).
inline constexpr const char* kImageLibrary = "libSDL2_image-2.0.so.0";

// The functions of SDL2_image the front-end calls (errors through SDL_GetError).
struct ImageFunctions {
  int(SDLCALL* is_png)(SDL_RWops* src);
  int(SDLCALL* is_jpg)(SDL_RWops* src);
  int(SDLCALL* is_webp)(SDL_RWops* src);
  SDL_Surface*(SDLCALL* load_typed_rw)(SDL_RWops* src, int freesrc, const char* type);
  int(SDLCALL* save_png_rw)(SDL_Surface* surface, SDL_RWops* dst, int freedst);
  int(SDLCALL* save_png)(SDL_Surface* surface, const char* file);
  bool webp = false;  // whether IMG_Init started its WebP decoder
};

// The functions of the library in use (kImageLibrary unless told another
// name), or nullptr with the reason in *why (when given).
const ImageFunctions* image_functions(std::string* why = nullptr);

// The library image_functions() loads from now on (tests name one that is
// not there).
void use_image_library(const std::string& name);

}  // namespace zorvi::sdl
