#include "sdl/window.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "sdl/image_library.h"

namespace zorvi::sdl {

namespace {

// Whether the machine has a graphics device to draw with. Without one (a
// virtual display, a container) an accelerated renderer would be emulated
// on the processor at a far higher cost than plain software drawing.
bool has_gpu() {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

}  // namespace

Window::Window(const std::string& title, int width, int height) {
  // Linear filtering keeps pictures smooth when they turn or scale.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Closing the window sends its close event alone, which the game answers
  // (it may ask first); SDL_QUIT then comes only from a signal or the end of
  // the session, and quits at once.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  surface_mode_ = wanted ? std::string(wanted) == "software" : !has_gpu();
  if (surface_mode_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window larger than the screen is fitted into it, its shape kept, so
  // that it opens whole and on the screen.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (width > usable.w || height > usable.h)) {
    const double f = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
    width = std::max(kMinWidth, static_cast<int>(width * f));
    height = std::max(kMinHeight, static_cast<int>(height * f));
  }
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) throw_sdl_error("SDL_CreateWindow");
  SDL_SetWindowMinimumSize(window_.get(), kMinWidth, kMinHeight);
  if (!surface_mode_) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) surface_mode_ = true;
  }
  if (surface_mode_) make_surface_renderer();
  if (!renderer_) throw_sdl_error("SDL_CreateRenderer");
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  refresh_mapping();
}

// Software drawing straight into the window's own pixels, so that changed
// parts alone can be sent to the display.
void Window::make_surface_renderer() {
  if (renderer_ && on_renderer_lost) on_renderer_lost();
  renderer_.reset();
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) throw_sdl_error("SDL_GetWindowSurface");
  renderer_.reset(SDL_CreateSoftwareRenderer(surface));
  if (!renderer_) throw_sdl_error("SDL_CreateSoftwareRenderer");
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  surface_ = surface;
  surface_w_ = surface->w;
  surface_h_ = surface->h;
  target_format_ = surface->format->format;
  ++generation_;
}

void Window::present(const std::vector<PixelRect>* rects) {
  if (!surface_mode_) {
    SDL_RenderPresent(renderer_.get());
    return;
  }
  if (!rects) {
    SDL_UpdateWindowSurface(window_.get());
    return;
  }
  std::vector<SDL_Rect> r;
  r.reserve(rects->size());
  for (const PixelRect& p : *rects) r.push_back({p.x, p.y, p.w, p.h});
  if (!r.empty()) SDL_UpdateWindowSurfaceRects(window_.get(), r.data(), static_cast<int>(r.size()));
}

void Window::refresh_mapping() {
  if (surface_mode_) {
    // A resized window has a new surface; the renderer drawing into the old
    // one must go.
    // SDL makes the window a new surface on every change of its size, even
    // back to the same size: one drawn into the old one would not be seen.
    int sw = 0, sh = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &sw, &sh);
    if (sw != surface_w_ || sh != surface_h_ || SDL_GetWindowSurface(window_.get()) != surface_) make_surface_renderer();
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) SDL_GetWindowSize(window_.get(), &w, &h);
  mapping_.fit(w, h);
}

void Window::toggle_fullscreen() {
  SDL_Window* w = window_.get();
  if (!fullscreen_) {
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    SDL_Rect d{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
    if (SDL_GetDisplayBounds(display, &d) != 0 || d.w <= 0 || d.h <= 0) return;
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, d.x, d.y);
    SDL_SetWindowSize(w, d.w, d.h);
    SDL_RaiseWindow(w);
    fullscreen_ = true;
  } else {
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    fullscreen_ = false;
  }
  refresh_mapping();
}

engine::Vec2 Window::to_canvas(int x, int y) const {
  // Mouse positions are in window points; the drawable may have more pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  float sx = static_cast<float>(mapping_.pixel_width()) / std::max(ww, 1);
  float sy = static_cast<float>(mapping_.pixel_height()) / std::max(wh, 1);
  return mapping_.to_canvas({x * sx, y * sy});
}

OffscreenTarget::OffscreenTarget(int width, int height, Uint32 format) {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  if (!surface_) throw_sdl_error("SDL_CreateRGBSurfaceWithFormat");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) throw_sdl_error("SDL_CreateSoftwareRenderer");
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  mapping_.fit(width, height);
}

SDL_Color OffscreenTarget::pixel(int x, int y) const {
  SDL_Surface* s = surface_.get();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
  SDL_LockSurface(s);
  Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_UnlockSurface(s);
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

void OffscreenTarget::save_png(const std::string& path) const {
  // Blending rounds the alpha of covered pixels a little below opaque; a
  // frame is opaque.
  std::string why;
  const ImageFunctions* img = image_functions(&why);
  if (!img) throw SdlError(why + " (" + path + ")");
  SDL_Surface* s = surface_.get();
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= s->format->Amask;
  }
  SDL_UnlockSurface(s);
  if (img->save_png(surface_.get(), path.c_str()) != 0) throw SdlError(sdl_error_text("IMG_SavePNG") + " (" + path + ")");
}

}  // namespace zorvi::sdl
