#include "sdl/soft_draw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zorvi::sdl {
namespace {

// SDL's DRAW_MUL: a product of two channels scaled back by 255, rounded down.
constexpr unsigned mul(unsigned a, unsigned b) { return a * b / 255; }

}  // namespace

SDL_Rect opaque_inside(const void* pixels, int pitch, int width, int height) {
  SDL_Rect best{0, 0, 0, 0};
  if (!pixels || width <= 0 || height <= 0) return best;
  // For each row, the run of opaque pixels above and including it in every
  // column; the largest rectangle under that skyline is found with a stack.
  std::vector<int> run(static_cast<std::size_t>(width) + 1, 0);
  std::vector<int> stack;
  stack.reserve(static_cast<std::size_t>(width) + 1);
  long long best_area = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < width; ++x) run[x] = (row[x] >> 24) == 0xFF ? run[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      const int h = x < width ? run[x] : 0;
      while (!stack.empty() && run[stack.back()] >= h) {
        const int top = run[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long long a = static_cast<long long>(top) * (x - left);
        if (a > best_area) {
          best_area = a;
          best = {left, y - top + 1, x - left, top};
        }
      }
      if (x < width) stack.push_back(x);
    }
  }
  return best;
}

bool can_blend_fill(const SDL_Surface* s) {
  return s && s->pixels && (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void blend_fill(SDL_Surface* s, const SDL_Rect& rect, const SDL_Rect& clip, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_Rect bounds{0, 0, s->w, s->h}, area{};
  if (!SDL_IntersectRect(&rect, &clip, &area) || !SDL_IntersectRect(&area, &bounds, &area)) return;
  const unsigned inva = 255 - a;
  // Every result of a channel depends on the channel alone: a table per
  // channel holds what SDL works out per pixel.
  std::uint32_t red[256], green[256], blue[256], alpha[256];
  const unsigned pr = mul(r, a), pg = mul(g, a), pb = mul(b, a);
  for (unsigned v = 0; v < 256; ++v) {
    red[v] = (mul(inva, v) + pr) << 16;
    green[v] = (mul(inva, v) + pg) << 8;
    blue[v] = mul(inva, v) + pb;
    alpha[v] = (mul(inva, v) + a) << 24;
  }
  const bool with_alpha = s->format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* p = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch) +
              area.x;
    std::uint32_t* end = p + area.w;
    if (with_alpha)
      for (; p < end; ++p) {
        const std::uint32_t d = *p;
        *p = alpha[d >> 24] | red[(d >> 16) & 0xFF] | green[(d >> 8) & 0xFF] | blue[d & 0xFF];
      }
    else
      for (; p < end; ++p) {
        const std::uint32_t d = *p;
        *p = red[(d >> 16) & 0xFF] | green[(d >> 8) & 0xFF] | blue[d & 0xFF];
      }
  }
}

}  // namespace zorvi::sdl
