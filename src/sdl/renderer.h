// Draws a frame's draw list onto an SDL renderer: pictures and text as
// textured quads (so rotation about any axis, scale and tint come out as the
// transforms say), solid rectangles, sparks of particle effects, and black
// bars around the canvas.
#pragma once

#include <SDL.h>

#include <vector>

#include "sdl/canvas.h"
#include "sdl/draw_list.h"
#include "sdl/textures.h"

namespace zorvi::sdl {

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, TextureProvider& textures)
      : r_(renderer), textures_(textures), software_(software(renderer)) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the target and draws every item, mapped by `mapping`.
  void draw(const DrawList& list, const CanvasMapping& mapping);
  // Draws again only inside `rects` (pixels): what is there is cleared and
  // every item that reaches into a rectangle is drawn, clipped to it.
  void draw_region(const DrawList& list, const CanvasMapping& mapping, const std::vector<PixelRect>& rects);

  SDL_Renderer* target() const { return r_; }
  void set_target(SDL_Renderer* renderer) {
    drop_base();
    r_ = renderer;
    software_ = software(renderer);
    surface_ = nullptr;
  }
  // The surface a software renderer draws into (a window's pixels, an
  // offscreen target), or null: given, translucent solid rectangles are
  // blended straight into it rather than by SDL (the same pixels, faster).
  // Given after set_target_format and set_target (which let it go).
  void set_target_surface(SDL_Surface* surface) { surface_ = software_ ? surface : nullptr; }
  // Lets the base layer go (its renderer is about to go away), and the
  // surface it draws into.
  void drop_base();
  // The pixel layout of what is drawn into (a window's surface): the base
  // layer is kept in it, so that copying from it is a plain copy of rows
  // rather than a conversion of every pixel. Four-byte layouts only; others
  // keep SDL_PIXELFORMAT_ARGB8888.
  void set_target_format(Uint32 format);

  // Items skipped because their picture could not be had (last frame).
  int missing() const { return missing_; }
  // Where the last draw used a stand-in picture: to be drawn again next
  // frame, when the exact one is made.
  const std::vector<PixelRect>& stand_ins() const { return stand_ins_; }

 private:
  // The background and the table top, the first items of a scene, are drawn
  // once into one layer the size of the window; a frame or a region drawn
  // again copies from it instead of drawing both pictures. It is drawn anew
  // when anything of them changes, and while one of them is a stand-in.
  struct BaseLayer {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t signature = 0;
    bool exact = false;
    bool wanted = false;  // a frame has been drawn without it: the next one makes it
    // Drawing straight into a known surface, the layer is kept here, in the
    // surface's layout, rather than in a texture: copying rows of it is a
    // plain memcpy.
    std::vector<Uint32> pixels;
  };
  std::uint64_t base_signature(const DrawList& list, const CanvasMapping& m, std::size_t n) const;
  // The surface is drawn into as it is: no texture as target, no viewport or scale.
  bool plain_surface() const;
  bool own_base(const CanvasMapping& m) const;
  // A whole frame over the layer kept in our own memory.
  void draw_own_base(const DrawList& list, const CanvasMapping& m, std::size_t n);
  void copy_base(const PixelRect& rect);
  static std::size_t base_items(const DrawList& list);
  // The layer for the list's first `n` items, drawn if need be; false when
  // the renderer cannot draw into a texture.
  bool prepare_base(const DrawList& list, const CanvasMapping& m, std::size_t n);
  void draw_item(const DrawItem& it, const CanvasMapping& m);
  void draw_picture(const DrawItem& it, const CanvasMapping& m);
  void draw_text(const DrawItem& it, const CanvasMapping& m);
  void draw_particles(const DrawItem& it, const CanvasMapping& m);
  // `picture`: tex is a picture's texture (one the provider can stretch).
  void quad(SDL_Texture* tex, const std::array<engine::Vec2, 4>& canvas_corners, engine::Color c,
            const CanvasMapping& m, bool picture = false);
  static bool software(SDL_Renderer* r);
  // A translucent solid rectangle blended by our own loop; false when SDL
  // must draw it (no surface, a texture as target, a viewport or scale).
  bool blend_fill(const SDL_FRect& dst, SDL_Color col);
  // An upright picture drawn at its texture's own size: its opaque inside
  // copied, only the rest blended (what plain blending gives, cheaper).
  void copy_split(SDL_Texture* tex, const SDL_Rect& inside, const SDL_FRect& dst);
  // A turned picture drawn by our own triangles, SDL's pixels exactly;
  // false when SDL must draw it.
  bool turned_copy(SDL_Texture* tex, const SDL_Vertex (&v)[4]);
  // Copies the rectangle `src` of an opaque part of `tex` to (to_x, to_y)
  // row by row, clipped; false when SDL must copy it.
  bool copy_rows(SDL_Texture* tex, const SDL_Rect& src, int to_x, int to_y);
  // Blends the rectangle `src` of `tex` to (to_x, to_y) by our own loop,
  // clipped, as SDL draws it with the texture's blend mode, tint and alpha
  // (blended, or a tinted copy); false when SDL must.
  bool blend_rows(SDL_Texture* tex, const SDL_Rect& src, int to_x, int to_y);
  // Whether our own loops can read `tex` where it is: a software
  // renderer's streaming texture in ARGB8888, drawn into a plain surface.
  bool readable(SDL_Texture* tex) const;

  SDL_Renderer* r_;
  TextureProvider& textures_;
  bool software_ = false;  // drawn by SDL's software renderer
  SDL_Surface* surface_ = nullptr;  // what it draws into, when known
  int missing_ = 0;
  std::vector<PixelRect> stand_ins_;
  BaseLayer base_;
  Uint32 base_format_ = SDL_PIXELFORMAT_ARGB8888;
};

}  // namespace zorvi::sdl
