#pragma once
// Pictures kept on disk between runs, so that a costly face set or a table
// top drawn once is read back in milliseconds the next time.
//
// A kept picture is one file: a PictureFileHead (which carries a checksum of
// the pixels), then the pixels row after row, four bytes each. Its name has
// one form, `<tag>-<key>-<width>x<height>.rgba` (kept_name()), and the
// folder never touches a file of any other name: trimming, the size cap and
// the clean-up of files left half written only ever remove regular files of
// that form, owned by us, directly in the folder (never through a symlink,
// never in a subfolder). A folder that is a symlink, is not a directory or
// is not ours is refused and the cache is off.
//
// Reading never trusts a file: a wrong size, a head of another form or a
// checksum that fails is a miss, and the caller draws the picture anew and
// writes it again. Writing goes to a temporary name renamed into place, so a
// killed process leaves either the old file or the whole new one. Writing
// failures are ignored: the cache only ever saves time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/pixels.h"

namespace zorvi::art {

inline constexpr std::uint32_t kPictureFileVersion = 2;

// The head of a kept picture file, as it lies on disk (host byte order; the
// files never leave the machine that wrote them).
struct PictureFileHead {
  char magic[4] = {'Z', 'P', 'I', 'C'};
  std::uint32_t version = kPictureFileVersion;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t format = 0;  // the writer's code for the pixels' layout
  std::uint32_t flags = 0;   // kOpaque
  std::uint64_t checksum = 0;
  static constexpr std::uint32_t kOpaque = 1;
};
static_assert(sizeof(PictureFileHead) == 32);

// The head at the start of `bytes` when it is one of ours, of this version,
// with a size within kMaxPictureSide and known flags; nullopt otherwise.
std::optional<PictureFileHead> parse_picture_head(const void* bytes, std::size_t size);

// Checksum of the pixels of a picture, fed row after row (`add` once per
// row of width * 4 bytes, top to bottom).
class PixelChecksum {
 public:
  void add(const std::uint8_t* row, std::size_t bytes);
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0x5a4f525649504943ull;
};

// The name form of kept files. `tag`: letters and digits (a build stamp, or
// the kind of cache); `key`: letters, digits and '_'; sizes 1..kMaxPictureSide.
struct KeptName {
  std::string tag, key;
  int width = 0, height = 0;
};
std::optional<KeptName> parse_kept_name(std::string_view name);
// Reduces tag and key to the allowed letters; "" when nothing of either is left.
std::string kept_name(std::string_view tag, std::string_view key, int width, int height);

// One folder of kept pictures. Not shared between threads: each owner (a
// PictureSource, the textures of one renderer) opens its own.
class PictureFolder {
 public:
  static constexpr std::uint64_t kDefaultMaxBytes = 256ull << 20;

  // Opens `path` (creating it and its parents). When `stamp` is not empty,
  // kept files of another tag are removed at once (they belong to another
  // build); then the oldest kept files past `max_bytes` go, and temporary
  // files that a killed writer left behind. Disabled when the folder is
  // empty, cannot be made, or is refused.
  explicit PictureFolder(const std::string& path, std::string stamp = "", std::uint64_t max_bytes = kDefaultMaxBytes);
  ~PictureFolder();
  PictureFolder(PictureFolder&& other) noexcept;
  PictureFolder& operator=(PictureFolder&& other) noexcept;
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  bool enabled() const { return dir_ >= 0; }
  const std::string& path() const { return path_; }
  // Why the folder is off ("" when it is on or was never asked for).
  const std::string& refusal() const { return refusal_; }
  // Bytes of our kept files, as last counted plus what was written since.
  std::uint64_t bytes() const { return bytes_; }

  // A kept file opened for reading, its head checked against the size asked.
  class Reader {
   public:
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    const PictureFileHead& head() const { return head_; }
    // Reads the pixels into rows `pitch` bytes apart (at least width * 4);
    // false when the file is short or its checksum fails.
    bool read_rows(std::uint8_t* first_row, std::size_t pitch);
    // Reads the pixels a few rows at a time into a buffer of its own and
    // hands each part to `take` (its first row, the row number, how many
    // rows; width * 4 bytes each), so that a large picture needs no memory
    // of its size besides where it goes. False when the file is short, the
    // checksum fails (after the last part) or `take` says false.
    bool read_parts(const std::function<bool(const std::uint8_t* rows, int first, int count)>& take);

   private:
    friend class PictureFolder;
    Reader(int fd, const PictureFileHead& head) : fd_(fd), head_(head) {}
    int fd_;
    PictureFileHead head_;
  };

  // nullptr for a miss: no such file, not a regular file, or not of this form and size.
  std::unique_ptr<Reader> open(const std::string& name, int width, int height) const;
  // Writes `head` (its checksum filled in here) and height rows of width * 4
  // bytes, `pitch` apart; false when it could not (nothing is left behind).
  bool write(const std::string& name, PictureFileHead head, const std::uint8_t* first_row, std::size_t pitch);
  // Applies the rules of the constructor again.
  void trim();
  // The names of the kept files of this folder's tag whose key starts with
  // `key_prefix` (what a reader of pictures of unknown size opens).
  std::vector<KeptName> kept(std::string_view key_prefix) const;

 private:
  void close();
  std::string path_, stamp_, refusal_;
  std::uint64_t max_bytes_ = 0;
  std::uint64_t bytes_ = 0;
  unsigned writes_ = 0;
  int dir_ = -1;
};

// Pictures kept by what they are made from (a recipe: the SVG text we wrote,
// or the deck file with its size and date, the element and the size), so a
// changed drawing or an updated deck simply misses.
class PictureCache {
 public:
  // An empty folder disables the cache.
  explicit PictureCache(const std::string& folder);

  // $XDG_CACHE_HOME/zorvi/pictures, else $HOME/.cache/zorvi/pictures, else "".
  // Relative values are ignored, as the XDG rules ask.
  static std::string default_folder();

  bool enabled() const { return folder_.enabled(); }
  std::optional<Pixels> load(const std::string& recipe, int width, int height) const;
  // The kept file of a recipe opened for reading its rows; nullptr for a miss.
  std::unique_ptr<PictureFolder::Reader> open(const std::string& recipe, int width, int height) const;
  // Marks the file opaque (PictureFileHead::kOpaque) when every pixel is.
  void store(const std::string& recipe, const Pixels& pixels);
  // The file a recipe is kept in.
  std::string path_for(const std::string& recipe, int width, int height) const;

 private:
  static std::string name_for(const std::string& recipe, int width, int height);
  PictureFolder folder_;
};

}  // namespace zorvi::art
