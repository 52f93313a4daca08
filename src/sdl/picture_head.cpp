#include "sdl/picture_head.h"

namespace zorvi::sdl {
namespace {

std::uint32_t be16(std::string_view b, std::size_t i) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << 8) | static_cast<unsigned char>(b[i + 1]);
}
std::uint32_t be32(std::string_view b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }
std::uint32_t le(std::string_view b, std::size_t i, int n) {
  std::uint32_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[i + static_cast<std::size_t>(k)]);
  return v;
}

std::optional<PictureHead> png_head(std::string_view b) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return PictureHead{"png", be32(b, 16), be32(b, 20)};
}

std::optional<PictureHead> jpeg_head(std::string_view b) {
  // Segments from after the start marker until a start of frame (SOF0..15
  // but DHT C4, JPG C8 and DAC CC), which holds height then width.
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
    const unsigned char marker = static_cast<unsigned char>(b[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    const std::uint32_t length = be16(b, i + 2);
    if (length < 2) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (i + 9 > b.size()) return std::nullopt;
      return PictureHead{"jpeg", be16(b, i + 7), be16(b, i + 5)};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data before any frame
    i += 2 + length;
  }
  return std::nullopt;
}

std::optional<PictureHead> webp_head(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  const std::string_view chunk = b.substr(12, 4);
  if (chunk == "VP8 ") {  // lossy: a key frame's start code, then 14-bit sizes
    if (static_cast<unsigned char>(b[23]) != 0x9D || static_cast<unsigned char>(b[24]) != 0x01 ||
        static_cast<unsigned char>(b[25]) != 0x2A)
      return std::nullopt;
    return PictureHead{"webp", le(b, 26, 2) & 0x3FFF, le(b, 28, 2) & 0x3FFF};
  }
  if (chunk == "VP8L") {  // lossless: signature, then width-1 and height-1 in 14 bits each
    if (static_cast<unsigned char>(b[20]) != 0x2F) return std::nullopt;
    const std::uint32_t bits = le(b, 21, 4);
    return PictureHead{"webp", (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (chunk == "VP8X")  // extended: the canvas, width-1 and height-1 in 24 bits each
    return PictureHead{"webp", le(b, 24, 3) + 1, le(b, 27, 3) + 1};
  return std::nullopt;
}

}  // namespace

std::optional<PictureHead> read_picture_head(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return png_head(b);
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
      static_cast<unsigned char>(b[2]) == 0xFF)
    return jpeg_head(b);
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return webp_head(b);
  return std::nullopt;
}

}  // namespace zorvi::sdl
