/*
 * Checks the text renderer through its observable results: surface sizes, pixel colours, texture
 * identity and the counters rendered(), read_kept() and size(). The surface tests call
 * render_surface directly and measure what comes back, while the cache tests call render and
 * compare texture pointers or counters. The later tests share one folder on disk between several
 * renderers, each standing for a separate start of the program. There the order matters: keep_in
 * comes before the labels are drawn, and stop_keeping before their files are counted or changed.
 */
#include "sdl/text_renderer.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "art/picture_cache.h"
#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using zorvi::art::Script;
using TextRendererTest = testing::SdlTest;

// Width in pixels of a text at size 48; a text that gives no surface counts as 0.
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
  // The second call, with equal text and style, was answered from memory, so the count stays at 1
  // after two calls.
  EXPECT_EQ(text.rendered(), 1);
  // The colour is part of what identifies a label, so red does not get the texture made for the
  // default colour.
  EXPECT_NE(text.render("Play", {Script::Latin, 32, {255, 0, 0, 255}}).texture, a.texture);
  EXPECT_EQ(text.render("", {Script::Latin, 32}).texture, nullptr);
}

TEST_F(TextRendererTest, ForgetsTheOldestLabelsBeyondItsCapacity) {
  TextRenderer text(renderer());
  // Each number is a different label, so at least 20 of them have to be dropped to stay within the
  // capacity.
  for (std::size_t i = 0; i < TextRenderer::kCapacity + 20; ++i) text.render(std::to_string(i), {Script::Latin, 12});
  EXPECT_LE(text.size(), TextRenderer::kCapacity);
  const int before = text.rendered();
  text.render(std::to_string(TextRenderer::kCapacity + 19), {Script::Latin, 12});  // recent: still there
  EXPECT_EQ(text.rendered(), before);
  // Asked for right after a recent label that left the count alone, so the rise by one comes from
  // this call.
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
      // Each true comparison adds 1. White letters have blue at 255 and fail the last condition,
      // so only recoloured pixels count; the alpha limit leaves out the faint edges.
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
  // An outline of 3 adds 3 pixels on the left and 3 on the right, 6 in all; the height grows the
  // same way.
  EXPECT_EQ(ringed->w, plain->w + 6);
  EXPECT_EQ(ringed->h, plain->h + 6);
  int blue = 0, white = 0;
  const auto* px = static_cast<const Uint8*>(ringed->pixels);
  for (int y = 0; y < ringed->h; ++y)
    for (int x = 0; x < ringed->w; ++x) {
      const Uint8* p = px + y * ringed->pitch + x * 4;
      // Half-transparent edge pixels are left out, so that both counts rest on solid colour.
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
  // The one-line surface serves as the measure of a line's height: at a width of 200 the sentence
  // must take at least three lines.
  EXPECT_GE(wrapped->h, 3 * one->h);
  // A newline breaks the text even when no wrap width is set.
  SurfacePtr lines = text.render_surface("one\ntwo", {Script::Latin, 24});
  EXPECT_EQ(lines->h, 2 * one->h);
}

// Shaping joins consonants into conjuncts: ka + virama + ssa is one glyph,
// narrower than ka and ssa side by side. Without shaping it is not.
TEST_F(TextRendererTest, ShapesDevanagariAndGujarati) {
  TextRenderer text(renderer());
  // With ka and ssa at 30 pixels each, the joined glyph would have to be narrower than 0.9 * 60 =
  // 54. The margin keeps a mere rounding difference from passing as a conjunct.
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

// Labels kept as files by one start are read back by the next, with the
// same pixels, and nothing of them is shaped again.
class KeptLabelsTest : public testing::SdlTest {
 protected:
  // The folder is named after the running test, so tests do not read each other's labels, and it
  // is emptied first in case an earlier run left files behind.
  void SetUp() override {
    testing::SdlTest::SetUp();
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("kept_labels_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(path_);
    folder_.emplace(path_.string(), "build1");
  }
  // The folder object goes before its directory is removed, and the base fixture is taken down
  // last, the reverse of SetUp.
  void TearDown() override {
    folder_.reset();
    std::filesystem::remove_all(path_);
    testing::SdlTest::TearDown();
  }
  // The pixels of a label's texture, drawn alone onto the test's target.
  std::vector<Uint32> pixels_of(const Label& l) {
    // Clearing to transparent black removes the label drawn before, so two calls can be compared
    // pixel by pixel.
    SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 0);
    SDL_RenderClear(renderer());
    SDL_Rect at{0, 0, l.width, l.height};
    SDL_RenderCopy(renderer(), l.texture, nullptr, &at);
    std::vector<Uint32> px(static_cast<std::size_t>(l.width) * l.height);
    SDL_RenderReadPixels(renderer(), &at, SDL_PIXELFORMAT_RGBA32, px.data(), l.width * 4);
    return px;
  }
  // Counts only names containing "label_", so other files in the folder do not matter. The
  // directory must exist, since the iterator throws otherwise.
  std::size_t files() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(path_)) n += e.path().filename().string().find("label_") != std::string::npos;
    return n;
  }
  std::filesystem::path path_;
  // Optional because it can only be built once SetUp knows the path, and must be released before
  // TearDown deletes the directory.
  std::optional<zorvi::art::PictureFolder> folder_;
};

