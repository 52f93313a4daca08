// A kept picture file of any content: the head is checked, and a file that
// is not whole and right is a miss, never pixels drawn as they are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "art/picture_cache.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi::art;
  // The head alone, in memory.
  const auto head = parse_picture_head(data, size);
  if (head && (head->width < 1 || head->height < 1 || head->width > kMaxPictureSide || head->height > kMaxPictureSide))
    std::abort();
  // A name of our form is judged from the first line of the input too.
  const void* nl = std::memchr(data, '\n', size < 300 ? size : 300);
  const std::string name(reinterpret_cast<const char*>(data),
                         nl ? static_cast<const std::uint8_t*>(nl) - data : (size < 300 ? size : 300));
  if (auto k = parse_kept_name(name); k && kept_name(k->tag, k->key, k->width, k->height) != name) std::abort();

  // The whole file, read through the folder as the cache reads it.
  if (size > (1u << 20)) return 0;
  static PictureFolder folder((zorvi::fuzz::scratch_folder() / "pictures").string(), "", 1ull << 30);
  const std::string file = "pic-fuzz-" + std::to_string(head ? head->width : 1) + "x" + std::to_string(head ? head->height : 1) + ".rgba";
  std::ofstream((zorvi::fuzz::scratch_folder() / "pictures" / file), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int w = head ? head->width : 1, h = head ? head->height : 1;
  if (auto reader = folder.open(file, w, h)) {
    std::string pixels(static_cast<std::size_t>(w) * h * 4, '\0');
    const bool whole = reader->read_rows(reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::size_t>(w) * 4);
    if (whole) {
      // Only a file whose checksum holds is read as pixels.
      PixelChecksum sum;
      for (int y = 0; y < h; ++y) sum.add(reinterpret_cast<const std::uint8_t*>(pixels.data()) + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
      if (sum.value() != reader->head().checksum || std::memcmp(pixels.data(), data + 32, pixels.size()) != 0) std::abort();
    }
  }
  return 0;
}
