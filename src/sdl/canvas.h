// The reference canvas and its mapping onto a window's pixels.
//
// Scenes are laid out on a 1920 x 1080 canvas, x to the right and y up, with
// (0, 0) at its centre: x runs from -960 to 960, y from -540 to 540; a window
// taller than 16:9 gets a taller canvas (engine/canvas_size.h). The canvas is scaled to fit the drawable
// area of the window (its real pixels, so high-density screens stay sharp),
// keeping its proportions; the bars left over are the letterbox.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/canvas_size.h"
#include "engine/math.h"

namespace zorvi::sdl {

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

class CanvasMapping {
 public:
  CanvasMapping() { fit(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)); }
  CanvasMapping(int pixel_width, int pixel_height) { fit(pixel_width, pixel_height); }

  // Fits the canvas in use (engine::canvas_size()) into a drawable area of
  // that many pixels.
  void fit(int pixel_width, int pixel_height) {
    const engine::Vec2 c = engine::canvas_size();
    cw_ = c.x;
    ch_ = c.y;
    pw_ = std::max(pixel_width, 1);
    ph_ = std::max(pixel_height, 1);
    scale_ = std::min(pw_ / cw_, ph_ / ch_);
    ox_ = (pw_ - cw_ * scale_) / 2;
    oy_ = (ph_ - ch_ * scale_) / 2;
  }

  // The canvas's size in units.
  engine::Vec2 canvas() const { return {cw_, ch_}; }
  // Pixels per canvas unit.
  float scale() const { return scale_; }
  int pixel_width() const { return pw_; }
  int pixel_height() const { return ph_; }

  // Canvas point -> pixel point (pixel y grows downwards).
  engine::Vec2 to_pixels(engine::Vec2 c) const {
    return {ox_ + (c.x + cw_ / 2) * scale_, oy_ + (ch_ / 2 - c.y) * scale_};
  }
  // Pixel point -> canvas point; points on the bars lie outside the canvas.
  engine::Vec2 to_canvas(engine::Vec2 p) const {
    return {(p.x - ox_) / scale_ - cw_ / 2, ch_ / 2 - (p.y - oy_) / scale_};
  }
  bool on_canvas(engine::Vec2 c) const {
    return std::abs(c.x) <= cw_ / 2 && std::abs(c.y) <= ch_ / 2;
  }
  // The pixels the canvas covers.
  PixelRect canvas_rect() const {
    return {static_cast<int>(ox_ + 0.5f), static_cast<int>(oy_ + 0.5f),
            static_cast<int>(cw_ * scale_ + 0.5f), static_cast<int>(ch_ * scale_ + 0.5f)};
  }

 private:
  int pw_ = 1, ph_ = 1;
  float cw_ = kCanvasWidth, ch_ = kCanvasHeight;
  float scale_ = 1, ox_ = 0, oy_ = 0;
};

}  // namespace zorvi::sdl
