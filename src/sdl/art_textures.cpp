#include "sdl/art_textures.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <algorithm>
#include <cctype>

#include "engine/log.hpp"

namespace zorvi::sdl {
namespace {

// A texture drawn a little larger than needed is reused while a picture
// grows or shrinks in an animation, instead of drawing it anew each frame.
constexpr double kReuseUp = 1.3;

std::string text_key(const engine::Label& l, int px, int max_width) {
  auto c = [](float v) { return std::to_string(std::lround(v * 255)); };
  return l.text + '\x1f' + l.font + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(max_width) + '\x1f' +
         std::to_string(static_cast<int>(l.align)) + '\x1f' + c(l.color.r) + ',' + c(l.color.g) + ',' +
         c(l.color.b) + (l.rich_text ? "r" : "p");
}

}  // namespace

ArtTextures::ArtTextures(std::string deck_root) : source_(std::move(deck_root)), layout_(FontFiles::find()) {}

ArtTextures::~ArtTextures() { clear(); }

void ArtTextures::clear() {
  for (auto& [id, e] : pictures_) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
  pictures_.clear();
  texts_.clear();
}

SDL_Texture* ArtTextures::upload(SDL_Renderer* r, const art::Pixels& px) {
  if (px.empty()) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  if (!t) {
    engine::Log::error("SDL_CreateTexture: ", SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, px.rgba.data(), px.pitch());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* ArtTextures::picture(SDL_Renderer* r, const std::string& id, int width, int height) {
  if (failed_.count(id)) return nullptr;
  width = std::clamp(width, 1, art::kMaxPictureSide);
  height = std::clamp(height, 1, art::kMaxPictureSide);
  Entry* best = nullptr;
  auto range = pictures_.equal_range(id);
  for (auto it = range.first; it != range.second; ++it) {
    Entry& e = it->second;
    if (e.width >= width && e.height >= height && e.width <= width * kReuseUp + 1 &&
        e.height <= height * kReuseUp + 1 && (!best || e.width < best->width))
      best = &e;
  }
  if (!best) {
    SDL_Texture* t = nullptr;
    try {
      t = upload(r, draw_picture(id, width, height));
    } catch (const std::exception& e) {
      engine::Log::error("picture ", id, ": ", e.what());
      failed_.insert(id);
      return nullptr;
    }
    if (!t) return nullptr;
    best = &pictures_.emplace(id, Entry{t, width, height, frame_})->second;
  }
  best->used = frame_;
  return best->texture;
}

TextTexture ArtTextures::text(SDL_Renderer* r, const engine::Label& label, float pixel_size, int max_width) {
  int px = std::max(1, static_cast<int>(std::lround(pixel_size)));
  std::string key = text_key(label, px, max_width);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    if (SDL_Surface* s = layout_.render(label, static_cast<float>(px), max_width)) {
      e.texture = SDL_CreateTextureFromSurface(r, s);
      e.width = s->w;
      e.height = s->h;
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.used = frame_;
  return {it->second.texture, it->second.width, it->second.height, true};
}

void ArtTextures::set_disk_cache(std::string folder, std::string stamp, std::uint64_t max_bytes) {
  cache_dir_ = std::move(folder);
  stamp_ = std::move(stamp);
  cache_max_ = max_bytes;
  if (cache_dir_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(cache_dir_, ec);
  if (ec) {
    engine::Log::warning("picture cache off: ", cache_dir_, ": ", ec.message());
    cache_dir_.clear();
  }
}

std::string ArtTextures::cache_file(const std::string& id, int width, int height) const {
  std::string name = stamp_ + "-";
  for (char c : id) name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return cache_dir_ + "/" + name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".rgba";
}

// A cache file is the pixels as they are in memory after a small header of
// the width and height; a file of the wrong size is ignored and drawn anew.
art::Pixels ArtTextures::draw_picture(const std::string& id, int width, int height) {
  if (cache_dir_.empty()) return source_.render(id, width, height);
  std::string file = cache_file(id, width, height);
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::int32_t head[2] = {0, 0};
    art::Pixels px(width, height);
    bool ok = std::fread(head, sizeof head, 1, f) == 1 && head[0] == width && head[1] == height &&
              std::fread(px.rgba.data(), 1, px.rgba.size(), f) == px.rgba.size();
    std::fclose(f);
    if (ok) return px;
  }
  art::Pixels px = source_.render(id, width, height);
  std::string part = file + ".part";
  if (std::FILE* f = std::fopen(part.c_str(), "wb")) {
    std::int32_t head[2] = {px.width, px.height};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1 &&
              std::fwrite(px.rgba.data(), 1, px.rgba.size(), f) == px.rgba.size();
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) std::filesystem::remove(part, ec);
  }
  if (!trimmed_) trim_disk_cache();
  return px;
}

// Removes files of other builds, then the oldest files past the size limit.
void ArtTextures::trim_disk_cache() {
  trimmed_ = true;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> kept;
  std::uint64_t total = 0;
  for (auto& entry : fs::directory_iterator(cache_dir_, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(stamp_ + "-", 0) != 0) {
      fs::remove(entry.path(), ec);
      continue;
    }
    total += entry.file_size(ec);
    kept.emplace_back(entry.last_write_time(ec), entry.path());
  }
  std::sort(kept.begin(), kept.end());
  for (auto& [when, path] : kept) {
    if (total <= cache_max_) break;
    total -= std::min<std::uint64_t>(total, fs::file_size(path, ec));
    fs::remove(path, ec);
  }
}

void ArtTextures::end_frame() {
  ++frame_;
  if (frame_ % 48 != 0) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.used > keep_frames_) {
      SDL_DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.used > keep_frames_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zorvi::sdl
