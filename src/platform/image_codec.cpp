/*
 * Reads the size of a picture from raw PNG or JPEG bytes, and lets a decoder run only once that
 * size is within bounds. decode_image goes from the header through the bounds check to the
 * installed codec, then holds the result against the header again. Separately, a board keeps
 * run-time pictures by id, with one version counter for them all. Codec pointer and board take no
 * lock, so calls must not overlap between threads.
 */
#include "platform/image_codec.h"

#include <map>
#include <memory>

namespace zorvi::platform {
namespace {

ImageCodec*& codec() {
  static ImageCodec* c = nullptr;
  return c;
}

struct Board {
  std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
  std::uint64_t version = 0;
};
Board& board() {
  static Board b;
  return b;
}

// The caller makes sure that at + 3 lies inside the view. Going through unsigned char keeps bytes
// from 0x80 up from sign-extending: 00 00 02 80 gives 640.
std::uint32_t be32(std::string_view b, std::size_t at) {
  auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}
unsigned be16(std::string_view b, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8 | static_cast<unsigned char>(b[at + 1]);
}

std::optional<ImageHeader> jpeg_header(std::string_view b) {
  // Markers from the start of image to the first start of frame.
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
    auto marker = static_cast<unsigned char>(b[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    unsigned len = be16(b, i + 2);
    if (len < 2) return std::nullopt;
    // C4, C8 and CC lie within the range of frame markers but start no frame, so they hold no
    // size.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 9 > b.size()) return std::nullopt;
      // After marker and length (4 bytes) and precision (1) come height at 5 and width at 7, hence
      // the 9 bytes asked for above.
      return ImageHeader{ImageHeader::Format::Jpeg, static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5))};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data before any frame
    // The length counts its own two bytes but not the marker: at i = 2 a length of 16 leads to 20.
    i += 2 + len;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> read_image_header(std::string_view b) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) && b.substr(12, 4) == "IHDR") {
    std::uint32_t w = be32(b, 16), h = be32(b, 20);
    // A larger value would not fit the int fields.
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, static_cast<int>(w), static_cast<int>(h)};
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return jpeg_header(b);
  return std::nullopt;
}

void set_image_codec(ImageCodec* c) { codec() = c; }
ImageCodec* image_codec() { return codec(); }

std::optional<RgbaImage> decode_image(std::string_view bytes, std::string* error) {
  std::optional<ImageHeader> head = read_image_header(bytes);
  auto fail = [&](std::string why) -> std::optional<RgbaImage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!head) return fail("not a PNG or JPEG picture");
  if (head->width <= 0 || head->height <= 0 || head->width > kMaxSide || head->height > kMaxSide)
    return fail("picture of " + std::to_string(head->width) + " x " + std::to_string(head->height) +
                " pixels is out of bounds");
  if (!codec()) return fail("no picture decoder");
  std::optional<RgbaImage> img = codec()->decode(bytes, error);
  // Four bytes a pixel: 2 x 3 needs 24. A codec failure skips this check and keeps the codec's own
  // error.
  if (img && (img->width != head->width || img->height != head->height ||
              img->pixels.size() != static_cast<std::size_t>(img->width) * img->height * 4))
    return fail("decoded picture does not match its header");
  return img;
}

void put_runtime_picture(const std::string& id, RgbaImage image) {
  board().pictures[id] = std::make_unique<RgbaImage>(std::move(image));
  ++board().version;
}

const RgbaImage* runtime_picture(const std::string& id) {
  auto it = board().pictures.find(id);
  return it == board().pictures.end() ? nullptr : it->second.get();
}

std::uint64_t runtime_pictures_version() { return board().version; }

}  // namespace zorvi::platform
