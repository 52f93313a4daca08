#pragma once
// Points the platform's outside links, clipboard, picture decoder and
// pictures made at run time at the front-end (SDL), for as long as it lives.

#include <memory>

#include "sdl/art_textures.h"

namespace zorvi::app {

class OnlineWiring {
 public:
  // `clipboard`: the video subsystem runs (a window). The picture decoder
  // loads SDL_image at its first picture.
  OnlineWiring(sdl::ArtTextures& textures, bool clipboard);
  ~OnlineWiring();
  OnlineWiring(const OnlineWiring&) = delete;
  OnlineWiring& operator=(const OnlineWiring&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  sdl::ArtTextures& textures_;
};

}  // namespace zorvi::app
