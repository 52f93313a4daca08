#include "sdl/renderer.h"

#include "sdl/damage.h"
#include "sdl/soft_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvi::sdl {
namespace {

using engine::Color;
using engine::Vec2;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Small deterministic noise in [0, 1) for particle sparks.
float noise(std::uint64_t seed, int i, int k) {
  std::uint64_t x = seed ^ (static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^
                    (static_cast<std::uint64_t>(k) << 32);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return static_cast<float>(x >> 40) / static_cast<float>(1 << 24);
}

}  // namespace

bool SceneRenderer::software(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SceneRenderer::quad(SDL_Texture* tex, const std::array<Vec2, 4>& cc, Color c, const CanvasMapping& m,
                         bool picture) {
  SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
  if (col.a == 0) return;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.to_pixels(cc[i]);
  // Corners are bottom-left, bottom-right, top-right, top-left; in pixels y
  // grows downwards. An upright rectangle (most of what is drawn) goes
  // through the plain copy, which is far cheaper than triangles when the
  // drawing is done in software.
  constexpr float kEps = 0.01f;
  auto same = [](float a, float b) { return std::abs(a - b) < kEps; };
  if (same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[0].x, p[3].x) && same(p[1].x, p[2].x)) {
    float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w < kEps || dst.h < kEps) return;
    if (!tex) {
      if (col.a < 255 && blend_fill(dst, col)) return;
      SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(r_, &dst);
      return;
    }
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    // An opaque picture drawn opaque is a plain copy.
    SDL_SetTextureBlendMode(tex, col.a == 255 && textures_.opaque(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int flip = (p[1].x < p[0].x ? SDL_FLIP_HORIZONTAL : 0) | (p[3].y > p[0].y ? SDL_FLIP_VERTICAL : 0);
    // Drawn at another size than its texture's (the whole pixels SDL makes
    // of the rectangle): in software a copy stretched once, drawn as it is,
    // gives the same pixels as stretching the texture every time.
    SDL_Texture* draw = tex;
    int tw = 0, th = 0;
    const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
    if (picture && software_ && flip == 0 && iw > 0 && ih > 0 &&
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0 && (tw != iw || th != ih))
      if (SDL_Texture* once = textures_.stretched(r_, tex, iw, ih)) draw = once;
    // Drawn opaque at its own size, a picture with an opaque inside (a card
    // face inside its rounded corners) copies that inside and blends only
    // the rest.
    SDL_Rect inside{};
    if (software_ && flip == 0 && col.a == 255 && !textures_.opaque(tex)) {
      inside = textures_.opaque_inside(draw);
      if (draw == tex && (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw != iw || th != ih)) inside = {};
    }
    if (inside.w > 0 && inside.h > 0) {
      SDL_SetTextureColorMod(draw, col.r, col.g, col.b);
      copy_split(draw, inside, dst);
      SDL_SetTextureColorMod(draw, 255, 255, 255);
    } else if (draw != tex) {
      SDL_SetTextureColorMod(draw, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(draw, col.a);
      SDL_SetTextureBlendMode(draw, col.a == 255 && textures_.opaque(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (!blend_rows(draw, {0, 0, iw, ih}, static_cast<int>(dst.x), static_cast<int>(dst.y)))
        SDL_RenderCopyF(r_, draw, nullptr, &dst);
      SDL_SetTextureColorMod(draw, 255, 255, 255);
      SDL_SetTextureAlphaMod(draw, 255);
    } else if (flip == 0) {
      // A translucent picture at its own size (a ring, a plate) is blended
      // by our own loop where its pixels can be read.
      const bool own_size = picture && iw > 0 && ih > 0 && tw == iw && th == ih;
      if (!own_size || !blend_rows(tex, {0, 0, iw, ih}, static_cast<int>(dst.x), static_cast<int>(dst.y)))
        SDL_RenderCopyF(r_, tex, nullptr, &dst);
    } else
      SDL_RenderCopyExF(r_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  // Texture rows run top to bottom.
  static constexpr float kU[4] = {0, 1, 1, 0};
  static constexpr float kV[4] = {1, 1, 0, 0};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {p[i].x, p[i].y};
    v[i].color = col;
    v[i].tex_coord = {kU[i], kV[i]};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  if (tex && turned_copy(tex, v)) return;
  SDL_RenderGeometry(r_, tex, v, 4, kIndices, 6);
}

bool SceneRenderer::turned_copy(SDL_Texture* tex, const SDL_Vertex (&v)[4]) {
  // Two corners on one row or column: SDL may take the pair of triangles
  // for an upright rectangle and copy it; it draws those itself.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (v[i].position.x == v[j].position.x || v[i].position.y == v[j].position.y) return false;
  // Only textures whose pixels can be read where they are, in a layout of
  // four bytes.
  PicturePixels src;
  int access = 0;
  if (!plain_surface() || SDL_QueryTexture(tex, &src.format, &access, &src.width, &src.height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || !can_blend_triangle(surface_, src.format))
    return false;
  void* pixels = nullptr;
  if (SDL_LockTexture(tex, nullptr, &pixels, &src.pitch) != 0) return false;
  src.pixels = pixels;
  SDL_RenderFlush(r_);
  // SDL clips to its viewport, and to the clip rectangle within it.
  SDL_Rect clip{};
  SDL_RenderGetViewport(r_, &clip);
  if (SDL_RenderIsClipEnabled(r_)) {
    SDL_Rect set{};
    SDL_RenderGetClipRect(r_, &set);
    SDL_IntersectRect(&set, &clip, &clip);
  }
  // The same two triangles SDL would draw, in the same order.
  const SDL_Vertex first[3] = {v[0], v[1], v[2]}, second[3] = {v[0], v[2], v[3]};
  bool drawn = blend_triangle(surface_, clip, src, first);
  if (drawn && !blend_triangle(surface_, clip, src, second)) {
    // Cannot happen for the corners of one quad that passed the first; SDL
    // would still have to draw the second alone.
    SDL_UnlockTexture(tex);
    SDL_RenderGeometry(r_, tex, second, 3, nullptr, 0);
    return true;
  }
  SDL_UnlockTexture(tex);
  return drawn;
}

bool SceneRenderer::blend_fill(const SDL_FRect& dst, SDL_Color col) {
  if (!plain_surface()) return false;
  // Whatever SDL still holds is drawn first, then the rectangle SDL's
  // software renderer makes of this one: corners cut towards zero, at
  // least a pixel each way.
  SDL_RenderFlush(r_);
  SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                std::max(static_cast<int>(dst.h), 1)};
  SDL_Rect clip{0, 0, surface_->w, surface_->h};
  if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
  sdl::blend_fill(surface_, rect, clip, col.r, col.g, col.b, col.a);
  return true;
}

bool SceneRenderer::readable(SDL_Texture* tex) const {
  Uint32 format = 0;
  int access = 0;
  return plain_surface() && SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) == 0 &&
         access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888;
}

bool SceneRenderer::blend_rows(SDL_Texture* tex, const SDL_Rect& src, int to_x, int to_y) {
  // Blended, tinted or faded or neither, or copied tinted (a tinted card's
  // inside); a plain copy is copy_rows' or SDL's.
  SDL_Color mod{255, 255, 255, 255};
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (!readable(tex) || SDL_GetTextureColorMod(tex, &mod.r, &mod.g, &mod.b) != 0 ||
      SDL_GetTextureAlphaMod(tex, &mod.a) != 0 || SDL_GetTextureBlendMode(tex, &mode) != 0 ||
      !(mode == SDL_BLENDMODE_BLEND || (mode == SDL_BLENDMODE_NONE && (mod.r & mod.g & mod.b & mod.a) != 255)))
    return false;
  PicturePixels pixels;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &pixels.width, &pixels.height) != 0 || src.x < 0 || src.y < 0 ||
      src.x + src.w > pixels.width || src.y + src.h > pixels.height)
    return false;
  void* at = nullptr;
  if (SDL_LockTexture(tex, nullptr, &at, &pixels.pitch) != 0) return false;
  pixels.pixels = at;
  SDL_RenderFlush(r_);
  SDL_Rect clip{0, 0, surface_->w, surface_->h};
  if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
  blend_copy(surface_, clip, pixels, src, to_x, to_y, mod, mode == SDL_BLENDMODE_BLEND);
  SDL_UnlockTexture(tex);
  return true;
}

bool SceneRenderer::copy_rows(SDL_Texture* tex, const SDL_Rect& src, int to_x, int to_y) {
  // Only textures whose pixels can be read where they are (a software
  // renderer's streaming textures), untinted, in the target's own layout or
  // ARGB8888 (whose opaque pixels blending writes as they are).
  Uint8 cr = 0, cg = 0, cb = 0;
  if (!readable(tex) || SDL_GetTextureColorMod(tex, &cr, &cg, &cb) != 0 || (cr & cg & cb) != 255) return false;
  SDL_Rect to{to_x, to_y, src.w, src.h}, clip{0, 0, surface_->w, surface_->h}, bounds{0, 0, surface_->w, surface_->h};
  if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
  SDL_Rect area{};
  if (!SDL_IntersectRect(&to, &clip, &area) || !SDL_IntersectRect(&area, &bounds, &area)) return true;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(r_);
  for (int row = 0; row < area.h; ++row) {
    const int sy = src.y + area.y - to_y + row, sx = src.x + area.x - to_x;
    std::memcpy(static_cast<Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(area.y + row) * surface_->pitch +
                    area.x * 4,
                static_cast<const Uint8*>(pixels) + static_cast<std::ptrdiff_t>(sy) * pitch + sx * 4,
                static_cast<std::size_t>(area.w) * 4);
  }
  SDL_UnlockTexture(tex);
  return true;
}

void SceneRenderer::copy_split(SDL_Texture* tex, const SDL_Rect& in, const SDL_FRect& dst) {
  // The whole pixels SDL makes of the rectangle: corners cut towards zero.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  auto piece = [&](int px, int py, int pw, int ph) {
    if (pw <= 0 || ph <= 0) return;
    SDL_Rect src{px, py, pw, ph}, to{x + px, y + py, pw, ph};
    if (!blend_rows(tex, src, to.x, to.y)) SDL_RenderCopy(r_, tex, &src, &to);
  };
  SDL_SetTextureAlphaMod(tex, 255);
  if (!copy_rows(tex, in, x + in.x, y + in.y)) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    piece(in.x, in.y, in.w, in.h);
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  piece(0, 0, w, in.y);                                       // above
  piece(0, in.y + in.h, w, h - in.y - in.h);                  // below
  piece(0, in.y, in.x, in.h);                                 // left
  piece(in.x + in.w, in.y, w - in.x - in.w, in.h);            // right
}

SceneRenderer::~SceneRenderer() { drop_base(); }

void SceneRenderer::drop_base() {
  if (base_.texture) SDL_DestroyTexture(base_.texture);
  base_ = {};
  surface_ = nullptr;  // goes with the renderer; given again with the next one
}

void SceneRenderer::set_target_format(Uint32 format) {
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) format = SDL_PIXELFORMAT_ARGB8888;
  if (format == base_format_) return;
  drop_base();
  base_format_ = format;
}

std::size_t SceneRenderer::base_items(const DrawList& list) {
  std::size_t n = 0;
  for (const DrawItem& it : list.items()) {
    const bool base = it.kind == DrawKind::Picture && it.color == Color::white() &&
                      (it.picture.rfind("bg/", 0) == 0 || it.picture.rfind("table/", 0) == 0);
    if (!base) break;
    ++n;
  }
  return n;
}

std::uint64_t SceneRenderer::base_signature(const DrawList& list, const CanvasMapping& m, std::size_t n) const {
  std::uint64_t sig = 1469598103934665603ull;
  auto mix = [&sig](std::uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
  mix(static_cast<std::uint64_t>(m.pixel_width()) << 32 | static_cast<std::uint32_t>(m.pixel_height()));
  for (std::size_t i = 0; i < n; ++i) mix(list.items()[i].signature);
  return sig;
}

bool SceneRenderer::plain_surface() const {
  if (!surface_ || !can_blend_fill(surface_) || SDL_GetRenderTarget(r_)) return false;
  SDL_Rect view{};
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(r_, &view);
  SDL_RenderGetScale(r_, &sx, &sy);
  return view.x == 0 && view.y == 0 && sx == 1 && sy == 1;
}

bool SceneRenderer::own_base(const CanvasMapping& m) const {
  return plain_surface() && surface_->format->format == base_format_ && surface_->w == m.pixel_width() &&
         surface_->h == m.pixel_height();
}

void SceneRenderer::copy_base(const PixelRect& rect) {
  const int w = surface_->w;
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.w, w), y1 = std::min(rect.y + rect.h, surface_->h);
  if (x1 <= x0 || y1 <= y0) return;
  for (int y = y0; y < y1; ++y)
    std::memcpy(static_cast<Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch + x0 * 4,
                base_.pixels.data() + static_cast<std::ptrdiff_t>(y) * w + x0, static_cast<std::size_t>(x1 - x0) * 4);
}

void SceneRenderer::draw_own_base(const DrawList& list, const CanvasMapping& m, std::size_t n) {
  const std::uint64_t sig = base_signature(list, m, n);
  const std::size_t size = static_cast<std::size_t>(surface_->w) * surface_->h;
  PixelRect area = m.canvas_rect();
  SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderFlush(r_);
  if (base_.exact && base_.signature == sig && base_.pixels.size() == size) {
    copy_base({0, 0, surface_->w, surface_->h});
  } else {
    if (base_.texture) SDL_DestroyTexture(base_.texture);
    base_.texture = nullptr;
    // Drawn straight onto the surface; from the second frame on (as with
    // the texture) the result is kept and the pictures let go.
    const bool keep = base_.wanted;
    base_.wanted = true;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &clip);
    const std::size_t stand_ins = stand_ins_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t had = stand_ins_.size();
      draw_item(list.items()[i], m);
      if (keep && stand_ins_.size() == had) textures_.release(list.items()[i].picture);
    }
    SDL_RenderFlush(r_);
    if (keep) {
      base_.pixels.resize(size);
      for (int y = 0; y < surface_->h; ++y)
        std::memcpy(base_.pixels.data() + static_cast<std::ptrdiff_t>(y) * surface_->w,
                    static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                    static_cast<std::size_t>(surface_->w) * 4);
      base_.signature = sig;
      base_.exact = stand_ins_.size() == stand_ins;
    }
  }
  SDL_RenderSetClipRect(r_, &clip);
  for (std::size_t i = n; i < list.items().size(); ++i) draw_item(list.items()[i], m);
  SDL_RenderSetClipRect(r_, nullptr);
}

