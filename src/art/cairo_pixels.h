#pragma once
// Conversions between cairo image surfaces and Pixels (internal to the
// media library).

#include <cairo.h>

#include <memory>

#include "art/pixels.h"

namespace zorvi::art {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

// A cleared ARGB32 surface; throws ArtError for a bad size or no memory.
CairoSurface make_surface(int width, int height);
Pixels pixels_from_surface(cairo_surface_t* surface);
CairoSurface surface_from_pixels(const Pixels& pixels);

}  // namespace zorvi::art
