#include "sdl/picture_library.hpp"

#include <cstdio>

#include "sdl/sdl_error.hpp"

namespace zorvi::sdl {

TexturePtr make_texture(SDL_Renderer* renderer, const zorvi::art::Pixels& pixels) {
  TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
  if (!t) throw_sdl_error("SDL_CreateTexture");
  if (SDL_UpdateTexture(t.get(), nullptr, pixels.rgba.data(), pixels.pitch()) != 0) throw_sdl_error("SDL_UpdateTexture");
  if (SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND) != 0) throw_sdl_error("SDL_SetTextureBlendMode");
  return t;
}

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, std::string deck_root)
    : renderer_(renderer), source_(std::move(deck_root)) {}

SDL_Texture* PictureLibrary::get(std::string_view id, int width, int height) {
  Key key{std::string(id), width, height};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  if (failed_.count(key)) return nullptr;
  try {
    const zorvi::art::Pixels pixels = source_.render(id, width, height);
    TexturePtr texture = make_texture(renderer_, pixels);
    ++rendered_;
    bytes_ += pixels.rgba.size();
    return textures_.emplace(std::move(key), std::move(texture)).first->second.get();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvi: picture %.*s at %dx%d: %s\n", static_cast<int>(id.size()), id.data(), width, height, e.what());
    failed_.emplace(std::move(key), true);
    return nullptr;
  }
}

double PictureLibrary::face_aspect(int set) {
  try {
    return source_.face_aspect(set);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvi: face set %d: %s\n", set, e.what());
    return 1.0;
  }
}

void PictureLibrary::forget(std::string_view prefix) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (std::get<0>(it->first).starts_with(prefix)) {
      bytes_ -= static_cast<std::size_t>(std::get<1>(it->first)) * std::get<2>(it->first) * 4;
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  failed_.clear();
}

}  // namespace zorvi::sdl
