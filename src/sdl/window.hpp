// The two places a frame is drawn: a resizable window on the screen, or a
// 1920 x 1080 surface in memory (screenshots, tests; no display needed).
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "sdl/canvas.hpp"

namespace zorvi::sdl {

// An SDL call failed; the message names the call and carries SDL_GetError().
struct SdlError : std::runtime_error {
  explicit SdlError(const std::string& call);
};

// SDL_Init / SDL_Quit for the subsystems asked for; declare first in main.
class SdlLibrary {
 public:
  explicit SdlLibrary(Uint32 subsystems);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

 private:
  Uint32 subsystems_;
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Window {
 public:
  // Opens hidden; show() once the first frame is drawn.
  Window(const std::string& title, int width, int height);

  SDL_Window* sdl() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  void show() { SDL_ShowWindow(window_.get()); }
  void toggle_fullscreen();
  bool fullscreen() const;

  // The canvas mapped onto the drawable pixels (re-read after a resize).
  const CanvasMapping& mapping() const { return mapping_; }
  void refresh_mapping();
  // A mouse position (window points) in canvas units.
  engine::Vec2 to_canvas(int x, int y) const;

 private:
  WindowPtr window_;
  RendererPtr renderer_;
  CanvasMapping mapping_;
};

// A software renderer drawing into a surface of the canvas size.
class OffscreenTarget {
 public:
  OffscreenTarget(int width = static_cast<int>(kCanvasWidth), int height = static_cast<int>(kCanvasHeight));

  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Surface* surface() const { return surface_.get(); }
  const CanvasMapping& mapping() const { return mapping_; }
  // RGBA of one pixel (x to the right, y down, in pixels of the surface).
  SDL_Color pixel(int x, int y) const;
  // Writes the surface as PNG; throws SdlError on failure.
  void save_png(const std::string& path) const;

 private:
  SurfacePtr surface_;
  RendererPtr renderer_;
  CanvasMapping mapping_;
};

}  // namespace zorvi::sdl
