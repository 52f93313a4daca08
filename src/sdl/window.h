// The two places a frame is drawn: a resizable window on the screen, or a
// 1920 x 1080 surface in memory (screenshots, tests; no display needed).
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "sdl/canvas.h"
#include "sdl/sdl_error.h"
#include "sdl/sdl_handles.h"

namespace zorvi::sdl {

// Where pointer positions are read: a window (in its points) or an
// offscreen surface (in its pixels).
class PointerSurface {
 public:
  virtual ~PointerSurface() = default;
  // A pointer position in canvas units.
  virtual engine::Vec2 to_canvas(int x, int y) const = 0;
  // The drawable area may have changed size.
  virtual void refresh_mapping() {}
  virtual void toggle_fullscreen() {}
};

class Window : public PointerSurface {
 public:
  static constexpr int kMinWidth = 480, kMinHeight = 270;  // the smallest window
  // Opens hidden; show() once the first frame is drawn.
  Window(const std::string& title, int width, int height);

  SDL_Window* sdl() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  // Changes whenever the renderer is made anew (its textures are gone).
  int renderer_generation() const { return generation_; }
  // Whether parts of a frame can be sent to the screen alone (drawing in
  // software straight into the window's pixels).
  bool partial_present() const { return surface_mode_; }
  // Pixel format drawn into (the window's own pixels in software mode).
  Uint32 target_format() const { return target_format_; }
  // The window's own pixels the software renderer draws into; null when
  // an accelerated renderer draws.
  SDL_Surface* surface() const { return surface_mode_ ? surface_ : nullptr; }
  // Shows what was drawn: everything, or only `rects` when partial.
  void present(const std::vector<PixelRect>* rects = nullptr);
  // Runs right before the renderer is replaced (a resize in software mode):
  // whoever keeps its textures must let them go.
  std::function<void()> on_renderer_lost;
  void show() { SDL_ShowWindow(window_.get()); }
  // The window covering its display, without borders, and back to the size
  // and place it had: done by the window itself, so it is the same with or
  // without a window manager.
  void toggle_fullscreen() override;
  bool fullscreen() const { return fullscreen_; }

  // The canvas mapped onto the drawable pixels (re-read after a resize).
  const CanvasMapping& mapping() const { return mapping_; }
  void refresh_mapping() override;
  // A mouse position (window points) in canvas units.
  engine::Vec2 to_canvas(int x, int y) const override;

 private:
  void make_surface_renderer();

  WindowPtr window_;
  RendererPtr renderer_;
  bool fullscreen_ = false;
  SDL_Surface* surface_ = nullptr;  // the window's surface the software renderer draws into
  SDL_Rect windowed_{};  // place and size before going full screen
  CanvasMapping mapping_;
  bool surface_mode_ = false;
  int generation_ = 0;
  int surface_w_ = 0, surface_h_ = 0;
  Uint32 target_format_ = SDL_PIXELFORMAT_ARGB8888;
};

// A software renderer drawing into a surface of the canvas size.
class OffscreenTarget : public PointerSurface {
 public:
  // `format`: the surface's pixel layout (a window's surface is often
  // SDL_PIXELFORMAT_RGB888, without alpha).
  OffscreenTarget(int width = static_cast<int>(kCanvasWidth), int height = static_cast<int>(kCanvasHeight),
                  Uint32 format = SDL_PIXELFORMAT_ARGB8888);

  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Surface* surface() const { return surface_.get(); }
  Uint32 format() const { return surface_->format->format; }
  const CanvasMapping& mapping() const { return mapping_; }
  engine::Vec2 to_canvas(int x, int y) const override {
    return mapping_.to_canvas({static_cast<float>(x), static_cast<float>(y)});
  }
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
