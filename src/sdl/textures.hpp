// Where the scene renderer gets its textures: pictures by id at a pixel
// size, and label text at a pixel font size. The renderer owns none of them;
// a provider keeps them cached and decides when to let them go.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/ui.hpp"

namespace zorvi::sdl {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // drawn white-on-transparent or in its own colours
  int width = 0, height = 0;       // pixels
  bool coloured = false;           // true: carries its colours, modulate by alpha only
};

class TextureProvider {
 public:
  virtual ~TextureProvider() = default;
  // A picture drawn at about width x height pixels; null when the id names
  // nothing (the renderer then skips it; the provider logs why once).
  virtual SDL_Texture* picture(SDL_Renderer* r, const std::string& id, int width, int height) = 0;
  // The label's text laid out for a box `max_width` pixels wide at
  // `pixel_size` pixels per em.
  virtual TextTexture text(SDL_Renderer* r, const engine::Label& label, float pixel_size, int max_width) = 0;
  // Called once per drawn frame; lets a provider drop what was not used lately.
  virtual void end_frame() {}
};

}  // namespace zorvi::sdl
