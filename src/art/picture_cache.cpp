#include "art/picture_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "art/cairo_pixels.h"

namespace zorvi::art {

namespace fs = std::filesystem;

namespace {

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

PictureCache::PictureCache(std::string folder) : folder_(std::move(folder)) {}

std::string PictureCache::default_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/zorvi/pictures";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/zorvi/pictures";
  return {};
}

std::string PictureCache::path_for(const std::string& recipe, int width, int height) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.png", static_cast<unsigned long long>(fnv1a(recipe)), width, height);
  return folder_ + "/" + name;
}

std::optional<Pixels> PictureCache::load(const std::string& recipe, int width, int height) const {
  if (!enabled()) return std::nullopt;
  const std::string path = path_for(recipe, width, height);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s.get()) != width ||
      cairo_image_surface_get_height(s.get()) != height)
    return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(s.get());
  if (format == CAIRO_FORMAT_ARGB32) return pixels_from_surface(s.get());
  if (format != CAIRO_FORMAT_RGB24) return std::nullopt;
  // An opaque picture is written without alpha; give it back its alpha.
  CairoSurface argb = make_surface(width, height);
  Cairo cr(cairo_create(argb.get()));
  cairo_set_source_surface(cr.get(), s.get(), 0, 0);
  cairo_paint(cr.get());
  return pixels_from_surface(argb.get());
}

void PictureCache::store(const std::string& recipe, const Pixels& pixels) const {
  if (!enabled() || pixels.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return;
  const std::string path = path_for(recipe, pixels.width, pixels.height);
  // Written aside and renamed, so a reader never sees half a file.
  const std::string part = path + "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".part";
  try {
    CairoSurface s = surface_from_pixels(pixels);
    if (cairo_surface_write_to_png(s.get(), part.c_str()) != CAIRO_STATUS_SUCCESS) {
      fs::remove(part, ec);
      return;
    }
  } catch (const ArtError&) {
    return;
  }
  fs::rename(part, path, ec);
  if (ec) fs::remove(part, ec);
}

}  // namespace zorvi::art
