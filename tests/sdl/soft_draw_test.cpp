// Our own software drawing gives exactly SDL's pixels: a translucent fill
// over every value a channel can have, turned pictures over a sweep of
// angles, and whole frames of pictures and shades drawn with it and by SDL
// alone.
#include "sdl/soft_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "sdl/art_textures.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

using engine::Color;
using engine::GameObject;

// Every byte of every channel somewhere on it.
void fill_pattern(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      const int i = y * s->w + x;
      // The factors 1, 3, 5 and 7 are odd, so each channel goes through all 256 values in any 256
      // pixels in a row; the steps of 61 keep the channels apart. Pixel 1 gets 1, 64, 127 and 190.
      for (int c = 0; c < 4; ++c) p[c] = static_cast<Uint8>(i * (c * 2 + 1) + c * 61);
    }
}

// The bytes that show: all four with alpha, the colours alone without.
int differing_pixels(const SDL_Surface* a, const SDL_Surface* b) {
  // The layout is taken from `a` alone, so both surfaces must have the same one, and `b` must be
  // at least as large as `a`. Without alpha the top byte is padding, which two ways of drawing may
  // leave different with nothing to see.
  const Uint32 mask = a->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 p, q;
      std::memcpy(&p, static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4, 4);
      std::memcpy(&q, static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4, 4);
      n += (p & mask) != (q & mask);
    }
  return n;
}

struct FillCase {
  const char* name;
  Uint32 format;
  SDL_Color colour;
  SDL_FRect rect;
};

class BlendFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(BlendFillTest, GivesSdlsPixelsOverEveryChannelValue) {
  const FillCase& c = GetParam();
  // Both surfaces start from the same pattern, one drawn on by SDL and one by `blend_fill`. The
  // odd width of 67 makes rows that do not divide evenly into groups of pixels.
  SurfacePtr sdl(SDL_CreateRGBSurfaceWithFormat(0, 67, 64, 32, c.format));
  SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, 67, 64, 32, c.format));
  ASSERT_TRUE(sdl && ours);
  fill_pattern(sdl.get());
  fill_pattern(ours.get());
  RendererPtr r(SDL_CreateSoftwareRenderer(sdl.get()));
  ASSERT_TRUE(r);
  SDL_SetRenderDrawBlendMode(r.get(), SDL_BLENDMODE_BLEND);
  // Leaves a border on all four sides (columns 0 to 2 and 63 to 66, rows 0, 1, 62 and 63) that
  // must come out untouched.
  const SDL_Rect clip{3, 2, 60, 60};
  SDL_RenderSetClipRect(r.get(), &clip);
  SDL_SetRenderDrawColor(r.get(), c.colour.r, c.colour.g, c.colour.b, c.colour.a);
  SDL_RenderFillRectF(r.get(), &c.rect);
  // SDL queues its drawing; without the flush the surface could be compared before the fill is on
  // it.
  SDL_RenderFlush(r.get());
  // What SDL makes of a rectangle: corners cut towards zero, a pixel at least.
  const SDL_Rect rect{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), std::max(static_cast<int>(c.rect.w), 1),
                      std::max(static_cast<int>(c.rect.h), 1)};
  ASSERT_TRUE(can_blend_fill(ours.get()));
  blend_fill(ours.get(), rect, clip, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
  EXPECT_EQ(differing_pixels(sdl.get(), ours.get()), 0);
}

