#include "sdl/art_textures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <algorithm>

#include "art/svg_library.h"
#include "engine/log.h"
#include "sdl/label_font.h"
#include "sdl/soft_draw.h"

namespace zorvi::sdl {
namespace {

// A texture drawn a little larger than needed is reused while a picture
// grows or shrinks in an animation, instead of drawing it anew each frame.
constexpr double kReuseUp = 1.3;
constexpr double kStretchAtMost = 2.0;
constexpr double kShapeAtMost = 1.1;  // width to height, a stand-in against the size asked
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::size_t kBlockWords = 8;

std::uint32_t swap_red_blue(std::uint32_t v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); }

}  // namespace

int rgba_to_texture_layout(const std::uint8_t* src, int width, int rows, Uint32 format, std::uint8_t* dst,
                           std::size_t dst_pitch) {
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return -1;
  const std::size_t row = static_cast<std::size_t>(std::max(width, 0)) * 4;
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
    // Words of another order: SDL knows them.
    std::uint8_t all = 255;
    for (int y = 0; y < rows; ++y)
      for (std::size_t i = 3; i < row; i += 4) all &= src[static_cast<std::size_t>(y) * row + i];
    SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, src, static_cast<int>(row), format, dst,
                      static_cast<int>(dst_pitch));
    return all;
  }
  // Read as words, RGBA bytes are A B G R from the top; the texture wants
  // A R G B. Where it has no alpha, SDL leaves the top byte as it was.
  const bool alpha = format == SDL_PIXELFORMAT_ARGB8888;
  std::uint32_t all = 0xFFFFFFFFu;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* from = src + static_cast<std::size_t>(y) * row;
    std::uint8_t* to = dst + static_cast<std::size_t>(y) * dst_pitch;
    std::size_t i = 0;
    // Blocks of a fixed number of words, which the compiler turns into
    // vector instructions; then the words left.
    for (; i + kBlockWords * 4 <= row; i += kBlockWords * 4) {
      std::uint32_t in[kBlockWords], out[kBlockWords];
      std::memcpy(in, from + i, sizeof in);
      if (alpha) {
        for (std::size_t k = 0; k < kBlockWords; ++k) all &= in[k], out[k] = swap_red_blue(in[k]);
      } else {
        std::memcpy(out, to + i, sizeof out);
        for (std::size_t k = 0; k < kBlockWords; ++k)
          all &= in[k], out[k] = (out[k] & 0xFF000000u) | (swap_red_blue(in[k]) & 0x00FFFFFFu);
      }
      std::memcpy(to + i, out, sizeof out);
    }
    for (; i < row; i += 4) {
      std::uint32_t v, out = 0;
      std::memcpy(&v, from + i, 4);
      if (!alpha) std::memcpy(&out, to + i, 4);
      all &= v;
      out = alpha ? swap_red_blue(v) : (out & 0xFF000000u) | (swap_red_blue(v) & 0x00FFFFFFu);
      std::memcpy(to + i, &out, 4);
    }
  }
  return static_cast<int>(all >> 24);
}

// Without the SVG library every picture drawn from SVG fails for the same
// reason: it is said once, the pictures go undrawn and the game goes on.
void ArtTextures::say_failed(const std::string& id, const std::string& why) {
  if (why.starts_with(art::kNoSvgLibrary)) {
    if (!said_no_svg_) engine::Log::error("pictures: ", why, "; pictures drawn from SVG are left out");
    said_no_svg_ = true;
    return;
  }
  engine::Log::error("picture ", id, ": ", why);
}

ArtTextures::ArtTextures(std::string deck_root) : source_(deck_root), deck_root_(std::move(deck_root)) {}

ArtTextures::~ArtTextures() { clear(); }

void ArtTextures::clear() {
  for (auto& [id, e] : pictures_) destroy(e.texture);
  pictures_.clear();
  pending_.clear();  // what the workers still finish is not taken in
  held_.clear();
  opaque_.clear();
  inside_.clear();
  asked_now_.clear();
  asked_before_.clear();
  text_.reset();
  text_renderer_for_ = nullptr;
}

void ArtTextures::set_target_format(Uint32 format) {
  // Only formats of four bytes with the colours where ours are; others keep
  // the default.
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) opaque_format_ = format;
}

