#pragma once
// The size a PNG, JPEG or WebP file says it has, read from its first bytes
// before anything is decoded: a picture larger than the game takes is
// refused on its header alone. Plain parsing, with no library behind it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi::sdl {

// Width and height read from the first bytes of a PNG, JPEG or WebP file.
struct PictureHead {
  std::string format;  // "png", "jpeg" or "webp"
  std::uint32_t width = 0, height = 0;
};
// Nothing when the bytes are none of the three formats, or end before the size.
std::optional<PictureHead> read_picture_head(std::string_view bytes);

}  // namespace zorvi::sdl
