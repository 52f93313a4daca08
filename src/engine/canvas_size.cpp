#include "engine/canvas_size.h"

#include <algorithm>
#include <cmath>

namespace zorvi::engine {

namespace {
Vec2 g_canvas{kBaseCanvasWidth, kBaseCanvasHeight};
}

Vec2 canvas_for_window(int pixel_width, int pixel_height) {
  if (pixel_width <= 0 || pixel_height <= 0) return {kBaseCanvasWidth, kBaseCanvasHeight};
  // Whole units, so that a 16:9 window gets exactly the landscape canvas.
  const float tall = std::round(kBaseCanvasWidth * static_cast<float>(pixel_height) / static_cast<float>(pixel_width));
  // Nearly 16:9 (a window a pixel or two off) keeps the landscape canvas.
  if (tall < kBaseCanvasHeight * 1.02f) return {kBaseCanvasWidth, kBaseCanvasHeight};
  return {kBaseCanvasWidth, std::clamp(tall, kBaseCanvasHeight, kTallestCanvasHeight)};
}

Vec2 canvas_size() { return g_canvas; }

void set_canvas_size(Vec2 size) {
  g_canvas = {kBaseCanvasWidth, std::clamp(size.y, kBaseCanvasHeight, kTallestCanvasHeight)};
}

}  // namespace zorvi::engine