SDL_Texture* ArtTextures::load_cached(SDL_Renderer* r, const std::string& file, int width, int height) {
  auto kept = disk_->open(file, width, height);
  if (!kept) return nullptr;
  const art::PictureFileHead& head = kept->head();
  if (head.format != SDL_PIXELFORMAT_ARGB8888 && head.format != SDL_PIXELFORMAT_RGB888) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, head.format, SDL_TEXTUREACCESS_STREAMING, width, height);
  void* pixels = nullptr;
  int pitch = 0;
  // Read straight into the texture's memory; a file whose checksum fails is
  // drawn anew (and written again) by the caller.
  bool ok = t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = kept->read_rows(static_cast<std::uint8_t*>(pixels), static_cast<std::size_t>(pitch));
    if (ok && head.format == SDL_PIXELFORMAT_ARGB8888 && !(head.flags & art::PictureFileHead::kOpaque))
      note_inside(t, pixels, pitch, width, height);
    SDL_UnlockTexture(t);
  }
  if (!ok) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (head.flags & art::PictureFileHead::kOpaque) opaque_.insert(t);
  return t;
}

// A picture drawn when the game was built (not kept again in the cache
// folder: it is at hand already). Its texture is made as texture_of() makes
// one from drawn pixels, the same layout and the same bytes, but a few rows
// at a time straight into the texture: a window-sized background is several
// megabytes, and filling and copying them twice shows in the first frame
// (and so did SDL's conversion of the layout, pixel by pixel: ours goes by
// words the compiler vectorises, and finds the clear pixels on the way).
// The file says whether the picture is opaque (which decides the layout);
// every part read is checked against it, and a file that says so wrongly is
// not used.
SDL_Texture* ArtTextures::load_built(SDL_Renderer* r, const std::string& id, int width, int height) {
  if (!source_.has_built_folder()) return nullptr;
  auto reader = source_.open_built(id, width, height);
  if (!reader) return nullptr;
  const bool solid = (reader->head().flags & art::PictureFileHead::kOpaque) != 0;
  const Uint32 format = solid ? opaque_format_ : kTextureFormat;
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, width, height);
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    bool any_clear = false;
    ok = reader->read_parts([&](const std::uint8_t* rows, int first, int count) {
      const int alphas = rgba_to_texture_layout(
          rows, width, count, format, static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(first) * pitch,
          static_cast<std::size_t>(pitch));
      if (alphas < 0) return false;
      any_clear = any_clear || alphas != 255;
      return !(solid && any_clear);
    });
    // Not marked opaque, yet it is: texture_of() would have made it in the
    // target's layout.
    ok = ok && (solid || any_clear);
    SDL_UnlockTexture(t);
  }
  if (!ok) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (solid) opaque_.insert(t);
  return t;
}

// The texture of a picture at a size: drawn when the game was built, or from
// the cache folder when it is there, else drawn (and kept there).
SDL_Texture* ArtTextures::make_texture(SDL_Renderer* r, const std::string& id, int width, int height) {
  const bool own = PictureFiles::is_own(id);
  const bool made_at_run_time = id.starts_with("web/");
  if (!own && !made_at_run_time)
    if (SDL_Texture* t = load_built(r, id, width, height)) return t;
  std::string file = disk_ && !own && !made_at_run_time ? cache_file(id, width, height) : std::string();
  if (!file.empty())
    if (SDL_Texture* t = load_cached(r, file, width, height)) return t;
  art::Pixels px;
  if (own) {
    // The player's own pictures are drawn at the size they were decoded to
    // and scaled by the renderer.
    std::optional<art::Pixels> own_pixels = own_ ? own_->pixels(id) : std::nullopt;
    if (!own_pixels) throw art::ArtError("no picture " + id);
    px = std::move(*own_pixels);
  } else if (made_at_run_time) {
    if (!runtime_pictures || !runtime_pictures(id, &px)) throw art::ArtError("no picture " + id);
  } else {
    px = source_.render(id, width, height);  // throws ArtError
  }
  return texture_of(r, px, file);
}