bool SceneRenderer::prepare_base(const DrawList& list, const CanvasMapping& m, std::size_t n) {
  const std::uint64_t sig = base_signature(list, m, n);
  base_.pixels = {};
  if (base_.texture && base_.exact && base_.signature == sig) return true;
  if (!SDL_RenderTargetSupported(r_)) return false;
  if (!base_.texture || base_.width != m.pixel_width() || base_.height != m.pixel_height()) {
    drop_base();
    base_.texture = SDL_CreateTexture(r_, base_format_, SDL_TEXTUREACCESS_TARGET, m.pixel_width(),
                                      m.pixel_height());
    if (!base_.texture) return false;
    base_.width = m.pixel_width();
    base_.height = m.pixel_height();
  }
  SDL_Texture* before = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, base_.texture) != 0) {
    drop_base();
    return false;
  }
  const std::size_t stand_ins = stand_ins_.size();
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  PixelRect area = m.canvas_rect();
  SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(r_, &clip);
  // Each picture goes once it is in the layer: the layer alone is kept.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t had = stand_ins_.size();
    draw_item(list.items()[i], m);
    if (stand_ins_.size() == had) textures_.release(list.items()[i].picture);
  }
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderTarget(r_, before);
  SDL_SetTextureBlendMode(base_.texture, SDL_BLENDMODE_NONE);
  base_.signature = sig;
  base_.exact = stand_ins_.size() == stand_ins;  // a stand-in in it: drawn again next time
  return true;
}

