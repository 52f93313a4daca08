#include "sdl/text_renderer.h"

#include <SDL_ttf.h>

#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using zorvi::art::Script;
using TextRendererTest = testing::SdlTest;

int width_of(TextRenderer& text, const char* s, Script script) {
  SurfacePtr surface = text.render_surface(s, {script, 48});
  return surface ? surface->w : 0;
}

TEST_F(TextRendererTest, KeepsOneTexturePerLabel) {
  TextRenderer text(renderer());
  const Label a = text.render("Play", {Script::Latin, 32});
  ASSERT_NE(a.texture, nullptr);
  EXPECT_GT(a.width, 0);
  EXPECT_EQ(text.render("Play", {Script::Latin, 32}).texture, a.texture);
  EXPECT_EQ(text.rendered(), 1);
  EXPECT_NE(text.render("Play", {Script::Latin, 32, {255, 0, 0, 255}}).texture, a.texture);
  EXPECT_EQ(text.render("", {Script::Latin, 32}).texture, nullptr);
}

TEST_F(TextRendererTest, ForgetsTheOldestLabelsBeyondItsCapacity) {
  TextRenderer text(renderer());
  for (std::size_t i = 0; i < TextRenderer::kCapacity + 20; ++i) text.render(std::to_string(i), {Script::Latin, 12});
  EXPECT_LE(text.size(), TextRenderer::kCapacity);
  const int before = text.rendered();
  text.render(std::to_string(TextRenderer::kCapacity + 19), {Script::Latin, 12});  // recent: still there
  EXPECT_EQ(text.rendered(), before);
  text.render("0", {Script::Latin, 12});  // the oldest: drawn again
  EXPECT_EQ(text.rendered(), before + 1);
}

// The named style makes its words larger and gold.
TEST_F(TextRendererTest, NamedStyleChangesSizeAndColour) {
  TextRenderer text(renderer());
  const TextStyle white{Script::Latin, 40, {255, 255, 255, 255}};
  SurfacePtr plain = text.render_surface("Zorvi", white);
  SurfacePtr styled = text.render_surface("<style=H1>Zorvi</style>", white);
  ASSERT_TRUE(plain && styled);
  EXPECT_GT(styled->w, plain->w);
  EXPECT_GT(styled->h, plain->h);
  int gold = 0;
  const auto* px = static_cast<const Uint8*>(styled->pixels);
  for (int y = 0; y < styled->h; ++y)
    for (int x = 0; x < styled->w; ++x) {
      const Uint8* p = px + y * styled->pitch + x * 4;
      gold += p[3] > 200 && p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 120;
    }
  EXPECT_GT(gold, 50);
}

// An outline rings the letters in its own colour and takes room on every side.
TEST_F(TextRendererTest, OutlineSurroundsTheLetters) {
  TextRenderer text(renderer());
  TextStyle style{Script::Latin, 40, {255, 255, 255, 255}};
  SurfacePtr plain = text.render_surface("Pot 500", style);
  style.outline = 3;
  style.outline_colour = {0, 0, 255, 255};
  SurfacePtr ringed = text.render_surface("Pot 500", style);
  ASSERT_TRUE(plain && ringed);
  EXPECT_EQ(ringed->w, plain->w + 6);
  EXPECT_EQ(ringed->h, plain->h + 6);
  int blue = 0, white = 0;
  const auto* px = static_cast<const Uint8*>(ringed->pixels);
  for (int y = 0; y < ringed->h; ++y)
    for (int x = 0; x < ringed->w; ++x) {
      const Uint8* p = px + y * ringed->pitch + x * 4;
      if (p[3] < 250) continue;
      blue += p[2] > 200 && p[0] < 60;
      white += p[0] > 230 && p[1] > 230 && p[2] > 230;
    }
  EXPECT_GT(blue, 100);
  EXPECT_GT(white, 100);
  EXPECT_NE(text.render("Pot 500", style).texture, text.render("Pot 500", {Script::Latin, 40}).texture);
}

TEST_F(TextRendererTest, WrapsToTheWidthGiven) {
  TextRenderer text(renderer());
  TextStyle style{Script::Latin, 24};
  SurfacePtr one = text.render_surface("Click again to exit within three seconds", style);
  style.wrap_width = 200;
  SurfacePtr wrapped = text.render_surface("Click again to exit within three seconds", style);
  ASSERT_TRUE(one && wrapped);
  EXPECT_LE(wrapped->w, 200);
  EXPECT_GE(wrapped->h, 3 * one->h);
  SurfacePtr lines = text.render_surface("one\ntwo", {Script::Latin, 24});
  EXPECT_EQ(lines->h, 2 * one->h);
}

// Shaping joins consonants into conjuncts: ka + virama + ssa is one glyph,
// narrower than ka and ssa side by side. Without shaping it is not.
TEST_F(TextRendererTest, ShapesDevanagariAndGujarati) {
  TextRenderer text(renderer());
  EXPECT_LT(width_of(text, "क्ष", Script::Devanagari),
            0.9 * (width_of(text, "क", Script::Devanagari) + width_of(text, "ष", Script::Devanagari)));
  EXPECT_LT(width_of(text, "ક્ષ", Script::Gujarati),
            0.9 * (width_of(text, "ક", Script::Gujarati) + width_of(text, "ષ", Script::Gujarati)));
}

// Latin digits in a Hindi label come out (from the Latin font if need be).
TEST_F(TextRendererTest, MixedScriptsRenderEveryPart) {
  TextRenderer text(renderer());
  EXPECT_GT(width_of(text, "सिक्के 500 coins", Script::Devanagari), width_of(text, "सिक्के", Script::Devanagari));
  EXPECT_GT(width_of(text, "સિક્કા 500", Script::Gujarati), width_of(text, "સિક્કા", Script::Gujarati));
}

}  // namespace
}  // namespace zorvi::sdl
