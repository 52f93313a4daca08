#include "sdl/soft_draw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zorvi::sdl {
namespace {

// SDL's DRAW_MUL: a product of two channels scaled back by 255, rounded down.
constexpr unsigned mul(unsigned a, unsigned b) { return a * b / 255; }

}  // namespace

SDL_Rect opaque_inside(const void* pixels, int pitch, int width, int height) {
  SDL_Rect best{0, 0, 0, 0};
  if (!pixels || width <= 0 || height <= 0) return best;
  auto opaque = [&](int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * pitch);
    return (row[x] >> 24) == 0xFF;
  };
  // The pictures this is for are opaque about their middle (a card inside
  // its rounded corners, a plate, a chip): each row's opaque run through
  // the middle column, then the largest rectangle of consecutive runs.
  const int cx = width / 2;
  std::vector<int> left(static_cast<std::size_t>(height), 0), right(static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    if (!opaque(cx, y)) continue;
    int l = cx, r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < width && opaque(r, y)) ++r;
    left[y] = l, right[y] = r;
  }
  long long best_area = 0;
  for (int y0 = 0; y0 < height; ++y0) {
    int l = 0, r = width;
    for (int y1 = y0; y1 < height && right[y1] > left[y1]; ++y1) {
      l = std::max(l, left[y1]), r = std::min(r, right[y1]);
      const long long a = static_cast<long long>(r - l) * (y1 - y0 + 1);
      if (a > best_area) best_area = a, best = {l, y0, r - l, y1 - y0 + 1};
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
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes: d * inva / 255 rounded down is
  // (d * inva * 0x8081) >> 23 for every product of two bytes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i times = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  const short lane_a = with_alpha ? static_cast<short>(a) : 0;
  const __m128i add = _mm_setr_epi16(static_cast<short>(pb), static_cast<short>(pg), static_cast<short>(pr), lane_a,
                                     static_cast<short>(pb), static_cast<short>(pg), static_cast<short>(pr), lane_a);
  const __m128i keep = _mm_set1_epi32(with_alpha ? -1 : 0x00FFFFFF);
  auto blend = [&](__m128i half) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(half, times), magic), 7), add);
  };
#endif
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* p = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch) +
              area.x;
    std::uint32_t* end = p + area.w;
#ifdef __SSE2__
    for (; end - p >= 4; p += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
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
