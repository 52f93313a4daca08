// Where the scene renderer gets its textures: pictures by id at a pixel
// size, and label text at a pixel font size. The renderer owns none of them;
// a provider keeps them cached and decides when to let them go.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/ui.h"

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
  // `stand_in` (when given) is set when the texture is another size of the
  // picture, stretched for now; the exact one comes when it is asked again.
  virtual SDL_Texture* picture(SDL_Renderer* r, const std::string& id, int width, int height,
                               bool* stand_in = nullptr) = 0;
  // The label's text laid out for a box `max_width` pixels wide at
  // `pixel_size` pixels per em.
  virtual TextTexture text(SDL_Renderer* r, const engine::Label& label, float pixel_size, int max_width) = 0;
  // Called once per drawn frame; lets a provider drop what was not used lately.
  virtual void end_frame() {}
  // Lets the textures of a picture go now (it lives on in what was drawn
  // from it); asked for again, it is made again.
  virtual void release(const std::string& /*id*/) {}
  // Whether every pixel of the texture is opaque (drawn without blending
  // when no transparency is asked for).
  virtual bool opaque(SDL_Texture*) const { return false; }
  // The largest rectangle of the texture (in its pixels) whose pixels are
  // all opaque; empty when none is known.
  virtual SDL_Rect opaque_inside(SDL_Texture*) const { return {0, 0, 0, 0}; }
  // A copy of picture texture `t` stretched to exactly width x height, made
  // by the renderer itself, for a picture that keeps being drawn at that
  // size from a texture of another: drawing the copy is a plain copy of
  // pixels where stretching in software every frame is not. Null when there
  // is none (yet): the caller stretches `t`.
  virtual SDL_Texture* stretched(SDL_Renderer* /*r*/, SDL_Texture* /*t*/, int /*width*/, int /*height*/) {
    return nullptr;
  }
  // Pictures drawn so far and the seconds that took (figures for tuning).
  virtual int pictures_drawn() const { return 0; }
  virtual double picture_seconds() const { return 0; }
  // The most seconds one frame spent getting its pictures.
  virtual double longest_picture_wait() const { return 0; }
  // The pixel format of what is drawn into; opaque pictures are kept in it
  // so that drawing them is a plain copy.
  virtual void set_target_format(Uint32) {}
  // Lets every texture go (the renderer they belong to is about to).
  virtual void clear() {}
};

}  // namespace zorvi::sdl
