#pragma once
// Textures for picture ids. The game names pictures by id (see
// sdl/art/pictures.hpp); the renderer asks for an id at the pixel size it
// draws it, and gets a texture rendered once for that size and kept:
//
//   zorvi::sdl::PictureLibrary pictures(renderer);
//   if (SDL_Texture* t = pictures.get("card/face/0/51", 160, 224)) SDL_RenderCopy(renderer, t, nullptr, &dst);
//
// Pictures can be drawn ahead on worker threads: prefetch() what a scene
// will show (during the loading screen, say), call pump() once a frame to
// upload what is done, and use peek() where a frame must not wait. get()
// of a prefetched picture takes the finished one (waiting for it if it is
// being drawn right now).
//
// An unknown id or a picture that cannot be made gives nullptr and one log
// line (once per id and size); nothing throws.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sdl/art/picture_workers.hpp"
#include "sdl/art/pictures.hpp"
#include "sdl/sdl_handles.hpp"

namespace zorvi::sdl {

struct PictureOptions {
  std::string deck_root;  // empty: the installed decks (or $ZORVI_CARDDECKS)
  int threads = 0;        // workers for prefetch(); 0: by the machine, -1: none
  std::string cache_folder;  // pictures kept between runs (PictureCache::default_folder()); "": none
};

class PictureLibrary {
 public:
  explicit PictureLibrary(SDL_Renderer* renderer, PictureOptions options = {});
  ~PictureLibrary();

  // The texture, drawn now if it is not there yet.
  SDL_Texture* get(std::string_view id, int width, int height);
  // The texture if it is there (after uploading what the workers finished); never draws or waits.
  SDL_Texture* peek(std::string_view id, int width, int height);
  // Queues pictures for the workers (drawn at once where there are none).
  void prefetch(const std::vector<std::string>& ids, int width, int height);
  // Uploads what the workers have finished; returns how many.
  int pump();
  // Nothing left for the workers to do.
  bool idle() const;

  // Width over height of the faces of a set (1 for a set that does not exist).
  double face_aspect(int set);

  // Drops every texture whose id starts with `prefix` ("" for all), for
  // example a face set the player no longer uses.
  void forget(std::string_view prefix = "");

  int rendered() const { return rendered_; }      // pictures made so far
  std::size_t texture_bytes() const { return bytes_; }
  std::size_t size() const { return textures_.size(); }

 private:
  using Key = std::tuple<std::string, int, int>;
  SDL_Texture* store(Key key, const zorvi::art::Pixels& pixels, const std::string& error);

  SDL_Renderer* renderer_;
  zorvi::art::PictureSource source_;
  std::unique_ptr<zorvi::art::PictureWorkers> workers_;
  std::map<Key, TexturePtr> textures_;
  std::map<Key, bool> failed_;
  int rendered_ = 0;
  std::size_t bytes_ = 0;
};

// Uploads pixels as a blending texture; throws SdlError.
TexturePtr make_texture(SDL_Renderer* renderer, const zorvi::art::Pixels& pixels);

// The ids of a whole face set, for prefetch().
std::vector<std::string> face_set_ids(int set);

}  // namespace zorvi::sdl
