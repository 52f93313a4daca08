#pragma once
// Decoding pictures that come from outside (the more-games icons) and
// encoding PNG, behind a narrow interface that the front-end fills
// (sdl/image_codec.h, SDL_image); and the pictures made at run time, by id,
// for the front-end to draw (ids "web/<name>").
//
// Only PNG and JPEG are taken, and only up to kMaxSide pixels a side: the
// size is read from the file's header before anything is decoded, so a
// small file cannot unpack into gigabytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::platform {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows top first, straight alpha
};

inline constexpr int kMaxSide = 2048;

struct ImageHeader {
  enum class Format { Png, Jpeg } format;
  int width = 0, height = 0;
};
// The format and size a PNG or JPEG file says it has; nullopt for anything else.
std::optional<ImageHeader> read_image_header(std::string_view bytes);

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // nullopt with *error on failure.
  virtual std::optional<RgbaImage> decode(std::string_view bytes, std::string* error) = 0;
  virtual std::optional<std::string> encode_png(const RgbaImage& image, std::string* error) = 0;
};

// The codec in use (nullptr until one is set). Not owned.
void set_image_codec(ImageCodec* codec);
ImageCodec* image_codec();

// Checks the header (format, size) and decodes with the codec in use.
std::optional<RgbaImage> decode_image(std::string_view bytes, std::string* error);

// Pictures made at run time. put replaces a picture of the same id.
void put_runtime_picture(const std::string& id, RgbaImage image);
// nullptr when there is none; valid until the next put of that id.
const RgbaImage* runtime_picture(const std::string& id);
// Bumped by every put: a front-end that keeps textures compares it.
std::uint64_t runtime_pictures_version();

}  // namespace zorvi::platform
