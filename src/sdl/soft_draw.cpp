#include "sdl/soft_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zorvi::sdl {
namespace {

// SDL's DRAW_MUL: a product of two channels scaled back by 255, rounded down.
constexpr unsigned mul(unsigned a, unsigned b) { return a * b / 255; }

// A triangle's corner in SDL's fixed point of one bit: whole pixel x is 2x,
// the middle of pixel x is 2x + 1.
struct Fixed {
  int x, y;
};

// The cross product (b - a) x (c - a).
std::int64_t cross(Fixed a, Fixed b, std::int64_t cx, std::int64_t cy) {
  return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

// Whether the edge a-b owns the pixels whose middles lie on it.
bool top_left(Fixed a, Fixed b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// n = q * d + r with 0 <= r < d (d > 0): the quotient rounded down.
struct Quotient {
  std::int64_t q, r;
};
Quotient divide(std::int64_t n, std::int64_t d) {
  Quotient out{n / d, n % d};
  if (out.r < 0) out.r += d, --out.q;
  return out;
}

// Narrows [first, last] to the columns x where w + x * step + bias >= 0.
void inside_edge(std::int64_t w, std::int64_t step, int bias, std::int64_t& first, std::int64_t& last) {
  const std::int64_t v = w + bias;
  if (step == 0) {
    if (v < 0) last = first - 1;
  } else if (step > 0) {
    if (v < 0) first = std::max(first, (-v + step - 1) / step);
  } else if (v < 0) {
    last = first - 1;
  } else {
    last = std::min(last, v / -step);
  }
}

// A texel coordinate along a row: the quotient of a numerator stepped by a
// constant, with its remainder carried.
struct Stepper {
  Quotient at, step;
  std::int64_t area;
  // Without a branch: the carry comes as often as the fraction says, which
  // no prediction follows.
  void next() {
    at.r += step.r;
    const std::int64_t carry = at.r >= area;
    at.q += step.q + carry;
    at.r -= carry * area;
  }
};

// One pixel of SDL's blended, modulated copy (SDL_BlitTriangle_Slow for
// SDL_COPY_BLEND): every division by 255 rounded down where it rounds it.
template <bool DstAlpha, bool SrcAlpha>
inline void blend_pixel(std::uint32_t* d, std::uint32_t s, bool tint, bool fade, unsigned mr, unsigned mg, unsigned mb,
                        unsigned ma) {
  unsigned sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF, sa = SrcAlpha ? s >> 24 : 0xFF;
  if (tint) sr = sr * mr / 255, sg = sg * mg / 255, sb = sb * mb / 255;
  if (fade) sa = sa * ma / 255;
  if (sa == 255) {
    *d = (DstAlpha ? 0xFF000000u : 0u) | (sr << 16) | (sg << 8) | sb;
    return;
  }
  sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
  const std::uint32_t o = *d;
  const unsigned inv = 255 - sa;
  const unsigned dr = sr + inv * ((o >> 16) & 0xFF) / 255, dg = sg + inv * ((o >> 8) & 0xFF) / 255,
                 db = sb + inv * (o & 0xFF) / 255;
  if (DstAlpha) {
    const unsigned da = sa + inv * (o >> 24) / 255;
    *d = (da << 24) | (dr << 16) | (dg << 8) | db;
  } else {
    *d = (dr << 16) | (dg << 8) | db;
  }
}

struct TriangleRows {
  SDL_Rect rect;  // the pixels looked at, clipped
  std::int64_t area;
  std::int64_t w_row[3], step_x[3], step_y[3];
  int bias[3];
  // Numerators of the texel's x and y: at the rectangle's first pixel, and
  // their steps along a row and down a column.
  std::int64_t nx, ny, nx_x, ny_x, nx_y, ny_y;
};

template <bool DstAlpha, bool SrcAlpha>
void fill_rows(SDL_Surface* dst, const PicturePixels& src, const TriangleRows& t, SDL_Color c) {
  const bool tint = c.r != 255 || c.g != 255 || c.b != 255, fade = c.a != 255;
  const auto* texels = static_cast<const Uint8*>(src.pixels);
  std::int64_t w[3] = {t.w_row[0], t.w_row[1], t.w_row[2]};
  std::int64_t nx = t.nx, ny = t.ny;
  for (int y = 0; y < t.rect.h; ++y) {
    std::int64_t first = 0, last = t.rect.w - 1;
    for (int e = 0; e < 3; ++e) inside_edge(w[e], t.step_x[e], t.bias[e], first, last);
    if (first <= last) {
      Stepper sx{divide(nx + first * t.nx_x, t.area), divide(t.nx_x, t.area), t.area};
      Stepper sy{divide(ny + first * t.ny_x, t.area), divide(t.ny_x, t.area), t.area};
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(t.rect.y + y) * dst->pitch) +
                  t.rect.x;
      for (std::int64_t x = first; x <= last; ++x) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(texels + static_cast<std::ptrdiff_t>(sy.at.q) * src.pitch);
        blend_pixel<DstAlpha, SrcAlpha>(out + x, row[sx.at.q], tint, fade, c.r, c.g, c.b, c.a);
        sx.next();
        sy.next();
      }
    }
    for (int e = 0; e < 3; ++e) w[e] += t.step_y[e];
    nx += t.nx_y, ny += t.ny_y;
  }
}

bool four_bytes(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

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

bool can_blend_triangle(const SDL_Surface* dst, Uint32 src_format) {
  return dst && dst->pixels && four_bytes(dst->format->format) && four_bytes(src_format);
}

bool blend_triangle(SDL_Surface* dst, const SDL_Rect& clip, const PicturePixels& src, const SDL_Vertex v[3]) {
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!src.pixels || src.width <= 0 || src.height <= 0) return false;
  if (!same(v[0].color, v[1].color) || !same(v[1].color, v[2].color)) return false;
  // Corners cut to whole pixels (towards zero), then into the fixed point;
  // far enough inside that none of SDL's products overflow.
  constexpr float kFar = 4096;
  Fixed d[3], s[3];
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(v[i].position.x) < kFar && std::abs(v[i].position.y) < kFar)) return false;
    d[i] = {static_cast<int>(v[i].position.x * 1.0f) * 2, static_cast<int>(v[i].position.y * 1.0f) * 2};
    s[i] = {static_cast<int>(v[i].tex_coord.x * src.width), static_cast<int>(v[i].tex_coord.y * src.height)};
    if (s[i].x < 0 || s[i].y < 0 || s[i].x > src.width || s[i].y > src.height) return false;
  }
  std::int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return true;  // flat: nothing to draw
  // The rectangle of pixels looked at: the corners' bounds in whole pixels
  // (its size rounded down too), within the surface and the clip.
  const int min_x = std::min({d[0].x, d[1].x, d[2].x}), max_x = std::max({d[0].x, d[1].x, d[2].x});
  const int min_y = std::min({d[0].y, d[1].y, d[2].y}), max_y = std::max({d[0].y, d[1].y, d[2].y});
  TriangleRows t{};
  t.rect = {min_x >> 1, min_y >> 1, (max_x - min_x) >> 1, (max_y - min_y) >> 1};
  const SDL_Rect bounds{0, 0, dst->w, dst->h};
  SDL_Rect within{};
  SDL_IntersectRect(&clip, &bounds, &within);
  SDL_IntersectRect(&t.rect, &bounds, &t.rect);
  SDL_IntersectRect(&t.rect, &within, &t.rect);
  // Texels run up to the largest coordinate less one.
  const int max_sx = std::max({s[0].x, s[1].x, s[2].x}), max_sy = std::max({s[0].y, s[1].y, s[2].y});
  const bool wide = max_sx > std::min({s[0].x, s[1].x, s[2].x}), tall = max_sy > std::min({s[0].y, s[1].y, s[2].y});
  for (Fixed& p : s) {
    if (wide && p.x == max_sx) --p.x;
    if (tall && p.y == max_sy) --p.y;
    if (p.x >= src.width || p.y >= src.height) return false;
  }
  if (t.rect.w <= 0 || t.rect.h <= 0) return true;
  const bool clockwise = area > 0;
  const int sign = clockwise ? 1 : -1;
  area = std::abs(area);
  // SDL keeps its texel's first term, the third corner times the area, in
  // an int.
  const std::int64_t s2x = static_cast<std::int64_t>(s[2].x) * area, s2y = static_cast<std::int64_t>(s[2].y) * area;
  if (s2x > INT32_MAX || s2y > INT32_MAX) return false;
  // Each corner's weight is the cross product of the opposite edge with the
  // pixel's middle; they sum to the area.
  const int edge[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  const std::int64_t px = 2 * static_cast<std::int64_t>(t.rect.x) + 1, py = 2 * static_cast<std::int64_t>(t.rect.y) + 1;
  for (int e = 0; e < 3; ++e) {
    const Fixed a = d[edge[e][0]], b = d[edge[e][1]];
    t.w_row[e] = sign * cross(a, b, px, py);
    t.step_x[e] = sign * 2 * static_cast<std::int64_t>(a.y - b.y);
    t.step_y[e] = sign * 2 * static_cast<std::int64_t>(b.x - a.x);
    t.bias[e] = top_left(a, b, clockwise) ? 0 : -1;
  }
  t.area = area;
  const std::int64_t ax = s[0].x - s[2].x, bx = s[1].x - s[2].x, ay = s[0].y - s[2].y, by = s[1].y - s[2].y;
  t.nx = t.w_row[0] * ax + t.w_row[1] * bx + s2x;
  t.ny = t.w_row[0] * ay + t.w_row[1] * by + s2y;
  t.nx_x = t.step_x[0] * ax + t.step_x[1] * bx;
  t.ny_x = t.step_x[0] * ay + t.step_x[1] * by;
  t.nx_y = t.step_y[0] * ax + t.step_y[1] * bx;
  t.ny_y = t.step_y[0] * ay + t.step_y[1] * by;
  const bool dst_alpha = dst->format->format == SDL_PIXELFORMAT_ARGB8888;
  const bool src_alpha = src.format == SDL_PIXELFORMAT_ARGB8888;
  const SDL_Color c = v[0].color;
  if (dst_alpha)
    src_alpha ? fill_rows<true, true>(dst, src, t, c) : fill_rows<true, false>(dst, src, t, c);
  else
    src_alpha ? fill_rows<false, true>(dst, src, t, c) : fill_rows<false, false>(dst, src, t, c);
  return true;
}

