// Drawing the software renderer does itself, where SDL's own is slow for
// what the table shows: translucent solid rectangles (dimmings, plates)
// blended straight into the target's pixels, and the opaque inside of a
// picture found once, so that it can be copied rather than blended. Both
// give exactly the pixels SDL's software renderer gives.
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

}  // namespace zorvi::sdl