// A texture of drawn pixels, kept as `file` too when it is named.
SDL_Texture* ArtTextures::texture_of(SDL_Renderer* r, const art::Pixels& px, const std::string& file) {
  if (px.empty()) return nullptr;
  bool solid = true;
  for (std::size_t i = 3; i < px.rgba.size() && solid; i += 4) solid = px.rgba[i] == 255;
  // Kept in the layout the target uses, so that drawing needs no conversion.
  Uint32 format = solid ? opaque_format_ : kTextureFormat;
  std::vector<std::uint8_t> native(px.rgba.size());
  rgba_to_texture_layout(px.rgba.data(), px.width, px.height, format, native.data(),
                         static_cast<std::size_t>(px.pitch()));
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  if (!t) {
    engine::Log::error("SDL_CreateTexture: ", SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, native.data(), px.pitch());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (solid) opaque_.insert(t);
  else note_inside(t, native.data(), px.pitch(), px.width, px.height);
  if (!file.empty()) {
    art::PictureFileHead head;
    head.width = px.width;
    head.height = px.height;
    head.format = format;
    head.flags = solid ? art::PictureFileHead::kOpaque : 0;
    disk_->write(file, head, native.data(), static_cast<std::size_t>(px.pitch()));
  }
  return t;
}

SDL_Texture* ArtTextures::picture(SDL_Renderer* r, const std::string& id, int width, int height, bool* stand_in) {
  const auto began = std::chrono::steady_clock::now();
  SDL_Texture* t = picture_now(r, id, width, height, stand_in);
  frame_wait_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return t;
}

SDL_Texture* ArtTextures::picture_now(SDL_Renderer* r, const std::string& id, int width, int height, bool* stand_in) {
  if (stand_in) *stand_in = false;
  if (failed_.count(id)) return nullptr;
  if (workers_ && !pending_.empty()) take_behind(r, false);
  width = std::clamp(width, 1, art::kMaxPictureSide);
  height = std::clamp(height, 1, art::kMaxPictureSide);
  // A size asked for twice in a row is where the picture rests: it is drawn
  // at exactly that size. While the size changes from frame to frame (a card
  // flying and growing) the nearest texture it has is stretched instead.
  std::string key = id + '@' + std::to_string(width) + 'x' + std::to_string(height);
  bool resting = asked_before_.count(key) != 0;
  asked_now_.insert(std::move(key));
  Entry* exact = nullptr;
  Entry* near = nullptr;
  double near_ratio = 0;
  auto range = pictures_.equal_range(id);
  for (auto it = range.first; it != range.second; ++it) {
    Entry& e = it->second;
    if (e.draft) continue;
    if (e.width >= width && e.height >= height && e.width <= width * kReuseUp + 1 && e.height <= height * kReuseUp + 1 &&
        (!exact || e.width < exact->width))
      exact = &e;
    // A stand-in of another shape would show distorted (a panel of another
    // popup): only one of nearly the same proportions stands in.
    double ratio = static_cast<double>(e.width) / width;
    double off = ratio >= 1 ? ratio : 1 / ratio;
    double shape = (static_cast<double>(e.width) / e.height) / (static_cast<double>(width) / height);
    bool same_shape = shape <= kShapeAtMost && shape >= 1 / kShapeAtMost;
    if (same_shape && off <= kStretchAtMost && (!near || off < near_ratio)) near = &e, near_ratio = off;
  }
  Entry* use = exact ? exact : (!resting && near ? near : nullptr);
  if (use && use != exact && stand_in) *stand_in = true;
  if (!use && workers_ && slow(id)) {
    // Drawn when the game was built, or kept from an earlier run: at once.
    // Else drawn behind, a draft meanwhile.
    std::string file = disk_ ? cache_file(id, width, height) : std::string();
    SDL_Texture* t = load_built(r, id, width, height);
    if (!t && !file.empty()) t = load_cached(r, file, width, height);
    if (t) {
      use = &pictures_.emplace(id, Entry{t, width, height, frame_})->second;
    } else {
      const art::PictureJob job{id, width, height};
      if (pending_.insert(job).second) {
        if (hold_)
          held_.push_back(job);
        else
          workers_->request(job);
      }
      use = draft(r, id, width, height);
      if (use && stand_in) *stand_in = true;
    }
  }
  if (!use) {
    SDL_Texture* t = nullptr;
    try {
      auto began = std::chrono::steady_clock::now();
      t = make_texture(r, id, width, height);
      ++drawn_;
      drawn_seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    } catch (const std::exception& e) {
      say_failed(id, e.what());
      failed_.insert(id);
      return nullptr;
    }
    if (!t) return nullptr;
    use = &pictures_.emplace(id, Entry{t, width, height, frame_})->second;
  }
  use->used = frame_;
  return use->texture;
}

TextTexture ArtTextures::text(SDL_Renderer* r, const engine::Label& label, float pixel_size, int max_width) {
  if (!text_ || text_renderer_for_ != r) {
    text_ = std::make_unique<TextRenderer>(r);
    text_renderer_for_ = r;
    if (hold_ && disk_) text_->keep_in(disk_.get(), stamp_);
  }
  TextStyle style;
  style.script = label_script(label.font, label.text);
  style.size = std::clamp(static_cast<int>(std::lround(pixel_size)), 1, 1000);
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  style.colour = {ch(label.color.r), ch(label.color.g), ch(label.color.b), 255};
  style.wrap_width = std::max(1, max_width);
  int col = static_cast<int>(label.align) % 3;
  style.align = col == 0 ? Align::Left : col == 1 ? Align::Centre : Align::Right;
  Label drawn = text_->render(label.text, style);
  return {drawn.texture, drawn.width, drawn.height, true};
}

void ArtTextures::set_disk_cache(const std::string& folder, const std::string& stamp, std::uint64_t max_bytes) {
  disk_.reset();
  stamp_ = stamp;
  if (folder.empty()) return;
  // Opening trims: other builds' files, then the oldest past the cap.
  auto disk = std::make_unique<art::PictureFolder>(folder, stamp, max_bytes);
  if (!disk->enabled()) {
    engine::Log::warning("picture cache off: ", disk->refusal());
    return;
  }
  disk_ = std::move(disk);
}

std::string ArtTextures::cache_file(const std::string& id, int width, int height) const {
  return art::kept_name(stamp_, id, width, height);
}

bool ArtTextures::slow(const std::string& id) {
  return id.rfind("bg/", 0) == 0 || id.rfind("table/", 0) == 0 || id.rfind("card/", 0) == 0;
}

void ArtTextures::draw_slow_pictures_behind(int threads, const std::string& cache_folder) {
  workers_ = std::make_unique<art::PictureWorkers>(deck_root_, threads, cache_folder);
}

ArtTextures::Entry* ArtTextures::draft(SDL_Renderer* r, const std::string& id, int width, int height) {
  auto range = pictures_.equal_range(id);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.draft) return &it->second;
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  SDL_Texture* t = nullptr;
  try {
    t = texture_of(r, source_.render_draft(id, w, h), std::string());
  } catch (const std::exception& e) {
    say_failed(id, e.what());
  }
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  Entry e{t, w, h, frame_};
  e.draft = true;
  return &pictures_.emplace(id, e)->second;
}

