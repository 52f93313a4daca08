#pragma once
// Conversions between cairo image surfaces and Pixels (internal to the
// media library). cairo is reached through svg_library.h: its functions
// throw ArtError when it cannot be loaded.

#include <cairo.h>

#include <memory>

#include "art/pixels.h"
#include "art/svg_library.h"

namespace zorvi::art {

// The loaded libraries; throws ArtError (beginning with kNoSvgLibrary) when
// they cannot be loaded.
const SvgLibrary& svg_functions();

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { svg_library()->surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { svg_library()->destroy(c); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

// A cleared ARGB32 surface; throws ArtError for a bad size or no memory.
CairoSurface make_surface(int width, int height);
Pixels pixels_from_surface(cairo_surface_t* surface);
CairoSurface surface_from_pixels(const Pixels& pixels);

}  // namespace zorvi::art
