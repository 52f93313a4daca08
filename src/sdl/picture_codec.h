#pragma once
// Decoding a picture held in memory (PNG or JPEG, through SDL_image) to
// straight RGBA, and encoding RGBA as PNG. SDL_image is loaded at the first
// call (sdl/image_library.h); without it both fail with the reason.
// Callers bound the size before decoding (platform/image_codec.h does).

#include <optional>
#include <string>
#include <string_view>

#include "art/pixels.h"

namespace zorvi::sdl {

// PNG or JPEG bytes (and WebP with `webp`) decoded to RGBA, the type told
// from the bytes and named to SDL_image; none, with `error`, for anything else.
std::optional<art::Pixels> decode_picture(std::string_view bytes, std::string* error, bool webp = false);
std::optional<std::string> encode_png(const art::Pixels& pixels, std::string* error);

}  // namespace zorvi::sdl
