// The canvas the scenes are laid out on.
//
// A landscape window shows the 1920 x 1080 canvas (origin at the centre, y
// up). A window taller than 16:9 gets a canvas of the same width and more
// height, as far as 1920 x 2560 (3:4), so a scene can use the room above and
// below; anything laid out for 1920 x 1080 still fits on it. The shape is
// chosen once, from the window's size, before the first scene is built; a
// window that changes shape later shows the same canvas with bars.
#pragma once

#include "engine/math.h"

namespace zorvi::engine {

inline constexpr float kBaseCanvasWidth = 1920;
inline constexpr float kBaseCanvasHeight = 1080;
inline constexpr float kTallestCanvasHeight = 2560;

// The canvas for a window (or picture) of that many pixels.
Vec2 canvas_for_window(int pixel_width, int pixel_height);

// The canvas in use; 1920 x 1080 until set.
Vec2 canvas_size();
void set_canvas_size(Vec2 size);

// Sets the canvas for as long as it lives, then puts the earlier one back
// (tests, screenshots of another shape).
class CanvasSizeScope {
 public:
  explicit CanvasSizeScope(Vec2 size) : before_(canvas_size()) { set_canvas_size(size); }
  ~CanvasSizeScope() { set_canvas_size(before_); }
  CanvasSizeScope(const CanvasSizeScope&) = delete;
  CanvasSizeScope& operator=(const CanvasSizeScope&) = delete;

 private:
  Vec2 before_;
};

}  // namespace zorvi::engine
