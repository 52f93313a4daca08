// Drawing the software renderer does itself, where SDL's own is slow for
// what the table shows: translucent solid rectangles (dimmings, plates)
// blended straight into the target's pixels, and the opaque inside of a
// picture found once, so that it can be copied rather than blended, and
// turned pictures (a card turning as it flies) filled triangle by triangle
// with the texture stepped along each row rather than divided out at every
// pixel. All give exactly the pixels SDL's software renderer gives.
#pragma once

#include <SDL.h>

namespace zorvi::sdl {

// The largest rectangle of fully opaque pixels in an ARGB8888 picture
// (alpha in the top byte); empty (w = h = 0) when there is none.
SDL_Rect opaque_inside(const void* pixels, int pitch, int width, int height);

// Whether blend_fill can draw into `s`: four-byte RGB888 or ARGB8888.
bool can_blend_fill(const SDL_Surface* s);
// Blends colour (r, g, b) at alpha `a` over `rect` of `s`, clipped to
// `clip`, as SDL_BlendFillRect does for SDL_BLENDMODE_BLEND (the same
// rounding, the same alpha for ARGB8888, the unused byte cleared for
// RGB888). The surface must be one can_blend_fill accepts.
void blend_fill(SDL_Surface* s, const SDL_Rect& rect, const SDL_Rect& clip, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

// The pixels of a picture where a software texture keeps them.
struct PicturePixels {
  const void* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  Uint32 format = 0;
};

// Whether blend_triangle can draw from pixels in `src_format` into `dst`:
// both four-byte RGB888 or ARGB8888.
bool can_blend_triangle(const SDL_Surface* dst, Uint32 src_format);
// Draws the triangle `v` textured from `src` into `dst`, clipped to `clip`,
// blended and tinted by the corners' colour, exactly as SDL's software
// renderer draws a triangle of SDL_RenderGeometry with a texture in
// SDL_BLENDMODE_BLEND, at a scale of 1 and without a viewport: the corners
// cut to whole pixels, its edges in its fixed point with its top-left rule,
// the texel of each pixel rounded down as its division rounds it. False,
// with nothing drawn, for what it does not draw the same: corners of
// different colours, or a triangle so far out or so large that SDL's
// integers would overflow. `dst` and the layout of `src` must be ones
// can_blend_triangle accepts.
bool blend_triangle(SDL_Surface* dst, const SDL_Rect& clip, const PicturePixels& src, const SDL_Vertex v[3]);

// Blends the rectangle `from` of an ARGB8888 picture onto `dst` with its
// top-left corner at (to_x, to_y), clipped to `clip` and to `dst`, as SDL's
// blit of a surface with per-pixel alpha does for SDL_BLENDMODE_BLEND
// without colour or alpha modulation into RGB888 or ARGB8888 (the blit SDL
// picks for these on x86, BlitRGBtoRGBPixelAlphaMMX): a clear pixel leaves
// the target as it is, an opaque one is copied, any other is blended by
// 16-bit products each shifted down by 8, the alpha (or the unused byte)
// too. `from` must lie inside the picture and `dst` be one can_blend_fill
// accepts.
// With a colour or alpha modulation `mod` (a tinted or faded picture), or
// not blended (`blend` false: a tinted picture's opaque inside), it is SDL's
// generated blit of the same flags instead: each product divided by 255.
void blend_copy(SDL_Surface* dst, const SDL_Rect& clip, const PicturePixels& src, const SDL_Rect& from, int to_x,
                int to_y, SDL_Color mod = {255, 255, 255, 255}, bool blend = true);

}  // namespace zorvi::sdl