// The alphas run from 1 to 254, where rounding slips show most. "WhiteAlmostOpaque" starts at
// -4.5, cut to -4, and is 30 wide, so with the clip it covers columns 3 to 25. "ThinnerThanAPixel"
// is 0.4 wide, which cuts to 0 and is raised to 1: column 10, rows 10 to 39.
INSTANTIATE_TEST_SUITE_P(
    Fills, BlendFillTest,
    ::testing::Values(FillCase{"DimOverXWindow", SDL_PIXELFORMAT_RGB888, {0, 0, 0, 140}, {0, 0, 67, 64}},
                      FillCase{"GoldFaintOverXWindow", SDL_PIXELFORMAT_RGB888, {217, 173, 77, 1}, {5.5f, 1.7f, 50.9f, 40.2f}},
                      FillCase{"WhiteAlmostOpaque", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 254}, {-4.5f, -3, 30, 80}},
                      FillCase{"PlateWithAlpha", SDL_PIXELFORMAT_ARGB8888, {13, 15, 41, 217}, {2.2f, 2.9f, 61.6f, 58.1f}},
                      FillCase{"HalfWithAlpha", SDL_PIXELFORMAT_ARGB8888, {90, 200, 30, 128}, {0, 0, 67, 64}},
                      FillCase{"ThinnerThanAPixel", SDL_PIXELFORMAT_ARGB8888, {255, 0, 0, 100}, {10.6f, 10.2f, 0.4f, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlendFill, OutsideTheClipOrTheSurfaceTouchesNothing) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888));
  SurfacePtr before(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888));
  fill_pattern(s.get());
  fill_pattern(before.get());
  blend_fill(s.get(), {20, 0, 8, 8}, {0, 0, 16, 16}, 0, 0, 0, 200);
  // The rectangle ends at column and row 7 and the clip begins at 8: they touch at a corner but
  // share no pixel.
  blend_fill(s.get(), {0, 0, 8, 8}, {8, 8, 8, 8}, 0, 0, 0, 200);
  // Here the clip lets the whole rectangle through, so only the surface's own bounds keep the fill
  // from writing in front of its pixels.
  blend_fill(s.get(), {-9, -9, 8, 8}, {-20, -20, 60, 60}, 0, 0, 0, 200);
  EXPECT_EQ(differing_pixels(s.get(), before.get()), 0);
}

// One copy without scaling: `from` gives the size as well as the part of the picture, `to` only
// the place of its top left corner. Cases that name no `mod` or `blend` are plain blended copies.
struct CopyCase {
  const char* name;
  Uint32 target;  // layout
  SDL_Rect from;  // of the picture
  SDL_Point to;
  SDL_Rect clip;
  SDL_Color mod = {255, 255, 255, 255};  // the texture's tint and alpha
  bool blend = true;                      // SDL_BLENDMODE_BLEND, or NONE
};

class BlendCopyTest : public ::testing::TestWithParam<CopyCase> {};

// A 256 x 256 picture with every alpha (down the rows) and every value of
// each channel (along them) is blended over targets whose channels each take
// every value at every picture pixel over the 256 rounds.
TEST_P(BlendCopyTest, GivesSdlsBlendOverEveryChannelValue) {
  const CopyCase& c = GetParam();
  SurfacePtr sdl(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, c.target));
  SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, c.target));
  ASSERT_TRUE(sdl && ours);
  RendererPtr r(SDL_CreateSoftwareRenderer(sdl.get()));
  ASSERT_TRUE(r);
  // A streaming texture can be locked, which is how `blend_copy` gets to read the same texels SDL
  // draws from.
  TexturePtr tex(SDL_CreateTexture(r.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 256, 256));
  ASSERT_TRUE(tex);
  std::vector<Uint32> px(256 * 256);
  for (Uint32 y = 0; y < 256; ++y)
    for (Uint32 x = 0; x < 256; ++x) px[y * 256 + x] = y << 24 | ((x * 5 + y) & 255) << 16 | (255 - x) << 8 | x;
  ASSERT_EQ(SDL_UpdateTexture(tex.get(), nullptr, px.data(), 256 * 4), 0);
  SDL_SetTextureBlendMode(tex.get(), c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex.get(), c.mod.r, c.mod.g, c.mod.b);
  SDL_SetTextureAlphaMod(tex.get(), c.mod.a);
  SDL_RenderSetClipRect(r.get(), &c.clip);
  void* pixels = nullptr;
  // The address and pitch are filled in anew by each round's lock; a pointer from an earlier lock
  // is not kept past its unlock.
  PicturePixels src{nullptr, 0, 256, 256, SDL_PIXELFORMAT_ARGB8888};
  int rounds_differing = 0;
  for (Uint32 k = 0; k < 256; ++k) {
    // Both targets are filled afresh each round, as the last copy changed them. The round number
    // goes in with the factors 1, 7, 3 and 1, all odd, so over 256 rounds a channel passes through
    // each of its values at each pixel.
    for (SDL_Surface* s : {sdl.get(), ours.get()})
      for (Uint32 y = 0; y < 256; ++y)
        for (Uint32 x = 0; x < 256; ++x)
          static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
              ((k + y) & 255) << 24 | ((k * 7 + x) & 255) << 16 | ((k * 3 + y) & 255) << 8 | ((x + k) & 255);
    // The same size as `from`, so SDL does not scale and the two results can be compared pixel by
    // pixel.
    const SDL_Rect to{c.to.x, c.to.y, c.from.w, c.from.h};
    SDL_RenderCopy(r.get(), tex.get(), &c.from, &to);
    SDL_RenderFlush(r.get());
    ASSERT_EQ(SDL_LockTexture(tex.get(), nullptr, &pixels, &src.pitch), 0);
    src.pixels = pixels;
    blend_copy(ours.get(), c.clip, src, c.from, c.to.x, c.to.y, c.mod, c.blend);
    SDL_UnlockTexture(tex.get());
    // Counts the rounds that differ and goes on, so a failure tells whether a few target values
    // are wrong or the whole copy is.
    rounds_differing += differing_pixels(sdl.get(), ours.get()) != 0;
  }
  EXPECT_EQ(rounds_differing, 0);
}