void ArtTextures::go_behind() {
  hold_ = false;
  if (workers_)
    for (const art::PictureJob& job : held_) workers_->request(job);
  held_.clear();
  if (text_) text_->stop_keeping();
}

void ArtTextures::finish_behind(SDL_Renderer* r) {
  go_behind();
  if (workers_) take_behind(r, true);
}

// Takes in what the workers finished (all that is pending, when `wait`):
// each replaces the drafts of its picture.
void ArtTextures::take_behind(SDL_Renderer* r, bool wait) {
  std::vector<art::PictureResult> done;
  if (wait) {
    for (const art::PictureJob& job : pending_)
      if (auto res = workers_->claim(job)) done.push_back(std::move(*res));
      else try {
          done.push_back({job, source_.render(job.id, job.width, job.height), {}});
        } catch (const std::exception& e) {
          done.push_back({job, {}, e.what()});
        }
  } else {
    done = workers_->take_finished();
  }
  for (art::PictureResult& res : done) {
    pending_.erase(res.job);
    if (res.pixels.empty()) {
      say_failed(res.job.id, res.error);
      continue;
    }
    SDL_Texture* t = texture_of(r, res.pixels, disk_ ? cache_file(res.job.id, res.job.width, res.job.height) : "");
    if (!t) continue;
    ++drawn_;
    bool still_pending = false;
    for (const art::PictureJob& j : pending_) still_pending = still_pending || j.id == res.job.id;
    if (!still_pending) {
      auto range = pictures_.equal_range(res.job.id);
      for (auto it = range.first; it != range.second;)
        if (it->second.draft) {
          destroy(it->second.texture);
          it = pictures_.erase(it);
        } else {
          ++it;
        }
    }
    pictures_.emplace(res.job.id, Entry{t, res.job.width, res.job.height, frame_});
  }
}

