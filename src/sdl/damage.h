// Which parts of the screen a new frame changes, from the draw lists of the
// frame on the screen and the frame to draw: an item that appeared, went,
// moved, or changed what it shows damages where it was and where it is; an
// item whose place in the stacking changed damages where it is. Drawing only
// the damage, and sending only it to the display, keeps a card flying over
// a still table cheap when the drawing is done in software.
#pragma once

#include <cstdint>
#include <vector>

#include "sdl/canvas.h"
#include "sdl/draw_list.h"

namespace zorvi::sdl {

// What of a drawn item the next frame needs to know.
struct DrawnItem {
  const void* object = nullptr;
  std::uint32_t nth = 0;
  std::uint64_t signature = 0;
  PixelRect box;  // pixels it may touch
};

// The pixels an item may touch under `mapping`, clipped to the output.
PixelRect pixel_box(const DrawItem& item, const CanvasMapping& mapping);
std::vector<DrawnItem> summarize(const DrawList& list, const CanvasMapping& mapping);

// Rectangles (at most `max_rects`, merged where that costs little) covering
// every changed pixel; empty when nothing changed.
std::vector<PixelRect> damage(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                              int max_rects = 8);

inline long long area(const PixelRect& r) { return static_cast<long long>(r.w) * r.h; }
PixelRect unite(const PixelRect& a, const PixelRect& b);
bool intersects(const PixelRect& a, const PixelRect& b);

}  // namespace zorvi::sdl