// The clipped cases test where reading starts as well as where writing stops. "PartInsideTheClip"
// lands at (40, 50) under a clip from row 60, so the first texel used is (13, 17), ten rows into
// the part. "OverTheEdges" starts at column -37 and skips 37 texels, beginning at texel column 38.
// "OddWidths" has 7 columns from 201, of which the clip, ending at 206, leaves 5.
INSTANTIATE_TEST_SUITE_P(
    Copies, BlendCopyTest,
    ::testing::Values(CopyCase{"XWindow", SDL_PIXELFORMAT_RGB888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}},
                      CopyCase{"WithAlpha", SDL_PIXELFORMAT_ARGB8888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}},
                      CopyCase{"PartInsideTheClip", SDL_PIXELFORMAT_RGB888, {13, 7, 200, 190}, {40, 50}, {3, 60, 171, 150}},
                      CopyCase{"OverTheEdges", SDL_PIXELFORMAT_ARGB8888, {1, 2, 250, 251}, {-37, 101}, {0, 0, 256, 256}},
                      CopyCase{"OddWidths", SDL_PIXELFORMAT_RGB888, {5, 0, 7, 256}, {201, 0}, {0, 0, 206, 256}},
                      CopyCase{"OutsideTheClip", SDL_PIXELFORMAT_RGB888, {0, 0, 64, 64}, {0, 0}, {100, 100, 20, 20}},
                      CopyCase{"TintedOverXWindow", SDL_PIXELFORMAT_RGB888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}, {140, 140, 153, 255}},
                      CopyCase{"FadedWithAlpha", SDL_PIXELFORMAT_ARGB8888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}, {255, 255, 255, 128}},
                      CopyCase{"TintedAndFaded", SDL_PIXELFORMAT_RGB888, {3, 4, 240, 230}, {-9, 20}, {0, 10, 250, 200}, {200, 220, 255, 77}},
                      CopyCase{"TintedInsideCopied", SDL_PIXELFORMAT_RGB888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}, {140, 140, 153, 255}, false},
                      CopyCase{"TintedInsideWithAlpha", SDL_PIXELFORMAT_ARGB8888, {0, 0, 256, 256}, {0, 0}, {0, 0, 256, 256}, {90, 255, 30, 255}, false},
                      CopyCase{"FadedCopyWithAlpha", SDL_PIXELFORMAT_ARGB8888, {2, 1, 253, 250}, {1, 3}, {0, 0, 255, 254}, {255, 1, 254, 99}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One picture turned through the whole sweep of angles. Its size on the target is the texture's
// times `scale`, and `centre` is where the sweep begins, as the centre drifts a little with the
// angle.
struct TurnCase {
  const char* name;
  Uint32 target, picture;  // layouts
  int tex_w, tex_h;        // the picture's texture
  float scale;             // drawn at this many times its texture's size
  SDL_FPoint centre;
  SDL_Rect clip;  // w = 0: none
  SDL_Color colour;
  bool mirrored;  // corners the other way round, as a picture flipped while turning
};

// Every channel and every alpha somewhere on the picture: clear and
// translucent borders round an opaque middle, as on a card.
void fill_picture(SDL_Texture* t, int w, int h, Uint32 format) {
  std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The distance to the nearest side: 0 is clear, 1 to 3 have mixed alphas, and from 4 on the
      // picture is opaque. A 63 x 97 card so has an opaque middle of 55 x 89.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      const Uint32 a = edge == 0 ? 0u : edge < 4 ? static_cast<Uint32>((x * 53 + y * 29) & 0xFF) : 0xFFu;
      const Uint32 rgb = static_cast<Uint32>((x * 7 + y * 131) & 0xFF) << 16 | static_cast<Uint32>((x * 19) & 0xFF) << 8 |
                         static_cast<Uint32>((y * 23 + x) & 0xFF);
      // In a layout without alpha the top byte means nothing, so it is given values that would
      // show if it were read as alpha: in the opaque middle 255 * 3 leaves 253, not 255.
      px[y * w + x] = format == SDL_PIXELFORMAT_ARGB8888 ? a << 24 | rgb : (a * 3 & 0xFF) << 24 | rgb;
    }
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
}