void SceneRenderer::draw(const DrawList& list, const CanvasMapping& mapping) {
  missing_ = 0;
  stand_ins_.clear();
  std::size_t from = base_items(list);
  if (from > 0 && own_base(mapping)) {
    draw_own_base(list, mapping, from);
    textures_.end_frame();
    return;
  }
  // The very first frame (of a renderer, or at a new size) draws the base
  // items straight onto the target: making the layer first would cost a
  // texture the size of the window and one more copy of it before anything
  // is seen. Later frames make the layer and copy from it.
  if (from > 0 && !base_.texture && !base_.wanted) {
    base_.wanted = true;
    from = 0;
  }
  if (from > 0 && !prepare_base(list, mapping, from)) from = 0;
  SDL_RenderSetClipRect(r_, nullptr);
  if (from > 0) {
    SDL_RenderCopy(r_, base_.texture, nullptr, nullptr);
  } else {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
  }
  PixelRect area = mapping.canvas_rect();
  SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(r_, &clip);
  for (std::size_t i = from; i < list.items().size(); ++i) draw_item(list.items()[i], mapping);
  SDL_RenderSetClipRect(r_, nullptr);
  textures_.end_frame();
}

void SceneRenderer::draw_region(const DrawList& list, const CanvasMapping& mapping,
                                const std::vector<PixelRect>& rects) {
  missing_ = 0;
  stand_ins_.clear();
  PixelRect area = mapping.canvas_rect();
  std::size_t from = base_items(list);
  // A layer of our own not made yet (or out of date): a whole frame, which
  // makes it; outside the rectangles it draws what is there already.
  const bool own = from > 0 && own_base(mapping);
  if (own && !(base_.exact && base_.signature == base_signature(list, mapping, from) &&
               base_.pixels.size() == static_cast<std::size_t>(surface_->w) * surface_->h)) {
    draw(list, mapping);
    return;
  }
  if (from > 0 && !own && !prepare_base(list, mapping, from)) from = 0;
  std::vector<PixelRect> boxes;
  boxes.reserve(list.items().size());
  for (const DrawItem& it : list.items()) boxes.push_back(pixel_box(it, mapping));
  for (const PixelRect& rect : rects) {
    SDL_Rect whole{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderSetClipRect(r_, &whole);
    if (own) {
      SDL_RenderFlush(r_);
      copy_base(rect);
    } else if (from > 0) {
      SDL_RenderCopy(r_, base_.texture, &whole, &whole);
    } else {
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderFillRect(r_, &whole);
    }
    if (!intersects(rect, area)) continue;
    int x0 = std::max(rect.x, area.x), y0 = std::max(rect.y, area.y);
    int x1 = std::min(rect.x + rect.w, area.x + area.w), y1 = std::min(rect.y + rect.h, area.y + area.h);
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(r_, &clip);
    for (std::size_t i = from; i < boxes.size(); ++i)
      if (intersects(boxes[i], rect)) draw_item(list.items()[i], mapping);
  }
  SDL_RenderSetClipRect(r_, nullptr);
  textures_.end_frame();
}

void SceneRenderer::draw_item(const DrawItem& it, const CanvasMapping& mapping) {
  switch (it.kind) {
    case DrawKind::Picture: draw_picture(it, mapping); break;
    case DrawKind::Text: draw_text(it, mapping); break;
    case DrawKind::Particles: draw_particles(it, mapping); break;
  }
}

void SceneRenderer::draw_picture(const DrawItem& it, const CanvasMapping& m) {
  if (it.picture == kSolidPicture) {
    quad(nullptr, it.corners, it.color, m);
    return;
  }
  // The picture is made at the size it covers on screen, so it stays sharp
  // at any window size and density.
  int w = std::max(1, static_cast<int>(std::lround(it.size.x * m.scale())));
  int h = std::max(1, static_cast<int>(std::lround(it.size.y * m.scale())));
  bool stand_in = false;
  SDL_Texture* tex = textures_.picture(r_, it.picture, w, h, &stand_in);
  if (!tex) {
    ++missing_;
    return;
  }
  if (stand_in) stand_ins_.push_back(pixel_box(it, m));
  quad(tex, it.corners, it.color, m, true);
}

void SceneRenderer::draw_text(const DrawItem& it, const CanvasMapping& m) {
  const engine::Label& label = *it.label;
  Vec2 u{it.corners[1].x - it.corners[0].x, it.corners[1].y - it.corners[0].y};  // along the width
  Vec2 v{it.corners[3].x - it.corners[0].x, it.corners[3].y - it.corners[0].y};  // along the height
  float box_w = length(u) * m.scale(), box_h = length(v) * m.scale();
  if (box_w < 1 || box_h < 1) return;
  // While a label grows or shrinks (a pulse), its text is drawn at a few
  // sizes only and the picture is stretched between them, rather than laid
  // out anew at every frame's size.
  float step = std::abs(it.font_scale - 1) < 0.02f ? 1 : std::max(0.25f, std::round(it.font_scale * 4) / 4);
  float px = label.font_size * step * m.scale();
  float stretch = it.font_scale / step;
  TextTexture t = textures_.text(r_, label, px, static_cast<int>(box_w / stretch));
  if (!t.texture || t.width <= 0 || t.height <= 0) return;
  // Text too big for its box is shrunk to fit rather than cut.
  float fit = std::min({stretch, box_w / t.width, box_h / t.height});
  float fu = t.width * fit / box_w, fv = t.height * fit / box_h;
  int col = static_cast<int>(label.align) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(label.align) / 3;  // 0 top, 1 middle, 2 bottom
  float u0 = col == 0 ? 0 : col == 1 ? (1 - fu) / 2 : 1 - fu;
  float v0 = row == 2 ? 0 : row == 1 ? (1 - fv) / 2 : 1 - fv;  // v measured from the bottom
  auto at = [&](float a, float b) {
    return Vec2{it.corners[0].x + u.x * a + v.x * b, it.corners[0].y + u.y * a + v.y * b};
  };
  std::array<Vec2, 4> q{at(u0, v0), at(u0 + fu, v0), at(u0 + fu, v0 + fv), at(u0, v0 + fv)};
  Color c = t.coloured ? Color{1, 1, 1, it.color.a} : it.color;
  quad(t.texture, q, c, m);
}

void SceneRenderer::draw_particles(const DrawItem& it, const CanvasMapping& m) {
  // A burst of sparks from the centre that fly out, fall a little and fade;
  // a new burst every 1.5 s while the effect plays.
  static constexpr int kSparks = 64;
  static constexpr float kBurst = 1.5f;
  static const Color kColours[4] = {{1, 0.86f, 0.3f, 1}, {1, 1, 1, 1}, {1, 0.55f, 0.2f, 1}, {0.6f, 0.9f, 1, 1}};
  Vec2 c = it.centre();
  float reach = std::max(it.size.x, it.size.y) * 0.9f;
  int burst = static_cast<int>(it.age / kBurst);
  float t = std::fmod(it.age, kBurst) / kBurst;
  for (int i = 0; i < kSparks; ++i) {
    float angle = noise(it.seed + burst, i, 0) * 6.2831853f;
    float speed = 0.45f + 0.55f * noise(it.seed + burst, i, 1);
    float d = reach * speed * (1 - (1 - t) * (1 - t));
    float fall = reach * 0.35f * t * t;
    Vec2 p{c.x + std::cos(angle) * d, c.y + std::sin(angle) * d - fall};
    float s = (7 + 9 * noise(it.seed + burst, i, 2)) * (1 - t * 0.6f);
    Color col = kColours[i % 4];
    col.a = it.color.a * (1 - t);
    quad(nullptr, {Vec2{p.x, p.y - s}, Vec2{p.x + s, p.y}, Vec2{p.x, p.y + s}, Vec2{p.x - s, p.y}}, col, m);
  }
}

}  // namespace zorvi::sdl