namespace {

// One pixel of SDL's blended copy: every channel (the top byte too) is
// s * m >> 8 plus d * (255 - a) >> 8, m being the source's alpha for the
// colours and 255 for the top byte.
inline std::uint32_t blend_word(std::uint32_t s, std::uint32_t d) {
  const unsigned a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned m = shift == 24 ? 255 : a;
    const unsigned v = (((s >> shift) & 0xFF) * m >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

void blend_row(std::uint32_t* d, const std::uint32_t* s, int n) {
  int x = 0;
#ifdef __SSE2__
  // Four pixels at a time, in the same 16-bit products SDL's MMX loop makes.
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(0xFF);
  const __m128i top = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  for (; x + 4 <= n; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i a32 = _mm_srli_epi32(src, 24);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero), opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
    const int clear_mask = _mm_movemask_epi8(clear), opaque_mask = _mm_movemask_epi8(opaque);
    if (clear_mask == 0xFFFF) continue;
    if (opaque_mask == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), src);
      continue;
    }
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    const __m128i a_lo = _mm_unpacklo_epi32(a16, a16), a_hi = _mm_unpackhi_epi32(a16, a16);
    auto half = [&](__m128i sv, __m128i dv, __m128i av) {
      const __m128i m = _mm_or_si128(av, top), inv = _mm_xor_si128(av, ff);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, m), 8), _mm_srli_epi16(_mm_mullo_epi16(dv, inv), 8));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), a_lo);
    const __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), a_hi);
    __m128i out = _mm_packus_epi16(lo, hi);
    out = _mm_or_si128(_mm_andnot_si128(opaque, out), _mm_and_si128(opaque, src));
    out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, dst));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