// The corners of a picture of w x h pixels turned by `degrees` about its
// centre, in the order the renderer gives them: bottom-left, bottom-right,
// top-right, top-left, with its texture's coordinates and the colour.
std::array<SDL_Vertex, 4> turned(SDL_FPoint c, float w, float h, float degrees, SDL_Color col, bool mirrored) {
  const float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
  // A negative half width swaps the left and right corners while their texture coordinates stay,
  // which mirrors the picture and turns its triangles' corners the other way round. Rows grow
  // downwards, so a positive `hy` is the bottom.
  const float hx = (mirrored ? -w : w) / 2, hy = h / 2;
  const float corner[4][2] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
  static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {1, 1, 0, 0};
  std::array<SDL_Vertex, 4> v{};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {c.x + corner[i][0] * cs - corner[i][1] * sn, c.y + corner[i][0] * sn + corner[i][1] * cs};
    v[i].color = col;
    v[i].tex_coord = {kU[i], kV[i]};
  }
  return v;
}

class TurnedPictureTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPictureTest, GivesSdlsTrianglesOverASweepOfAngles) {
  const TurnCase& c = GetParam();
  constexpr int kW = 190, kH = 150;
  SurfacePtr sdl(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.target));
  SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.target));
  ASSERT_TRUE(sdl && ours);
  RendererPtr r(SDL_CreateSoftwareRenderer(sdl.get()));
  ASSERT_TRUE(r);
  TexturePtr tex(SDL_CreateTexture(r.get(), c.picture, SDL_TEXTUREACCESS_STREAMING, c.tex_w, c.tex_h));
  ASSERT_TRUE(tex);
  fill_picture(tex.get(), c.tex_w, c.tex_h, c.picture);
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  // Our drawing always takes a clip, so a case without one gets the whole surface, while SDL's
  // renderer is left with none set.
  const SDL_Rect clip = c.clip.w > 0 ? c.clip : SDL_Rect{0, 0, kW, kH};
  if (c.clip.w > 0) SDL_RenderSetClipRect(r.get(), &c.clip);
  // Asked once, before the sweep: the answer depends on the two layouts, and `blend_triangle` is
  // only used where it is yes.
  ASSERT_TRUE(can_blend_triangle(ours.get(), c.picture));
  void* pixels = nullptr;
  PicturePixels src{nullptr, 0, c.tex_w, c.tex_h, c.picture};
  // Held locked over the whole sweep, so `src` stays good for each angle; the unlock comes after
  // the last one.
  ASSERT_EQ(SDL_LockTexture(tex.get(), nullptr, &pixels, &src.pitch), 0);
  src.pixels = pixels;
  // Angles that are not whole degrees either, and a centre that moves by
  // fractions of a pixel, as a flight's frames give them.
  for (float degrees = 0.7f; degrees < 360; degrees += 13.3f) {
    SCOPED_TRACE(degrees);
    fill_pattern(sdl.get());
    fill_pattern(ours.get());
    // The sweep makes 28 angles, from 0.7 to 359.8 degrees, and by the last the centre has moved
    // about 3.7 pixels right and 2.7 up.
    const SDL_FPoint at{c.centre.x + degrees / 97, c.centre.y - degrees / 131};
    const auto v = turned(at, c.tex_w * c.scale, c.tex_h * c.scale, degrees, c.colour, c.mirrored);
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(SDL_RenderGeometry(r.get(), tex.get(), v.data(), 4, kIndices, 6), 0);
    SDL_RenderFlush(r.get());
    // The same split as `kIndices`: both triangles share the diagonal from corner 0 to corner 2. A
    // pixel on it must be drawn by one of them alone; drawn twice, a translucent picture would
    // show a line there.
    const SDL_Vertex first[3] = {v[0], v[1], v[2]}, second[3] = {v[0], v[2], v[3]};
    ASSERT_TRUE(blend_triangle(ours.get(), clip, src, first));
    ASSERT_TRUE(blend_triangle(ours.get(), clip, src, second));
    // Stops at the first angle that differs, which the trace above names.
    ASSERT_EQ(differing_pixels(sdl.get(), ours.get()), 0);
  }
  SDL_UnlockTexture(tex.get());
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

