#pragma once
// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel,
// rows top to bottom with no padding. This is what every renderer of the
// media library produces and what the front-end uploads as a texture.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvi::art {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Pixels() = default;
  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  int pitch() const { return width * 4; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Raised when a picture cannot be made: a missing deck, an unknown id, an
// SVG that does not parse. The message says what and where.
struct ArtError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Largest side we agree to render; protects against absurd sizes from callers.
inline constexpr int kMaxPictureSide = 8192;

// Copies `src` onto `dst` at (x, y) with alpha blending (source over).
void blit_over(Pixels& dst, const Pixels& src, int x, int y);

// Writes a PNG file; throws ArtError when the file cannot be written.
void write_png(const Pixels& pixels, const std::string& path);

}  // namespace zorvi::art
