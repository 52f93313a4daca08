#pragma once
// Textures for picture ids. The game names pictures by id (see
// sdl/art/pictures.hpp); the renderer asks for an id at the pixel size it
// draws it, and gets a texture rendered once for that size and kept:
//
//   zorvi::sdl::PictureLibrary pictures(renderer);
//   if (SDL_Texture* t = pictures.get("card/face/0/51", 160, 224)) SDL_RenderCopy(renderer, t, nullptr, &dst);
//
// An unknown id or a picture that cannot be made gives nullptr and one log
// line (once per id and size); nothing throws.

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "sdl/art/pictures.hpp"
#include "sdl/sdl_handles.hpp"

namespace zorvi::sdl {

class PictureLibrary {
 public:
  explicit PictureLibrary(SDL_Renderer* renderer, std::string deck_root = "");

  SDL_Texture* get(std::string_view id, int width, int height);
  // Width over height of the faces of a set (1 when the decks are missing).
  double face_aspect(int set);

  // Drops every texture whose id starts with `prefix` ("" for all), for
  // example a face set the player no longer uses.
  void forget(std::string_view prefix = "");

  int rendered() const { return rendered_; }      // pictures made so far
  std::size_t texture_bytes() const { return bytes_; }
  std::size_t size() const { return textures_.size(); }

 private:
  using Key = std::tuple<std::string, int, int>;
  SDL_Renderer* renderer_;
  zorvi::art::PictureSource source_;
  std::map<Key, TexturePtr, std::less<>> textures_;
  std::map<Key, bool> failed_;
  int rendered_ = 0;
  std::size_t bytes_ = 0;
};

// Uploads pixels as a blending texture; throws SdlError.
TexturePtr make_texture(SDL_Renderer* renderer, const zorvi::art::Pixels& pixels);

}  // namespace zorvi::sdl