// The cases vary one thing at a time: layouts, tint and alpha, scale, and what cuts the picture.
// In "ClipMissesIt" a 20 x 30 picture reaches about 18 pixels from its centre near (30, 30), far
// from a clip that begins at (150, 100). "ThinnerThanAPixel" is about 0.76 x 1.16 pixels, so at
// many angles it may cover hardly a pixel centre.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedPictureTest,
    ::testing::Values(
        TurnCase{"CardIntoXWindow", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {95, 75}, {}, kWhite, false},
        TurnCase{"CardWithAlpha", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {95.5f, 74.25f}, {}, kWhite, false},
        TurnCase{"MirroredCard", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {94.3f, 76.6f}, {}, kWhite, true},
        TurnCase{"GrowingPastItsTexture", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 40, 61, 1.73f, {95, 75}, {}, kWhite, false},
        TurnCase{"ShrunkFarBelowIt", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 126, 193, 0.21f, {60.6f, 40.4f}, {}, kWhite, false},
        TurnCase{"OpaquePicture", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, 50, 30, 1.5f, {95, 75}, {}, kWhite, false},
        TurnCase{"OpaqueIntoAlpha", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, 50, 30, 1.2f, {95, 75}, {}, kWhite, true},
        TurnCase{"TintedGrey", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {95, 75}, {}, {140, 140, 153, 255}, false},
        TurnCase{"HalfFaded", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {95, 75}, {}, {255, 255, 255, 128}, false},
        TurnCase{"TintedAndAlmostGone", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, 63, 97, 1, {95, 75}, {}, {90, 200, 30, 1}, true},
        TurnCase{"CutByTheTopLeft", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {10.2f, -5.7f}, {}, kWhite, false},
        TurnCase{"CutByTheBottomRight", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1, {185.4f, 140.9f}, {}, kWhite, true},
        TurnCase{"InsideAClip", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 1.1f, {95, 75}, {61, 40, 57, 49}, kWhite, false},
        TurnCase{"ClipMissesIt", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, 20, 30, 1, {30, 30}, {150, 100, 30, 30}, kWhite, false},
        TurnCase{"ThinnerThanAPixel", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 63, 97, 0.012f, {95.5f, 75.5f}, {}, kWhite, false}),
    [](const auto& info) { return std::string(info.param.name); });

