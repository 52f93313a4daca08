#pragma once
// Start-up and shut-down of SDL and its companion libraries as guard
// objects, declared first in main so that everything else dies before them:
//
//   zorvi::sdl::SdlLibrary sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
//   zorvi::sdl::ImageLibrary image;
//   zorvi::sdl::TtfLibrary ttf;
//
// Each throws SdlError when its library cannot start. Audio starts with
// AudioOut::open.

#include <SDL.h>

namespace zorvi::sdl {

class SdlLibrary {
 public:
  explicit SdlLibrary(Uint32 subsystems);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

 private:
  Uint32 subsystems_;
};

class ImageLibrary {
 public:
  ImageLibrary();  // PNG, JPEG and WebP (player pictures, screenshots)
  ~ImageLibrary();
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;
};

class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

}  // namespace zorvi::sdl
