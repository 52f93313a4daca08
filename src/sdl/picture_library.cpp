/*
 * Keeps one texture per picture id and pixel size, and remembers the keys that failed so they are
 * not tried again at every draw. Finished pixels, whether drawn here by source_ or by the workers,
 * go through store(), which uploads them and keeps the counters. Worker results reach the texture
 * map only when pump(), peek() or get() collects them, so uploading happens on the calling thread.
 */
#include "sdl/picture_library.hpp"

#include "engine/log.hpp"

#include "sdl/sdl_error.hpp"

namespace zorvi::sdl {

TexturePtr make_texture(SDL_Renderer* renderer, const zorvi::art::Pixels& pixels) {
  TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height));
  if (!t) throw_sdl_error("SDL_CreateTexture");
  // The pitch is the byte length of one row, which SDL needs to step through the pixels.
  if (SDL_UpdateTexture(t.get(), nullptr, pixels.rgba.data(), pixels.pitch()) != 0) throw_sdl_error("SDL_UpdateTexture");
  if (SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND) != 0) throw_sdl_error("SDL_SetTextureBlendMode");
  return t;
}

std::vector<std::string> face_set_ids(int set) {
  std::vector<std::string> ids;
  for (int i = 0; i < zorvi::art::kFacesPerSet; ++i) ids.push_back(zorvi::art::card_face_id(set, i));
  return ids;
}

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, PictureOptions options)
    : renderer_(renderer), source_(options.deck_root, options.cache_folder) {
  if (options.threads >= 0)
    workers_ = std::make_unique<zorvi::art::PictureWorkers>(options.deck_root, options.threads, options.cache_folder);
}

PictureLibrary::~PictureLibrary() = default;

// Ends with the key in textures_ or in failed_. A key that already has a texture keeps it and the
// new pixels are dropped, so a picture that arrives twice is neither uploaded nor counted again.
SDL_Texture* PictureLibrary::store(Key key, const zorvi::art::Pixels& pixels, const std::string& error) {
  const auto& [id, width, height] = key;
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  if (error.empty()) {
    try {
      TexturePtr texture = make_texture(renderer_, pixels);
      ++rendered_;
      bytes_ += pixels.rgba.size();
      return textures_.emplace(std::move(key), std::move(texture)).first->second.get();
    } catch (const std::exception& e) {
      zorvi::engine::Log::error("picture ", id, " at ", width, "x", height, ": ", e.what());
    }
  } else {
    zorvi::engine::Log::error("picture ", id, " at ", width, "x", height, ": ", error);
  }
  failed_.emplace(std::move(key), true);
  return nullptr;
}

SDL_Texture* PictureLibrary::get(std::string_view id, int width, int height) {
  Key key{std::string(id), width, height};
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  // A failed key stays failed until forget() clears the list.
  if (failed_.count(key)) return nullptr;
  if (workers_) {
    // With no result to claim, the picture is drawn below on the calling thread.
    if (auto done = workers_->claim({std::string(id), width, height}))
      return store(std::move(key), done->pixels, done->error);
  }
  try {
    return store(std::move(key), source_.render(id, width, height), {});
  } catch (const std::exception& e) {
    return store(std::move(key), {}, e.what());
  }
}

SDL_Texture* PictureLibrary::peek(std::string_view id, int width, int height) {
  pump();
  auto it = textures_.find(Key{std::string(id), width, height});
  return it == textures_.end() ? nullptr : it->second.get();
}

void PictureLibrary::prefetch(const std::vector<std::string>& ids, int width, int height) {
  for (const auto& id : ids) {
    const Key key{id, width, height};
    if (textures_.count(key) || failed_.count(key)) continue;
    if (workers_)
      workers_->request({id, width, height});
    else
      get(id, width, height);
  }
}

int PictureLibrary::pump() {
  if (!workers_) return 0;
  int n = 0;
  for (auto& r : workers_->take_finished()) {
    // A failed job is logged and remembered by store(), and still counts in the number returned.
    store({r.job.id, r.job.width, r.job.height}, r.pixels, r.error);
    ++n;
  }
  return n;
}

bool PictureLibrary::idle() const { return !workers_ || workers_->idle(); }

double PictureLibrary::face_aspect(int set) {
  try {
    return zorvi::art::PictureSource::face_aspect(set);
  } catch (const std::exception& e) {
    // Nothing is remembered here, so each call for a bad set logs again.
    zorvi::engine::Log::error("face set ", set, ": ", e.what());
    return 1.0;
  }
}

void PictureLibrary::forget(std::string_view prefix) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (std::get<0>(it->first).starts_with(prefix)) {
      // Four bytes a pixel: 160 by 224 gives back 143360. The cast comes first so the product is
      // not computed in int.
      bytes_ -= static_cast<std::size_t>(std::get<1>(it->first)) * std::get<2>(it->first) * 4;
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // Cleared whatever the prefix, so every failed picture may be tried, and logged, once more.
  failed_.clear();
}

}  // namespace zorvi::sdl