// False from `blend_triangle` means the caller has to let SDL draw the triangle; true means it is
// dealt with, even if no pixel was covered.
TEST(TurnedPicture, LeavesToSdlWhatItDoesNotDrawTheSame) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGB888));
  std::vector<Uint32> texels(16 * 16, 0xFF102030u);
  const PicturePixels src{texels.data(), 16 * 4, 16, 16, SDL_PIXELFORMAT_ARGB8888};
  const SDL_Rect clip{0, 0, 32, 32};
  // The alpha is the last argument so that only the shaded triangle, with one corner at 100, has
  // to name it.
  auto corner = [](float x, float y, float u, float v, Uint8 a = 255) {
    return SDL_Vertex{{x, y}, {255, 255, 255, a}, {u, v}};
  };
  const SDL_Vertex shaded[3] = {corner(1, 1, 0, 0), corner(30, 2, 1, 0), corner(2, 30, 0, 1, 100)};
  EXPECT_FALSE(blend_triangle(s.get(), clip, src, shaded)) << "corners of different colours";
  const SDL_Vertex far[3] = {corner(1, 1, 0, 0), corner(9000, 2, 1, 0), corner(2, 30, 0, 1)};
  EXPECT_FALSE(blend_triangle(s.get(), clip, src, far)) << "beyond SDL's integers";
  EXPECT_FALSE(can_blend_triangle(s.get(), SDL_PIXELFORMAT_RGB565));
  // The three corners lie on one line, so the area is zero; this must not be divided by, nor
  // handed back as something for SDL to draw.
  const SDL_Vertex flat[3] = {corner(1, 1, 0, 0), corner(10, 10, 1, 0), corner(20, 20, 0, 1)};
  EXPECT_TRUE(blend_triangle(s.get(), clip, src, flat)) << "a flat triangle draws nothing, as SDL's";
}

// An ARGB8888 picture: opaque but for transparent rounded corners of
// `corner` pixels and one translucent pixel at `hole` (x, y; -1 for none).
std::vector<Uint32> rounded(int w, int h, int corner, int hole_x = -1, int hole_y = -1) {
  std::vector<Uint32> px(static_cast<std::size_t>(w) * h, 0xFF808080u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distances to the nearer side and the nearer of top and bottom. Cutting where their sum is
      // below `corner` takes a stepped triangle off each corner: for 8 that is 8 pixels in the
      // first row, 7 in the next and 1 in the eighth, 36 in all.
      const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      if (dx + dy < corner) px[y * w + x] = 0x00000000u;
    }
  if (hole_x >= 0) px[hole_y * w + hole_x] = 0x80808080u;
  return px;
}

// An empty rectangle passes too, so this proves something only together with a check of the area.
bool all_opaque(const std::vector<Uint32>& px, int w, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if ((px[y * w + x] >> 24) != 0xFF) return false;
  return true;
}