#endif
  for (; x < n; ++x) d[x] = blend_word(s[x], d[x]);
}

// A row of SDL's generated blit with modulation: blended (SDL_COPY_BLEND)
// as a triangle's pixels are, or copied with the colours (and alpha)
// scaled.
template <bool DstAlpha>
void modulated_row(std::uint32_t* d, const std::uint32_t* s, int n, SDL_Color m, bool blend) {
  const bool tint = m.r != 255 || m.g != 255 || m.b != 255, fade = m.a != 255;
  int x = 0;
#ifdef __SSE2__
  // Copied, four pixels at a time: each product divided by 255 as
  // (p + (p >> 8) + 1) >> 8, which is p / 255 for every product of two bytes.
  if (!blend) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i mod = _mm_set_epi16(DstAlpha ? m.a : 0, m.r, m.g, m.b, DstAlpha ? m.a : 0, m.r, m.g, m.b);
    auto half = [&](__m128i v) {
      const __m128i p = _mm_mullo_epi16(v, mod);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), one), 8);
    };
    for (; x + 4 <= n; x += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(src, zero)), half(_mm_unpackhi_epi8(src, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
  }
#endif
  for (; x < n; ++x) {
    if (blend) {
      blend_pixel<DstAlpha, true>(d + x, s[x], tint, fade, m.r, m.g, m.b, m.a);
      continue;
    }
    const std::uint32_t p = s[x];
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
    if (tint) r = r * m.r / 255, g = g * m.g / 255, b = b * m.b / 255;
    if (fade) a = a * m.a / 255;
    d[x] = (DstAlpha ? a << 24 : 0u) | (r << 16) | (g << 8) | b;
  }
}

}  // namespace

