/*
 * Moves pictures between straight RGBA and cairo's premultiplied 32-bit words, blends one picture
 * onto another and saves PNGs. Work that needs cairo goes through a function table fetched on
 * demand, while blending touches plain memory only. Writing a PNG first copies the pixels into a
 * new surface, so it meets the same size limits as any surface made here.
 */
#include "art/pixels.h"

#include <algorithm>
#include <cstring>

#include "art/cairo_pixels.h"

namespace zorvi::art {

const SvgLibrary& svg_functions() {
  std::string why;
  const SvgLibrary* lib = svg_library(&why);
  if (!lib) throw ArtError(kNoSvgLibrary + why);
  return *lib;
}

CairoSurface make_surface(int width, int height) {
  const SvgLibrary& c = svg_functions();
  // Zero is refused and 8192 is the last side accepted, so an empty picture ends here with
  // ArtError.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw ArtError("picture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
  CairoSurface s(c.image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through a surface in an error state rather than a null pointer, so the
  // status must be asked for.
  if (c.surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw ArtError(std::string("cairo_image_surface_create: ") +
                   c.status_to_string(c.surface_status(s.get())));
  return s;
}

// Expects an ARGB32 surface, since each pixel is read as one 32-bit word with alpha on top; shifts
// make this independent of byte order.
Pixels pixels_from_surface(cairo_surface_t* surface) {
  const SvgLibrary& c = svg_functions();
  // Pending drawing must reach memory before the bytes are read.
  c.surface_flush(surface);
  const int w = c.image_surface_get_width(surface);
  const int h = c.image_surface_get_height(surface);
  const int stride = c.image_surface_get_stride(surface);
  const unsigned char* data = c.image_surface_get_data(surface);
  Pixels out(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      std::uint8_t* o = out.at(x, y);
      // Fully transparent pixels hold no colour to recover, and dividing by their alpha would
      // fail.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Undo the premultiplication, rounding to nearest.
      auto un = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
      // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. The clamp holds channels
      // larger than their alpha at 255.
      o[0] = un((p >> 16) & 0xff);
      o[1] = un((p >> 8) & 0xff);
      o[2] = un(p & 0xff);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

CairoSurface surface_from_pixels(const Pixels& pixels) {
  const SvgLibrary& c = svg_functions();
  CairoSurface s = make_surface(pixels.width, pixels.height);
  c.surface_flush(s.get());
  const int stride = c.image_surface_get_stride(s.get());
  unsigned char* data = c.image_surface_get_data(s.get());
  for (int y = 0; y < pixels.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint8_t* p = pixels.at(x, y);
      const unsigned a = p[3];
      // Adding 127 rounds to nearest: 128 at alpha 128 gives 16511 / 255 = 64.
      auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  // Tells cairo the memory changed behind its back, so it drops anything cached.
  c.surface_mark_dirty(s.get());
  return s;
}

// The offset may be negative or run past the edge; pixels falling outside dst are skipped.
void blit_over(Pixels& dst, const Pixels& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y) {
    const int dy = oy + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int dx = ox + x;
      if (dx < 0 || dx >= dst.width) continue;
      const std::uint8_t* s = src.at(x, y);
      std::uint8_t* d = dst.at(dx, dy);
      const float sa = s[3] / 255.0f;
      const float da = d[3] / 255.0f;
      const float oa = sa + da * (1 - sa);
      // Both pixels are transparent: dst stays as it is and the division below is avoided.
      if (oa <= 0) continue;
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f);
      d[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
    }
  }
}

void write_png(const Pixels& pixels, const std::string& path) {
  const SvgLibrary& c = svg_functions();
  CairoSurface s = surface_from_pixels(pixels);
  const cairo_status_t st = c.surface_write_to_png(s.get(), path.c_str());
  if (st != CAIRO_STATUS_SUCCESS)
    throw ArtError("cannot write " + path + ": " + c.status_to_string(st));
}

}  // namespace zorvi::art
