/*
 * Keeps finished pictures as raw pixel files in one folder, so that they can be read back instead
 * of drawn again. PictureCache hashes a recipe into a file name and leaves the file work to
 * PictureFolder, which holds the folder open and reaches the files through that descriptor. A file
 * is a head followed by rows without padding; it is written under a temporary name and renamed
 * when complete. Reading checks name, head and size first and the checksum last, and a failure
 * gives null, false or an empty optional. Trimming at opening and after writes over the limit
 * removes the oldest files.
 */
#include "art/picture_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <tuple>
#include <vector>

namespace zorvi::art {

namespace {

constexpr std::string_view kExtension = ".rgba";
constexpr std::string_view kTempEnd = ".part";
// A temporary file this old was left by a writer that died.
constexpr std::time_t kStaleTempSeconds = 600;

// Changing one of these changes the checksums, so pictures already kept would no longer pass.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                        kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

// Needs r from 1 to 63, because r = 0 would shift by 64, which is undefined; the calls here use 1
// to 31.
std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  // Copied rather than cast, as the bytes need not be aligned for a 64-bit read.
  std::memcpy(&v, p, 8);
  return v;
}
std::uint64_t round64(std::uint64_t acc, std::uint64_t word) { return rotl(acc + word * kP2, 31) * kP1; }

// A fast 64-bit hash in four lanes (the row of a 1080p picture is 7.5 KB).
std::uint64_t hash_bytes(const std::uint8_t* p, std::size_t n, std::uint64_t seed) {
  const std::uint8_t* const end = p + n;
  std::uint64_t h;
  if (n >= 32) {
    std::uint64_t v[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
    // Input of 45 bytes takes one block of 32 here, then one word of 8 and five single bytes in
    // the loops below. Shorter input than 32 skips the lanes altogether.
    for (; end - p >= 32; p += 32)
      for (int i = 0; i < 4; ++i) v[i] = round64(v[i], load64(p + 8 * i));
    h = rotl(v[0], 1) + rotl(v[1], 7) + rotl(v[2], 12) + rotl(v[3], 18);
    for (std::uint64_t lane : v) h = (h ^ round64(0, lane)) * kP1 + kP4;
  } else {
    h = seed + kP5;
  }
  h += n;
  for (; end - p >= 8; p += 8) h = rotl(h ^ round64(0, load64(p)), 27) * kP1 + kP4;
  for (; p < end; ++p) h = rotl(h ^ (*p * kP5), 11) * kP1;
  // The closing shifts and multiplications let the high bits reach the low ones, so that a late
  // byte affects the whole result.
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

// Plain ASCII ranges, because isalnum() depends on the locale and must not be given a negative
// char.
bool alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<int> side(std::string_view s) {
  // A leading zero is refused so that each size has one spelling. Five digits cannot overflow an
  // int, and the check on `end` below catches trailing characters, as in "64a".
  if (s.empty() || s.size() > 5 || s[0] == '0') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxPictureSide) return std::nullopt;
  return v;
}

// A temporary file of ours: a kept name followed by ".<digits and '-'>.part"
// or just ".part" (the form earlier builds used).
bool is_temp_name(std::string_view name) {
  if (name.size() <= kTempEnd.size() || name.substr(name.size() - kTempEnd.size()) != kTempEnd) return false;
  name.remove_suffix(kTempEnd.size());
  if (parse_kept_name(name)) return true;
  // For "pic-ab-2x2.rgba.41-3.part" the text after the last dot is "41-3", which passes, and what
  // stands before it must be a full kept name.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  for (char c : name.substr(dot + 1))
    if (!(c >= '0' && c <= '9') && c != '-') return false;
  return parse_kept_name(name.substr(0, dot)).has_value();
}

bool write_all(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // only repeats the call; a result of 0 counts as failure, which rules out an endless loop.
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool read_all(int fd, std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // Zero means the file ended early, so a file cut short fails here.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

std::size_t row_bytes(const PictureFileHead& head) { return static_cast<std::size_t>(head.width) * 4; }
std::uint64_t pixel_bytes(const PictureFileHead& head) {
  return static_cast<std::uint64_t>(row_bytes(head)) * static_cast<std::uint64_t>(head.height);
}

// The result goes into file names and must be the same in each run, which std::hash does not
// promise. The unsigned char makes bytes above 127 count alike whether or not char is signed.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::optional<PictureFileHead> parse_picture_head(const void* bytes, std::size_t size) {
  if (size < sizeof(PictureFileHead)) return std::nullopt;
  PictureFileHead head;
  std::memcpy(&head, bytes, sizeof head);
  // A default head carries the expected magic, so there is one source for it.
  const PictureFileHead ours;
  if (std::memcmp(head.magic, ours.magic, sizeof ours.magic) != 0 || head.version != kPictureFileVersion)
    return std::nullopt;
  if (head.width < 1 || head.height < 1 || head.width > kMaxPictureSide || head.height > kMaxPictureSide)
    return std::nullopt;
  // An unknown flag bit refuses the file rather than being ignored.
  if ((head.flags & ~PictureFileHead::kOpaque) != 0) return std::nullopt;
  return head;
}

void PixelChecksum::add(const std::uint8_t* row, std::size_t bytes) {
  // The state is both seed and input of the next step, so the order of rows and the cuts between
  // them matter. Writer and readers must add exactly one row per call, even when they move many
  // rows at once.
  state_ = rotl(state_ ^ hash_bytes(row, bytes, state_), 23) * kP1 + kP3;
}

std::optional<KeptName> parse_kept_name(std::string_view name) {
  if (name.size() <= kExtension.size() || name.substr(name.size() - kExtension.size()) != kExtension)
    return std::nullopt;
  name.remove_suffix(kExtension.size());
  // The first and last hyphen divide the name: "pic-00ab-64x32.rgba" gives tag "pic", key "00ab"
  // and size 64 x 32. A further hyphen would fall inside the key and be refused there.
  const std::size_t first = name.find('-'), last = name.rfind('-');
  if (first == std::string_view::npos || first == last) return std::nullopt;
  KeptName k;
  const std::string_view tag = name.substr(0, first), key = name.substr(first + 1, last - first - 1),
                         size = name.substr(last + 1);
  if (tag.empty() || tag.size() > 64 || key.empty() || key.size() > 200) return std::nullopt;
  if (!std::all_of(tag.begin(), tag.end(), alnum)) return std::nullopt;
  if (!std::all_of(key.begin(), key.end(), [](char c) { return alnum(c) || c == '_'; })) return std::nullopt;
  const std::size_t x = size.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = side(size.substr(0, x)), h = side(size.substr(x + 1));
  if (!w || !h) return std::nullopt;
  k.tag = tag;
  k.key = key;
  k.width = *w;
  k.height = *h;
  return k;
}

std::string kept_name(std::string_view tag, std::string_view key, int width, int height) {
  std::string t, k;
  // Other characters are dropped from the tag but become '_' in the key, so tag "v1.2" gives "v12"
  // and key "a.b" gives "a_b". The limits of 64 and 200 match those in parse_kept_name(), which
  // must accept what is built here.
  for (char c : tag)
    if (alnum(c) && t.size() < 64) t += c;
  for (char c : key)
    if (k.size() < 200) k += alnum(c) ? c : '_';
  if (t.empty() || k.empty() || width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    return {};
  return t + "-" + k + "-" + std::to_string(width) + "x" + std::to_string(height) + std::string(kExtension);
}

// ---------------------------------------------------------------------------

PictureFolder::PictureFolder(const std::string& path, std::string stamp, std::uint64_t max_bytes)
    : path_(path), max_bytes_(max_bytes) {
  // The tag kept_name() makes of the stamp.
  for (char c : stamp)
    if (alnum(c) && stamp_.size() < 64) stamp_ += c;
  // An empty path leaves the folder closed without a refusal text.
  if (path.empty()) return;
  std::error_code ec;
  // The error is not looked at here, since a missing parent makes the mkdir() below fail and
  // report it. The last folder is made separately to get mode 0700.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    refusal_ = path + ": " + std::strerror(errno);
    return;
  }
  // O_NOFOLLOW: a symlink in the folder's place is refused, not followed.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    refusal_ = path + (errno == ELOOP || errno == ENOTDIR ? ": not a folder of its own (a symlink or a file)"
                                                           : std::string(": ") + std::strerror(errno));
    return;
  }
  // Asked of the open descriptor, not the path, so the answer concerns the very folder used from
  // here on.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    refusal_ = path + ": not a folder of ours";
    ::close(fd);
    return;
  }
  dir_ = fd;
  // Also gives bytes_ its starting value from what is already there.
  trim();
}