void blend_copy(SDL_Surface* dst, const SDL_Rect& clip, const PicturePixels& src, const SDL_Rect& from, int to_x,
                int to_y, SDL_Color mod, bool blend) {
  const SDL_Rect to{to_x, to_y, from.w, from.h}, bounds{0, 0, dst->w, dst->h};
  SDL_Rect area{};
  if (!SDL_IntersectRect(&to, &clip, &area) || !SDL_IntersectRect(&area, &bounds, &area)) return;
  const int sx = from.x + area.x - to_x, sy = from.y + area.y - to_y;
  auto row_of = [&](auto* base, int pitch, int y, int x) {
    return reinterpret_cast<decltype(base)>(reinterpret_cast<std::uintptr_t>(base) + static_cast<std::ptrdiff_t>(y) * pitch) + x;
  };
  if ((mod.r & mod.g & mod.b & mod.a) != 255 || !blend) {
    const bool dst_alpha = dst->format->Amask != 0;
    for (int row = 0; row < area.h; ++row) {
      auto* d = row_of(static_cast<std::uint32_t*>(dst->pixels), dst->pitch, area.y + row, area.x);
      const auto* s = row_of(static_cast<const std::uint32_t*>(src.pixels), src.pitch, sy + row, sx);
      dst_alpha ? modulated_row<true>(d, s, area.w, mod, blend) : modulated_row<false>(d, s, area.w, mod, blend);
    }
    return;
  }
  for (int row = 0; row < area.h; ++row)
    blend_row(reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) +
                                               static_cast<std::ptrdiff_t>(area.y + row) * dst->pitch) +
                  area.x,
              reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(src.pixels) +
                                                     static_cast<std::ptrdiff_t>(sy + row) * src.pitch) +
                  sx,
              area.w);
}

}  // namespace zorvi::sdl
