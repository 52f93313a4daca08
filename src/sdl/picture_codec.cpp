/*
 * Converts between encoded picture bytes and straight RGBA in memory. Both directions first ask
 * image_functions() for the library and give up with its reason if there is none. Decoding wraps
 * the input in an SDL_RWops, probes the type, loads a surface and copies its rows out; encoding
 * lends the pixels to a surface and has the PNG written into a Sink. A failure returns nullopt and
 * fills error when one is given.
 */
#include "sdl/picture_codec.h"

#include <SDL.h>

#include <cstring>

#include "sdl/image_library.h"

namespace zorvi::sdl {
namespace {

// Collects what SDL writes into an SDL_RWops.
struct Sink {
  std::string bytes;
  // SDL counts objects here, not bytes, so the answer is n although size * n bytes were appended.
  static size_t write(SDL_RWops* ctx, const void* p, size_t size, size_t n) {
    auto* self = static_cast<Sink*>(ctx->hidden.unknown.data1);
    self->bytes.append(static_cast<const char*>(p), size * n);
    return n;
  }
  static Sint64 size(SDL_RWops* ctx) { return static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size()); }
  static Sint64 seek(SDL_RWops*, Sint64, int) { return -1; }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  // Frees only the SDL_RWops; the Sink lives on encode_png's stack and still holds the bytes after
  // the close.
  static int close(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
  }
};

}  // namespace

std::optional<art::Pixels> decode_picture(std::string_view bytes, std::string* error, bool webp) {
  std::string why;
  const ImageFunctions* img = image_functions(&why);
  if (!img) {
    if (error) *error = why;
    return std::nullopt;
  }
  // The stream reads bytes in place, so they must outlive it; empty input yields null here and
  // ends as an error.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    if (error) *error = std::string("SDL_RWFromConstMem: ") + SDL_GetError();
    return std::nullopt;
  }
  // Named types only: the guessing loader would hand some bytes to readers
  // we never want to run on outside input (its SVG reader leaks).
  const char* type = img->is_png(rw) ? "PNG" : img->is_jpg(rw) ? "JPG" : webp && img->is_webp(rw) ? "WEBP" : nullptr;
  if (!type) {
    SDL_RWclose(rw);
    if (error) *error = webp ? "not a PNG, JPEG or WebP picture" : "not a PNG or JPEG picture";
    return std::nullopt;
  }
  // The 1 hands rw over: it is closed whether or not the load succeeds, so no path below closes
  // it.
  SDL_Surface* loaded = img->load_typed_rw(rw, 1, type);
  if (!loaded) {
    if (error) *error = std::string("IMG_LoadTyped_RW: ") + SDL_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError();
    return std::nullopt;
  }
  art::Pixels px(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row, because the surface's pitch may be wider than a row of px.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(px.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(px.pitch()));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return px;
}

std::optional<std::string> encode_png(const art::Pixels& px, std::string* error) {
  if (px.empty()) {
    if (error) *error = "empty picture";
    return std::nullopt;
  }
  std::string why;
  const ImageFunctions* img = image_functions(&why);
  if (!img) {
    if (error) *error = why;
    return std::nullopt;
  }
  // The surface borrows px's memory instead of copying it, so px must stay alive and unchanged
  // until SDL_FreeSurface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.rgba.data()), px.width, px.height, 32,
                                                      px.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError();
    return std::nullopt;
  }
  Sink sink;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    if (error) *error = "SDL_AllocRW failed";
    return std::nullopt;
  }
  rw->read = Sink::read;
  rw->write = Sink::write;
  rw->size = Sink::size;
  rw->seek = Sink::seek;
  rw->close = Sink::close;
  rw->hidden.unknown.data1 = &sink;
  int rc = img->save_png_rw(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = std::string("IMG_SavePNG_RW: ") + SDL_GetError();
    return std::nullopt;
  }
  return std::move(sink.bytes);
}

}  // namespace zorvi::sdl