PictureFolder::~PictureFolder() { close(); }

void PictureFolder::close() {
  if (dir_ >= 0) ::close(dir_);
  dir_ = -1;
}

PictureFolder::PictureFolder(PictureFolder&& o) noexcept
    : path_(std::move(o.path_)),
      stamp_(std::move(o.stamp_)),
      refusal_(std::move(o.refusal_)),
      max_bytes_(o.max_bytes_),
      bytes_(o.bytes_),
      writes_(o.writes_),
      dir_(o.dir_) {
  // Without this both objects would close the same descriptor.
  o.dir_ = -1;
}

PictureFolder& PictureFolder::operator=(PictureFolder&& o) noexcept {
  if (this != &o) {
    close();
    path_ = std::move(o.path_);
    stamp_ = std::move(o.stamp_);
    refusal_ = std::move(o.refusal_);
    max_bytes_ = o.max_bytes_;
    bytes_ = o.bytes_;
    writes_ = o.writes_;
    dir_ = o.dir_;
    o.dir_ = -1;
  }
  return *this;
}

void PictureFolder::trim() {
  if (dir_ < 0) return;
  // closedir() closes the descriptor it was given, so it gets a copy and dir_ stays open. The copy
  // shares its read position with dir_, which is why the listing is rewound before reading.
  const int listing = ::dup(dir_);
  if (listing < 0) return;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return;
  }
  ::rewinddir(d);
  struct Kept {
    std::time_t when;
    long nanos;
    std::string name;
    std::uint64_t size;
    // Oldest first; the name settles equal times, so the order is definite.
    bool operator<(const Kept& o) const { return std::tie(when, nanos, name) < std::tie(o.when, o.nanos, o.name); }
  };
  std::vector<Kept> kept;
  std::uint64_t total = 0;
  const std::time_t now = std::time(nullptr);
  const uid_t me = ::geteuid();
  auto remove = [&](const char* name) { ::unlinkat(dir_, name, 0); };
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    const auto form = parse_kept_name(name);
    const bool temp = !form && is_temp_name(name);
    if (!form && !temp) continue;  // not ours: never touched
    struct stat st{};
    if (::fstatat(dir_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
    if (temp) {
      // A younger temporary file may belong to a writer still at work, so it stays and is not
      // counted.
      if (now - st.st_mtime > kStaleTempSeconds) remove(e->d_name);
      continue;
    }
    // Files of another stamp go regardless of space; an empty stamp turns this off.
    if (!stamp_.empty() && form->tag != stamp_) {
      remove(e->d_name);
      continue;
    }
    total += static_cast<std::uint64_t>(st.st_size);
    kept.push_back({st.st_mtim.tv_sec, st.st_mtim.tv_nsec, std::string(name), static_cast<std::uint64_t>(st.st_size)});
  }
  ::closedir(d);
  if (total > max_bytes_) {
    // With a limit of 100 and files of 50, 40 and 30 from old to new, the total of 120 drops to 70
    // after the first removal and the loop stops.
    std::sort(kept.begin(), kept.end());
    for (const Kept& k : kept) {
      if (total <= max_bytes_) break;
      // Checked again just before: the entry may have been replaced meanwhile.
      struct stat st{};
      if (::fstatat(dir_, k.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
        continue;
      remove(k.name.c_str());
      total -= std::min(total, k.size);
    }
  }
  bytes_ = total;
}

std::vector<KeptName> PictureFolder::kept(std::string_view key_prefix) const {
  std::vector<KeptName> out;
  if (dir_ < 0) return out;
  const int listing = ::dup(dir_);
  if (listing < 0) return out;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return out;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) {
    auto form = parse_kept_name(e->d_name);
    // Goes by names alone, so a picture listed here can still be refused by open(). An empty
    // prefix matches each key.
    if (form && (stamp_.empty() || form->tag == stamp_) && form->key.starts_with(key_prefix))
      out.push_back(std::move(*form));
  }
  ::closedir(d);
  return out;
}

PictureFolder::Reader::~Reader() { ::close(fd_); }

bool PictureFolder::Reader::read_rows(std::uint8_t* first_row, std::size_t pitch) {
  const std::size_t row = row_bytes(head_);
  if (pitch < row) return false;
  PixelChecksum sum;
  // Rows without gaps are read in one go, but the checksum is still fed row by row as the writer
  // did.
  if (pitch == row) {
    const std::size_t all = row * static_cast<std::size_t>(head_.height);
    if (!read_all(fd_, first_row, all)) return false;
    for (int y = 0; y < head_.height; ++y) sum.add(first_row + y * row, row);
  } else {
    for (int y = 0; y < head_.height; ++y) {
      std::uint8_t* dst = first_row + static_cast<std::size_t>(y) * pitch;
      if (!read_all(fd_, dst, row)) return false;
      sum.add(dst, row);
    }
  }
  // The caller's buffer is already filled when this turns out false, and its contents must then be
  // discarded.
  return sum.value() == head_.checksum;
}

bool PictureFolder::Reader::read_parts(const std::function<bool(const std::uint8_t*, int, int)>& take) {
  const std::size_t row = row_bytes(head_);
  // About 256 KiB at a time: a width of 1920 has rows of 7680 bytes, which gives 34 rows. A row
  // larger than that is read alone.
  const int rows_at_once = static_cast<int>(std::max<std::size_t>(1, (256u << 10) / row));
  // Not cleared first: every part is read whole before it is looked at.
  const std::unique_ptr<std::uint8_t[]> part(
      new std::uint8_t[row * static_cast<std::size_t>(std::min(rows_at_once, head_.height))]);
  PixelChecksum sum;
  for (int y = 0; y < head_.height; y += rows_at_once) {
    const int count = std::min(rows_at_once, head_.height - y);
    if (!read_all(fd_, part.get(), row * static_cast<std::size_t>(count))) return false;
    for (int k = 0; k < count; ++k) sum.add(part.get() + static_cast<std::size_t>(k) * row, row);
    // `take` sees the rows before the checksum is known, so the caller must drop what it took if
    // the result is false.
    if (!take(part.get(), y, count)) return false;
  }
  return sum.value() == head_.checksum;
}

std::unique_ptr<PictureFolder::Reader> PictureFolder::open(const std::string& name, int width, int height) const {
  // A name that parses holds no slash, so the file opened lies directly in the folder.
  if (dir_ < 0 || !parse_kept_name(name)) return nullptr;
  const int fd = ::openat(dir_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st{};
  PictureFileHead raw;
  std::optional<PictureFileHead> head;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_all(fd, reinterpret_cast<std::uint8_t*>(&raw), sizeof raw))
    head = parse_picture_head(&raw, sizeof raw);
  // The size must match exactly: a 2 x 2 picture is the head plus 16 bytes, no more and no less.
  // The descriptor now stands just after the head, where the Reader goes on.
  if (!head || head->width != width || head->height != height ||
      static_cast<std::uint64_t>(st.st_size) != sizeof raw + pixel_bytes(*head)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<Reader>(new Reader(fd, *head));
}

bool PictureFolder::write(const std::string& name, PictureFileHead head, const std::uint8_t* first_row,
                          std::size_t pitch) {
  if (dir_ < 0 || !parse_kept_name(name) || !parse_picture_head(&head, sizeof head) || pitch < row_bytes(head))
    return false;
  const std::size_t row = row_bytes(head);
  PixelChecksum sum;
  for (int y = 0; y < head.height; ++y) sum.add(first_row + static_cast<std::size_t>(y) * pitch, row);
  // The head is written ahead of the pixels, so the sum must be complete before the file is begun.
  head.checksum = sum.value();
  // Something else under our name (a folder, a symlink, a file of another
  // owner) is left as it is.
  struct stat there{};
  if (::fstatat(dir_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      (!S_ISREG(there.st_mode) || there.st_uid != ::geteuid()))
    return false;
  // The process id separates programs sharing the folder, and the counter separates writes within
  // one object.
  const std::string temp = name + "." + std::to_string(::getpid()) + "-" + std::to_string(++writes_) + std::string(kTempEnd);
  const int fd = ::openat(dir_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write_all(fd, reinterpret_cast<const std::uint8_t*>(&head), sizeof head);
  if (ok && pitch == row) {
    ok = write_all(fd, first_row, row * static_cast<std::size_t>(head.height));
  } else {
    for (int y = 0; ok && y < head.height; ++y) ok = write_all(fd, first_row + static_cast<std::size_t>(y) * pitch, row);
  }
  // close() comes first in the expression so that it runs even after a failed write; it can itself
  // report a write error.
  ok = ::close(fd) == 0 && ok;
  // The rename replaces the old file in one step, so a reader finds either the old picture or the
  // whole new one.
  if (ok) ok = ::renameat(dir_, temp.c_str(), dir_, name.c_str()) == 0;
  if (!ok) {
    ::unlinkat(dir_, temp.c_str(), 0);
    return false;
  }
  // Replacing a picture adds its size again, so this count can run high until trim() sets it from
  // the real files.
  bytes_ += sizeof head + pixel_bytes(head);
  if (bytes_ > max_bytes_) trim();
  return true;
}

// ---------------------------------------------------------------------------

PictureCache::PictureCache(const std::string& folder) : folder_(folder) {}

std::string PictureCache::default_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative path is passed over, and with neither variable usable the result is empty, which
  // leaves the folder closed.
  if (xdg && *xdg == '/') return std::string(xdg) + "/zorvi/pictures";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/zorvi/pictures";
  return {};
}

std::string PictureCache::name_for(const std::string& recipe, int width, int height) {
  // Sixteen hex digits and the closing zero.
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(fnv1a(recipe)));
  return kept_name("pic", key, width, height);
}

std::string PictureCache::path_for(const std::string& recipe, int width, int height) const {
  return folder_.path() + "/" + name_for(recipe, width, height);
}

std::unique_ptr<PictureFolder::Reader> PictureCache::open(const std::string& recipe, int width, int height) const {
  return folder_.open(name_for(recipe, width, height), width, height);
}

std::optional<Pixels> PictureCache::load(const std::string& recipe, int width, int height) const {
  auto reader = open(recipe, width, height);
  if (!reader) return std::nullopt;
  Pixels p(width, height);
  if (!reader->read_rows(p.rgba.data(), static_cast<std::size_t>(p.pitch()))) return std::nullopt;
  return p;
}

void PictureCache::store(const std::string& recipe, const Pixels& pixels) {
  if (!enabled() || pixels.empty()) return;
  PictureFileHead head;
  head.width = pixels.width;
  head.height = pixels.height;
  bool opaque = true;
  // Looks at each fourth byte, the alpha, and stops at the first that is not 255.
  for (std::size_t i = 3; i < pixels.rgba.size() && opaque; i += 4) opaque = pixels.rgba[i] == 255;
  if (opaque) head.flags = PictureFileHead::kOpaque;
  // The result is not used: a failed write leaves the picture unkept, and the caller's pixels are
  // unaffected.
  folder_.write(name_for(recipe, pixels.width, pixels.height), head, pixels.rgba.data(),
                static_cast<std::size_t>(pixels.pitch()));
}

}  // namespace zorvi::art
