#pragma once
// librsvg and cairo reached through dlopen rather than linked: they and the
// libraries they pull in (pango, ICU, libxml2, pixman…) are loaded the first
// time a picture is drawn from SVG, not while the game starts, whose first
// frame reads pictures drawn when the game was built or kept by an earlier
// start.
//
//   std::string why;
//   if (const SvgLibrary* svg = svg_library(&why)) svg->cairo_create(...);
//   else throw ArtError(kNoSvgLibrary + why);   // the picture is not drawn
//
// A library is loaded once per name and never unloaded; the answer (the
// functions, or why they could not be loaded) is kept, so a missing library
// costs one attempt. Safe to call from any thread.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace zorvi::art {

// The libraries' names as the dynamic loader knows them (their ABI).
inline constexpr const char* kRsvgLibrary = "librsvg-2.so.2";
inline constexpr const char* kCairoLibrary = "libcairo.so.2";
// How the reason of a picture not drawn for want of them begins.
inline constexpr const char* kNoSvgLibrary = "cannot draw from SVG: ";

// The functions of librsvg, cairo and GLib the media library calls.
struct SvgLibrary {
  RsvgHandle* (*handle_new_from_file)(const gchar*, GError**);
  RsvgHandle* (*handle_new_from_data)(const guint8*, gsize, GError**);
  gboolean (*handle_has_sub)(RsvgHandle*, const char*);
  gboolean (*handle_get_intrinsic_size_in_pixels)(RsvgHandle*, gdouble*, gdouble*);
  void (*handle_get_intrinsic_dimensions)(RsvgHandle*, gboolean*, RsvgLength*, gboolean*, RsvgLength*, gboolean*,
                                          RsvgRectangle*);
  gboolean (*handle_get_geometry_for_layer)(RsvgHandle*, const char*, const RsvgRectangle*, RsvgRectangle*,
                                            RsvgRectangle*, GError**);
  gboolean (*handle_render_layer)(RsvgHandle*, cairo_t*, const char*, const RsvgRectangle*, GError**);
  gboolean (*handle_render_document)(RsvgHandle*, cairo_t*, const RsvgRectangle*, GError**);
  void (*object_unref)(gpointer);
  void (*error_free)(GError*);

  cairo_surface_t* (*image_surface_create)(cairo_format_t, int, int);
  int (*image_surface_get_width)(cairo_surface_t*);
  int (*image_surface_get_height)(cairo_surface_t*);
  int (*image_surface_get_stride)(cairo_surface_t*);
  unsigned char* (*image_surface_get_data)(cairo_surface_t*);
  cairo_status_t (*surface_status)(cairo_surface_t*);
  void (*surface_flush)(cairo_surface_t*);
  void (*surface_mark_dirty)(cairo_surface_t*);
  void (*surface_destroy)(cairo_surface_t*);
  cairo_status_t (*surface_write_to_png)(cairo_surface_t*, const char*);
  const char* (*status_to_string)(cairo_status_t);
  cairo_t* (*create)(cairo_surface_t*);
  void (*destroy)(cairo_t*);
  void (*scale)(cairo_t*, double, double);
  void (*translate)(cairo_t*, double, double);
  void (*rectangle)(cairo_t*, double, double, double, double);
  void (*clip)(cairo_t*);
};

// The libraries in use (kRsvgLibrary and kCairoLibrary unless told other
// names), or nullptr with the reason in *why (when given).
const SvgLibrary* svg_library(std::string* why = nullptr);

// The libraries svg_library() loads from now on (tests name ones that are
// not there, or are not these libraries).
void use_svg_libraries(const std::string& rsvg, const std::string& cairo);

}  // namespace zorvi::art