TEST(OpaqueInside, IsOpaqueAndMostOfARoundedPicture) {
  struct Case {
    const char* name;
    int w, h, corner, hole_x, hole_y;
    int least_area;
  };
  // The least areas follow from the shapes. A card loses 8 rows at top and bottom: 214 - 16 = 198
  // rows of full width. A speck at column 20 leaves the 119 columns to its right. For the chip, 10
  // off each side is enough, as 10 + 10 is no longer below 20, which leaves 40 x 40.
  const Case cases[] = {
      {"card", 140, 214, 8, -1, -1, 140 * 198},
      {"card with a translucent speck in a corner band", 140, 214, 8, 70, 3, 140 * 196},
      {"card with a speck off the middle", 140, 214, 8, 20, 100, 119 * 198},
      {"chip", 60, 60, 20, -1, -1, 40 * 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Uint32> px = rounded(c.w, c.h, c.corner, c.hole_x, c.hole_y);
    SDL_Rect in = opaque_inside(px.data(), c.w * 4, c.w, c.h);
    EXPECT_TRUE(all_opaque(px, c.w, in));
    EXPECT_GE(in.w * in.h, c.least_area);
  }
  // Alpha 0x7F all over: translucent is not enough to count as opaque, however large the area.
  std::vector<Uint32> clear(100, 0x7FFFFFFFu);
  SDL_Rect none = opaque_inside(clear.data(), 40, 10, 10);
  EXPECT_EQ(none.w * none.h, 0) << "nothing opaque";
  EXPECT_EQ(opaque_inside(nullptr, 0, 0, 0).w, 0);
}

// The same textures, but with no opaque inside known: every picture goes
// through SDL's blending as a whole.
class WithoutInside : public TextureProvider {
 public:
  // The calls go on to `art`, so both sides of the comparison ask the same kind of provider for
  // their pictures; `opaque_inside` is not among those handed on.
  SDL_Texture* picture(SDL_Renderer* r, const std::string& id, int w, int h, bool* stand_in) override {
    return art.picture(r, id, w, h, stand_in);
  }
  TextTexture text(SDL_Renderer* r, const engine::Label& l, float px, int max_width) override {
    return art.text(r, l, px, max_width);
  }
  void end_frame() override { art.end_frame(); }
  bool opaque(SDL_Texture* t) const override { return art.opaque(t); }
  SDL_Texture* stretched(SDL_Renderer* r, SDL_Texture* t, int w, int h) override { return art.stretched(r, t, w, h); }
  void set_target_format(Uint32 f) override { art.set_target_format(f); }
  ArtTextures art;
};

struct FrameCase {
  const char* name;
  Uint32 format;
  bool kept;  // our textures read from kept picture files (streaming ones)
};

// Pictures at rest and stretched, tinted, half transparent, turned, cut by
// the canvas's edge, under and over shades at fractional places.
class SoftFrameTest : public ::testing::TestWithParam<FrameCase> {
 protected:
  // Later objects are drawn over earlier ones, so the background and the table come first and the
  // shades after the cards they cover. The targets are half the canvas's size: a card of 126 x
  // 193.3 becomes 63 pixels wide and 96.65 high, which is why most cards do not fill whole pixels.
  SoftFrameTest() {
    picture("bg", {0, 0}, {1920, 1080}, "bg/0");
    picture("felt", {0, 0}, {1400, 800}, "table/0");
    picture("card", {-300, 100}, {126, 193.3f}, "card/face/0/0");
    picture("stretched", {-120, 100}, {126, 193.8f}, "card/face/0/7");
    picture("tinted", {60, 100}, {126, 193.3f}, "card/face/1/3", {0.55f, 0.55f, 0.6f, 1});
    picture("faded", {240, 100}, {126, 193.3f}, "card/face/2/5", {1, 1, 1, 0.5f});
    // The canvas ends at -960 and this card reaches from -993 to -867, so 33 of its 126 units are
    // cut off.
    picture("cut", {-930, -300}, {126, 193.3f}, "card/back/0");
    picture("half out", {0, 560}, {126, 193.3f}, "card/face/3/9");
    picture("chips", {300, -200}, {90, 70}, "ui/chips");
    picture("ring", {-420.5f, -230.3f}, {150, 150}, "ui/team_ring");
    picture("ring over the card", {-310, 60}, {150, 150}, "ui/turn_ring");
    picture("panel", {-300, -250}, {400, 200}, "ui/panel");
    picture("shade", {-200.3f, 150.6f}, {300.7f, 120.2f}, "solid", {0, 0, 0, 0.55f});
    picture("glow", {250.4f, -180.1f}, {140, 214.8f}, "solid", {1, 0.82f, 0.2f, 0.35f});
    picture("solid", {0, -400}, {200, 30}, "solid", {0.1f, 0.3f, 0.9f, 1});
    picture("turned", {-600.3f, -80.7f}, {126, 193.3f}, "card/face/0/2")->transform().set_local_euler_angles({0, 0, 37});
    picture("turned faded", {-640.5f, 200.2f}, {126, 193.3f}, "card/face/1/4", {0.8f, 0.8f, 0.9f, 0.6f})
        ->transform()
        .set_local_euler_angles({0, 0, 151.5f});
    picture("turned over the edge", {930, 380}, {126, 193.3f}, "card/back/0")->transform().set_local_euler_angles({0, 0, -72});
    // A folder of this run's own: two builds' tests may run at once.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / (std::string("soft_frame_") + GetParam().name + "_XXXXXX")).string();
    // `mkdtemp` writes the name it chose over the X's in `pattern` itself, so the string cannot be
    // const and is copied to `folder_` only afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    folder_ = pattern;
  }
  // Runs after the test's body, when the textures made there from files in this folder are gone.
  ~SoftFrameTest() override { std::filesystem::remove_all(folder_); }
  GameObject* picture(const char* name, engine::Vec2 at, engine::Vec2 size, const char* id, Color tint = Color::white()) {
    GameObject* o = engine.create(name);
    o->transform().set_local_position({at.x, at.y, 0});
    o->transform().set_size(size);
    auto* img = o->add_component<engine::Image>();
    img->picture = id;
    img->tint = tint;
    return o;
  }
  // Three frames (stretched copies are made at the second ask, the base
  // layer at the second frame), and a part drawn again.
  void draw_frames(SceneRenderer& r, OffscreenTarget& on) {
    // Built once for all the draws: nothing in the scene changes between them, so differences can
    // only come from how a frame is drawn.
    DrawList list;
    list.build(engine, 0);
    for (int i = 0; i < 3; ++i) r.draw(list, on.mapping());
    r.draw_region(list, on.mapping(), {{100, 200, 300, 150}, {600, 20, 200, 400}});
  }
  TtfLibrary ttf;
  engine::Engine engine;
  std::filesystem::path folder_;
};

TEST_P(SoftFrameTest, OurDrawingGivesWhatSdlAloneDraws) {
  const Uint32 format = GetParam().format;
  // The targets are declared before the textures and so are destroyed after them: a texture must
  // not outlive the renderer that made it.
  OffscreenTarget sdl_alone(960, 540, format), ours(960, 540, format);
  WithoutInside plain;
  plain.set_target_format(format);
  ArtTextures textures;
  textures.set_target_format(format);
  // The first provider only fills the folder, and is gone at the end of the block. `textures` then
  // opens the same folder under the same key, so its pictures come from files and not from fresh
  // drawing.
  if (GetParam().kept) {
    OffscreenTarget first(960, 540, format);
    ArtTextures keeping;
    keeping.set_target_format(format);
    keeping.set_disk_cache(folder_.string(), "test");
    SceneRenderer r(first.renderer(), keeping);
    draw_frames(r, first);
    textures.set_disk_cache(folder_.string(), "test");
  }
  SceneRenderer by_sdl(sdl_alone.renderer(), plain), by_us(ours.renderer(), textures);
  by_sdl.set_target_format(format);
  by_us.set_target_format(format);
  // Only this renderer is given the surface behind its target, which it needs to write pixels
  // itself; `by_sdl` goes without and leaves the drawing to SDL.
  by_us.set_target_surface(ours.surface());
  draw_frames(by_sdl, sdl_alone);
  draw_frames(by_us, ours);
  // Without this check two frames that both lacked a picture would compare as equal.
  EXPECT_EQ(by_us.missing(), 0);
  // The size the frames drew this card at: half of 126 x 193.3, with the height rounded up to 97.
  SDL_Texture* card = textures.picture(ours.renderer(), "card/face/0/0", 63, 97);
  SDL_Rect in = textures.opaque_inside(card);
  EXPECT_GT(in.w * in.h, 63 * 80) << "the card's inside is copied";
  int access = -1;
  SDL_QueryTexture(card, nullptr, &access, nullptr, nullptr);
  // Both ways round: kept pictures must be streaming textures, and those drawn in this run must
  // not be.
  EXPECT_EQ(access == SDL_TEXTUREACCESS_STREAMING, GetParam().kept) << "kept ones are read where they are";
  // The card a row short of its texture is drawn from a stretched copy,
  // which is read where it is too when its picture is.
  SDL_Texture* copy = textures.stretched(ours.renderer(), textures.picture(ours.renderer(), "card/face/0/7", 63, 97), 63, 96);
  ASSERT_NE(copy, nullptr);
  SDL_QueryTexture(copy, nullptr, &access, nullptr, nullptr);
  EXPECT_EQ(access == SDL_TEXTUREACCESS_STREAMING, GetParam().kept);
  EXPECT_GT(textures.opaque_inside(copy).w, 0);
  // Compares what the three whole frames and the redrawn parts left on the two surfaces; the
  // lookups since then have drawn nothing on them.
  EXPECT_EQ(differing_pixels(sdl_alone.surface(), ours.surface()), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoftFrameTest,
                         ::testing::Values(FrameCase{"WithAlpha", SDL_PIXELFORMAT_ARGB8888, false},
                                           FrameCase{"XWindow", SDL_PIXELFORMAT_RGB888, false},
                                           FrameCase{"WithAlphaKept", SDL_PIXELFORMAT_ARGB8888, true},
                                           FrameCase{"XWindowKept", SDL_PIXELFORMAT_RGB888, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sdl
