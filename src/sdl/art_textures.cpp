#include "sdl/art_textures.hpp"

#include <cmath>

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
      t = upload(r, source_.render(id, width, height));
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
