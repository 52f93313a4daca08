/*
 * Resolves the drawing functions at run time and remembers the outcome for each pair of library
 * names. svg_library() takes the lock, looks up the pair in use and calls load() only if that pair
 * has no entry yet. load() yields either a complete function table or a reason, never a partly
 * filled table. use_svg_libraries() merely changes which pair is looked up next.
 */
#include "art/svg_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace zorvi::art {
namespace {

// Exactly one side is set: why stays empty when functions is filled.
struct Loaded {
  std::unique_ptr<SvgLibrary> functions;  // null when the libraries are not usable
  std::string why;
};

void* open_library(const std::string& name, std::string* why) {
  // RTLD_NOW makes unresolved symbols fail here, where the reason can be reported, instead of in
  // the middle of drawing. RTLD_LOCAL keeps the library's symbols out of later lookups by other
  // libraries.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = ::dlerror();
    *why = "dlopen: " + (e ? std::string(e) : name);
  }
  return handle;
}

Loaded load(const std::string& rsvg_name, const std::string& cairo_name) {
  Loaded l;
  void* rsvg = open_library(rsvg_name, &l.why);
  if (!rsvg) return l;
  // Not closed again when the rest fails: what a library set up when it was
  // loaded would be lost with it (and the leak checker could not name it).
  void* cairo = open_library(cairo_name, &l.why);
  if (!cairo) return l;
  auto f = std::make_unique<SvgLibrary>();
  bool ok = true;
  // GLib's functions come with librsvg (it depends on them).
  auto get = [&](void* handle, const std::string& from, auto& fn, const char* symbol) {
    // After the first failure the remaining calls do nothing, so why names the first missing
    // symbol.
    if (!ok) return;
    void* p = ::dlsym(handle, symbol);
    if (!p) {
      ok = false;
      l.why = from + ": no " + symbol + " in it";
      return;
    }
    // Casts to the field's own pointer type. Nothing checks that type against the library, so each
    // declaration in SvgLibrary must match the real function.
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
  };
  get(rsvg, rsvg_name, f->handle_new_from_file, "rsvg_handle_new_from_file");
  get(rsvg, rsvg_name, f->handle_new_from_data, "rsvg_handle_new_from_data");
  get(rsvg, rsvg_name, f->handle_has_sub, "rsvg_handle_has_sub");
  get(rsvg, rsvg_name, f->handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
  get(rsvg, rsvg_name, f->handle_get_intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions");
  get(rsvg, rsvg_name, f->handle_get_geometry_for_layer, "rsvg_handle_get_geometry_for_layer");
  get(rsvg, rsvg_name, f->handle_render_layer, "rsvg_handle_render_layer");
  get(rsvg, rsvg_name, f->handle_render_document, "rsvg_handle_render_document");
  get(rsvg, rsvg_name, f->object_unref, "g_object_unref");
  get(rsvg, rsvg_name, f->error_free, "g_error_free");
  get(cairo, cairo_name, f->image_surface_create, "cairo_image_surface_create");
  get(cairo, cairo_name, f->image_surface_get_width, "cairo_image_surface_get_width");
  get(cairo, cairo_name, f->image_surface_get_height, "cairo_image_surface_get_height");
  get(cairo, cairo_name, f->image_surface_get_stride, "cairo_image_surface_get_stride");
  get(cairo, cairo_name, f->image_surface_get_data, "cairo_image_surface_get_data");
  get(cairo, cairo_name, f->surface_status, "cairo_surface_status");
  get(cairo, cairo_name, f->surface_flush, "cairo_surface_flush");
  get(cairo, cairo_name, f->surface_mark_dirty, "cairo_surface_mark_dirty");
  get(cairo, cairo_name, f->surface_destroy, "cairo_surface_destroy");
  get(cairo, cairo_name, f->surface_write_to_png, "cairo_surface_write_to_png");
  get(cairo, cairo_name, f->status_to_string, "cairo_status_to_string");
  get(cairo, cairo_name, f->create, "cairo_create");
  get(cairo, cairo_name, f->destroy, "cairo_destroy");
  get(cairo, cairo_name, f->scale, "cairo_scale");
  get(cairo, cairo_name, f->translate, "cairo_translate");
  get(cairo, cairo_name, f->rectangle, "cairo_rectangle");
  get(cairo, cairo_name, f->clip, "cairo_clip");
  if (!ok) return l;
  l.functions = std::move(f);
  return l;
}

struct State {
  std::mutex mutex;
  // Entries are never erased and map nodes don't move, so a table handed out stays valid while
  // other pairs are added.
  std::map<std::pair<std::string, std::string>, Loaded> loaded;
  std::pair<std::string, std::string> in_use{kRsvgLibrary, kCairoLibrary};
};

// Kept to the very end: a picture worker may still draw while the process
// exits.
State& state() {
  // Never deleted, so no destructor runs at exit. The language makes concurrent first calls wait
  // for this one construction.
  static State& s = *new State;
  return s;
}

}  // namespace

const SvgLibrary* svg_library(std::string* why) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.loaded.find(s.in_use);
  // Loading happens under the lock, so a second thread waits for the result instead of loading the
  // same pair again.
  if (it == s.loaded.end()) it = s.loaded.emplace(s.in_use, load(s.in_use.first, s.in_use.second)).first;
  // Overwritten on success too, with an empty string.
  if (why) *why = it->second.why;
  return it->second.functions.get();
}

// Loads nothing and checks nothing; a wrong name shows up at the next svg_library() call. Tables
// already handed out keep working, and going back to an earlier pair finds its kept entry.
void use_svg_libraries(const std::string& rsvg, const std::string& cairo) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.in_use = {rsvg, cairo};
}

}  // namespace zorvi::art