struct Shown {
  const char* text;
  TextStyle style;
};
// One plain label, one with a named style inside it, and one in each of the two shaped scripts.
const Shown kShown[] = {{"Play", {Script::Latin, 32}},
                        {"Boot <style=H1>500</style>", {Script::Latin, 40, {20, 40, 60, 255}}},
                        {"\u0916\u0947\u0932\u0947\u0902", {Script::Devanagari, 36}},
                        {"\u0AB0\u0AAE\u0ACB", {Script::Gujarati, 36}}};

TEST_F(KeptLabelsTest, KeptLabelsComeBackTheSameAtTheNextStart) {
  TextRenderer first(renderer());
  first.keep_in(&*folder_, "build1");
  std::vector<Label> drawn;
  for (const Shown& s : kShown) drawn.push_back(first.render(s.text, s.style));
  EXPECT_EQ(files(), 0u) << "nothing is written while the first frame is drawn";
  // The labels are on disk once this returns, which the count on the next line relies on.
  first.stop_keeping();
  EXPECT_EQ(files(), std::size(kShown));

  // A new renderer has no textures of its own, so whatever it shows without shaping must have come
  // from the files.
  TextRenderer next(renderer());
  next.keep_in(&*folder_, "build1");
  for (std::size_t i = 0; i < std::size(kShown); ++i) {
    Label again = next.render(kShown[i].text, kShown[i].style);
    ASSERT_NE(again.texture, nullptr) << kShown[i].text;
    EXPECT_EQ(again.width, drawn[i].width);
    EXPECT_EQ(again.height, drawn[i].height);
    EXPECT_EQ(pixels_of(again), pixels_of(drawn[i])) << kShown[i].text;
  }
  EXPECT_EQ(next.read_kept(), static_cast<int>(std::size(kShown)));
  EXPECT_EQ(next.rendered(), 0);
  // Another colour, size or named style is another label.
  next.render("Play", {Script::Latin, 33});
  next.render("Play", {Script::Latin, 32, {255, 0, 0, 255}});
  // Size 33 and the red colour each miss the kept "Play", taking the count from 0 to 2.
  EXPECT_EQ(next.rendered(), 2);
  TextRenderer restyled(renderer());
  // The text and style passed in stay the same and only the meaning of H1 changes, yet the label
  // kept under the former meaning must not be used.
  restyled.define_style("H1", {1.5, true, false, {}});
  restyled.keep_in(&*folder_, "build1");
  restyled.render(kShown[1].text, kShown[1].style);
  EXPECT_EQ(restyled.read_kept(), 0);
}

TEST_F(KeptLabelsTest, ADamagedOrForeignKeptLabelIsShapedAnew) {
  {
    TextRenderer first(renderer());
    first.keep_in(&*folder_, "build1");
    first.render("Play", {Script::Latin, 32});
    first.stop_keeping();
  }
  for (const auto& e : std::filesystem::directory_iterator(path_)) {
    std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites four bytes starting eight before the end, so the file keeps its length and the
    // damage shows only in its content. Opening for both reading and writing keeps the rest of the
    // file from being truncated.
    f.seekp(-8, std::ios::end);
    f.write("\x7f\x7f\x7f\x7f", 4);
  }
  TextRenderer next(renderer());
  next.keep_in(&*folder_, "build1");
  EXPECT_NE(next.render("Play", {Script::Latin, 32}).texture, nullptr);
  // The damaged file does not count as read, and the label is shaped once instead of being lost.
  EXPECT_EQ(next.read_kept(), 0);
  EXPECT_EQ(next.rendered(), 1);

  TextRenderer other_build(renderer());
  other_build.keep_in(&*folder_, "build2");
  other_build.render("Play", {Script::Latin, 32});
  EXPECT_EQ(other_build.read_kept(), 0);
}

}  // namespace
}  // namespace zorvi::sdl