void ArtTextures::note_inside(SDL_Texture* t, const void* argb, int pitch, int width, int height) {
  const SDL_Rect in = sdl::opaque_inside(argb, pitch, width, height);
  // Worth a copy of its own only when it is most of a picture of some size.
  if (static_cast<long long>(in.w) * in.h * 2 >= static_cast<long long>(width) * height && in.w * in.h >= 1024)
    inside_[t] = in;
}

void ArtTextures::destroy(SDL_Texture* t) {
  if (auto it = stretched_.find(t); it != stretched_.end()) {
    for (const Stretched& c : it->second)
      if (c.texture) {
        forget(c.texture);
        SDL_DestroyTexture(c.texture);
      }
    stretched_.erase(it);
  }
  forget(t);
  SDL_DestroyTexture(t);
}

SDL_Texture* ArtTextures::stretched(SDL_Renderer* r, SDL_Texture* t, int width, int height) {
  constexpr std::size_t kSizesAtMost = 4;
  std::vector<Stretched>& sizes = stretched_[t];
  auto same = std::find_if(sizes.begin(), sizes.end(),
                           [&](const Stretched& c) { return c.width == width && c.height == height; });
  if (same != sizes.end() && same->texture) {
    same->asked = frame_;
    return same->texture;
  }
  // A size asked for in this frame or the one before is where the picture
  // rests; one asked once (a card flying and growing) is stretched as it is.
  const bool resting = same != sizes.end() && same->asked + 1 >= frame_;
  if (!resting) {
    if (same != sizes.end()) {
      same->asked = frame_;
    } else {
      if (sizes.size() >= kSizesAtMost) {
        auto oldest = std::min_element(sizes.begin(), sizes.end(),
                                       [](const Stretched& a, const Stretched& b) { return a.asked < b.asked; });
        if (oldest->texture) {
          forget(oldest->texture);
          SDL_DestroyTexture(oldest->texture);
        }
        sizes.erase(oldest);
      }
      sizes.push_back({width, height, nullptr, frame_});
    }
    return nullptr;
  }
  Uint32 format = 0;
  if (SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0 || !SDL_RenderTargetSupported(r)) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!made) return nullptr;
  // The renderer's own stretch of the whole picture, copied as it is (no
  // blending, no tint): what it would draw stretching the picture each time.
  SDL_Texture* target = SDL_GetRenderTarget(r);
  const bool opaque = opaque_.count(t) != 0;
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(r);
  SDL_RenderGetClipRect(r, &clip);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
  SDL_GetTextureBlendMode(t, &blend);
  SDL_GetTextureColorMod(t, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(t, &ca);
  SDL_Texture* in_place = nullptr;
  bool ok = SDL_SetRenderTarget(r, made) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    ok = SDL_RenderCopy(r, t, nullptr, nullptr) == 0;
    // Its own opaque inside, read back once (a stretch moves the edges).
    // A copy of a texture whose pixels can be read where they are (one
    // read from the picture folder) becomes one too, so that its inside
    // is copied by rows as well.
    if (ok && !opaque && format == SDL_PIXELFORMAT_ARGB8888) {
      std::vector<Uint32> back(static_cast<std::size_t>(width) * height);
      int access = 0;
      if (SDL_RenderReadPixels(r, nullptr, format, back.data(), width * 4) == 0) {
        if (SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING)
          if (SDL_Texture* readable = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, width, height)) {
            if (SDL_UpdateTexture(readable, nullptr, back.data(), width * 4) == 0)
              in_place = readable;
            else
              SDL_DestroyTexture(readable);
          }
        note_inside(in_place ? in_place : made, back.data(), width * 4, width, height);
      }
    }
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, ca);
  }
  SDL_SetRenderTarget(r, target);
  SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
  if (in_place) {
    SDL_DestroyTexture(made);
    made = in_place;
  }
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  if (opaque) opaque_.insert(made);
  same->texture = made;
  same->asked = frame_;
  return made;
}

void ArtTextures::release(const std::string& id) {
  auto range = pictures_.equal_range(id);
  for (auto it = range.first; it != range.second;)
    if (!it->second.draft) {
      destroy(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
}

void ArtTextures::end_frame() {
  longest_wait_ = std::max(longest_wait_, frame_wait_);
  frame_wait_ = 0;
  ++frame_;
  asked_before_.swap(asked_now_);
  asked_now_.clear();
  if (frame_ % 48 != 0) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.used > keep_frames_) {
      destroy(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zorvi::sdl
