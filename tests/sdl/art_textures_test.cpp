// The renderer's textures: each picture drawn once per size and then served
// from the cache, names that draw nothing given up at once, our own pictures
// independent of the card decks, and the colours on screen those drawn.
#include "sdl/art_textures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "art/svg_library.h"
#include "engine/log.h"
#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using ArtTexturesTest = testing::SdlTest;

SDL_Point size_of(SDL_Texture* t) {
  SDL_Point s{0, 0};
  SDL_QueryTexture(t, nullptr, nullptr, &s.x, &s.y);
  return s;
}

// The texture copied onto a target cleared to `bg`, read back as RGBA.
std::vector<Uint8> shown(SDL_Renderer* r, SDL_Texture* t, SDL_Color bg) {
  const SDL_Point s = size_of(t);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);
  SDL_Rect dst{0, 0, s.x, s.y};
  SDL_RenderCopy(r, t, nullptr, &dst);
  std::vector<Uint8> px(static_cast<std::size_t>(s.x) * s.y * 4);
  EXPECT_EQ(SDL_RenderReadPixels(r, &dst, SDL_PIXELFORMAT_RGBA32, px.data(), s.x * 4), 0) << SDL_GetError();
  return px;
}

// Pixels that differ from the picture drawn over `bg` by more than rounding.
int wrong_pixels(const std::vector<Uint8>& seen, const art::Pixels& drawn, SDL_Color bg) {
  const int under[3] = {bg.r, bg.g, bg.b};
  int wrong = 0;
  for (std::size_t i = 0; i + 3 < drawn.rgba.size() && i + 3 < seen.size(); i += 4) {
    const int a = drawn.rgba[i + 3];
    bool off = false;
    for (int c = 0; c < 3; ++c) {
      const int want = (drawn.rgba[i + c] * a + under[c] * (255 - a)) / 255;
      off = off || std::abs(seen[i + c] - want) > 3;
    }
    wrong += off;
  }
  return wrong + (seen.size() != drawn.rgba.size() ? 1 : 0);
}

// Log lines written while it lives.
class LogLines {
 public:
  LogLines() {
    engine::Log::set_enabled(true);
    engine::Log::set_sink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() { engine::Log::set_sink(nullptr); }
  std::vector<std::string> lines;
};

TEST_F(ArtTexturesTest, DrawsEachSizeOnceAndServesItFromTheCache) {
  ArtTextures textures;
  SDL_Texture* a = textures.picture(renderer(), "card/face/0/51", 80, 120);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(textures.picture(renderer(), "card/face/0/51", 80, 120), a);
  EXPECT_EQ(textures.pictures_drawn(), 1);
  // Far from any size at hand: drawn at once at its own size.
  bool stand_in = true;
  SDL_Texture* b = textures.picture(renderer(), "card/face/0/51", 200, 300, &stand_in);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(size_of(b).x, 200);
  EXPECT_EQ(size_of(b).y, 300);
  for (int frame = 0; frame < 3; ++frame) {
    textures.end_frame();
    EXPECT_EQ(textures.picture(renderer(), "card/face/0/51", 80, 120), a);
    EXPECT_EQ(textures.picture(renderer(), "card/face/0/51", 200, 300), b);
  }
  EXPECT_EQ(textures.pictures_drawn(), 2);
  EXPECT_EQ(textures.cached(), 2u);
}

// A size close to one at hand (a card growing in flight) is stretched from
// it; once the size stays, the picture is drawn at exactly that size.
TEST_F(ArtTexturesTest, NearSizeIsStretchedUntilItRests) {
  ArtTextures textures;
  SDL_Texture* a = textures.picture(renderer(), "bg/0", 80, 45);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(textures.picture(renderer(), "bg/0", 70, 40), a) << "a little smaller reuses the larger texture";
  textures.end_frame();
  bool stand_in = false;
  EXPECT_EQ(textures.picture(renderer(), "bg/0", 100, 56, &stand_in), a);
  EXPECT_TRUE(stand_in);
  textures.end_frame();
  SDL_Texture* rested = textures.picture(renderer(), "bg/0", 100, 56, &stand_in);
  ASSERT_NE(rested, nullptr);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(size_of(rested).x, 100);
  EXPECT_EQ(size_of(rested).y, 56);
  EXPECT_EQ(textures.pictures_drawn(), 2);
}

// A picture of another shape never stands in (a tall menu panel for a wide
// question): the question is drawn at its own size at once.
TEST_F(ArtTexturesTest, APictureOfAnotherShapeIsNotStretched) {
  ArtTextures textures;
  SDL_Texture* tall = textures.picture(renderer(), "ui/panel", 100, 160);
  ASSERT_NE(tall, nullptr);
  textures.end_frame();
  bool stand_in = true;
  SDL_Texture* wide = textures.picture(renderer(), "ui/panel", 195, 105, &stand_in);
  ASSERT_NE(wide, nullptr);
  EXPECT_NE(wide, tall);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(size_of(wide).x, 195);
  EXPECT_EQ(size_of(wide).y, 105);
}

// Drawn behind: a table top is first shown as a quick draft, reported as a
// stand-in so that the frame is drawn again, and exactly once it is done.
TEST_F(ArtTexturesTest, ASlowPictureStandsInAsADraftUntilItIsDrawnBehind) {
  ArtTextures textures;
  textures.draw_slow_pictures_behind(1);
  bool stand_in = false;
  SDL_Texture* draft = textures.picture(renderer(), "table/0", 320, 184, &stand_in);
  ASSERT_NE(draft, nullptr);
  EXPECT_TRUE(stand_in);
  EXPECT_LT(size_of(draft).x, 320) << "a smaller draft";
  EXPECT_TRUE(textures.drawing_behind());
  textures.finish_behind(renderer());
  EXPECT_FALSE(textures.drawing_behind());
  SDL_Texture* whole = textures.picture(renderer(), "table/0", 320, 184, &stand_in);
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(size_of(whole).x, 320);
  EXPECT_EQ(size_of(whole).y, 184);
  // Other pictures are drawn at once as ever.
  textures.picture(renderer(), "ui/panel", 100, 60, &stand_in);
  EXPECT_FALSE(stand_in);
  // A card whose deck is still to be read: a plain card until it comes.
  SDL_Texture* plain = textures.picture(renderer(), "card/face/0/8", 90, 140, &stand_in);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(stand_in);
  for (int i = 0; i < 400 && textures.drawing_behind(); ++i) {
    SDL_Delay(10);
    textures.picture(renderer(), "card/face/0/8", 90, 140, &stand_in);
  }
  EXPECT_FALSE(textures.drawing_behind()) << "taken in by the frames that ask for it";
  SDL_Texture* card = textures.picture(renderer(), "card/face/0/8", 90, 140, &stand_in);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(size_of(card).x, 90);
}

TEST_F(ArtTexturesTest, UnknownIdsGiveNothingAndAreNotRetried) {
  const std::vector<std::string> unknown = {"card/face/9/0", "card/face/0/53", "ui/nothing", "bg/01", ""};
  LogLines log;
  ArtTextures textures;
  for (int frame = 0; frame < 3; ++frame) {
    for (const auto& id : unknown) {
      bool stand_in = true;
      EXPECT_EQ(textures.picture(renderer(), id, 80, 120, &stand_in), nullptr) << id;
      EXPECT_FALSE(stand_in) << id;
    }
    textures.end_frame();
  }
  EXPECT_EQ(log.lines.size(), unknown.size()) << "one line per id, not one per frame";
  EXPECT_EQ(textures.pictures_drawn(), 0);
  EXPECT_EQ(textures.cached(), 0u);
}

// A size of nothing is drawn at one pixel and does not spoil the id.
TEST_F(ArtTexturesTest, EmptySizeIsDrawnAtOnePixel) {
  ArtTextures textures;
  SDL_Texture* tiny = textures.picture(renderer(), "bg/0", 0, -5);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(size_of(tiny).x, 1);
  EXPECT_EQ(size_of(tiny).y, 1);
  EXPECT_NE(textures.picture(renderer(), "bg/0", 64, 36), nullptr);
}

TEST_F(ArtTexturesTest, MissingDecksLeaveOurOwnPicturesWorking) {
  LogLines log;
  ArtTextures textures("/nonexistent/carddecks");
  EXPECT_EQ(textures.picture(renderer(), "card/face/0/0", 80, 120), nullptr);
  EXPECT_EQ(textures.picture(renderer(), "card/back/0", 80, 120), nullptr);
  for (const char* id : {"table/0", "bg/1", "avatar/5", "badge/3", "ui/button_green"})
    EXPECT_NE(textures.picture(renderer(), id, 96, 54), nullptr) << id;
  EXPECT_FALSE(log.lines.empty());
}

struct ColourCase {
  const char* name;
  const char* id;
  int width, height;
  Uint32 target_format;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ArtTexturesColourTest : public testing::SdlTest, public ::testing::WithParamInterface<ColourCase> {};

// What reaches the screen is what was drawn, channel for channel, for
// pictures with and without transparency and in either layout of the target
// (a swap of red and blue turns the ace of hearts blue).
TEST_P(ArtTexturesColourTest, ColoursSurviveTheUpload) {
  const ColourCase& c = GetParam();
  const art::Pixels drawn = art::PictureSource().render(c.id, c.width, c.height);
  ArtTextures textures;
  textures.set_target_format(c.target_format);
  SDL_Texture* t = textures.picture(renderer(), c.id, c.width, c.height);
  ASSERT_NE(t, nullptr);
  for (SDL_Color bg : {SDL_Color{255, 255, 255, 255}, SDL_Color{20, 90, 40, 255}})
    EXPECT_EQ(wrong_pixels(shown(renderer(), t, bg), drawn, bg), 0) << "over " << int(bg.r) << "," << int(bg.g);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ArtTexturesColourTest,
    ::testing::Values(ColourCase{"AceOfHearts", "card/face/0/38", 100, 150, SDL_PIXELFORMAT_ARGB8888},
                      ColourCase{"AceOfHeartsOnRgb", "card/face/0/38", 100, 150, SDL_PIXELFORMAT_RGB888},
                      ColourCase{"Background", "bg/0", 160, 90, SDL_PIXELFORMAT_ARGB8888},
                      ColourCase{"BackgroundOnRgb", "bg/0", 160, 90, SDL_PIXELFORMAT_RGB888},
                      ColourCase{"RedButton", "ui/button_red", 120, 48, SDL_PIXELFORMAT_RGB888},
                      ColourCase{"HeartBadge", "badge/3", 64, 64, SDL_PIXELFORMAT_ARGB8888}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout change done while a picture goes into its texture writes the
// bytes SDL's own conversion writes, row by row into a wider texture, and
// tells whether a pixel of the rows is not opaque.
struct LayoutCase {
  const char* name;
  Uint32 format;
  int width, rows, pad;  // pad: bytes past each row of the texture
  bool clear_pixel;      // one pixel of the rows not opaque
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
class TextureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextureLayoutTest, WritesWhatSdlWrites) {
  const LayoutCase& c = GetParam();
  const std::size_t row = static_cast<std::size_t>(c.width) * 4, pitch = row + static_cast<std::size_t>(c.pad);
  std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(c.rows));
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(seed >> 16);
  }
  if (c.clear_pixel) rgba[rgba.size() / 2 / 4 * 4 + 3] = 17;
  std::vector<std::uint8_t> ours(pitch * static_cast<std::size_t>(c.rows), 0xAB), sdls = ours;
  ASSERT_EQ(SDL_ConvertPixels(c.width, c.rows, SDL_PIXELFORMAT_RGBA32, rgba.data(), static_cast<int>(row), c.format,
                              sdls.data(), static_cast<int>(pitch)),
            0)
      << SDL_GetError();
  const int alphas = rgba_to_texture_layout(rgba.data(), c.width, c.rows, c.format, ours.data(), pitch);
  EXPECT_EQ(alphas == 255, !c.clear_pixel) << alphas;
  // The padding past each row is left untouched too.
  const auto differ = std::mismatch(ours.begin(), ours.end(), sdls.begin());
  EXPECT_EQ(differ.first, ours.end()) << "first different byte " << (differ.first - ours.begin()) << ": ours "
                                      << int(*differ.first) << ", SDL's " << int(*differ.second);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextureLayoutTest,
                         ::testing::Values(LayoutCase{"Argb", SDL_PIXELFORMAT_ARGB8888, 37, 5, 0, false},
                                           LayoutCase{"ArgbWithAClearPixel", SDL_PIXELFORMAT_ARGB8888, 37, 5, 0, true},
                                           LayoutCase{"ArgbIntoWiderRows", SDL_PIXELFORMAT_ARGB8888, 13, 7, 12, true},
                                           LayoutCase{"Rgb", SDL_PIXELFORMAT_RGB888, 64, 4, 0, false},
                                           LayoutCase{"RgbIntoWiderRows", SDL_PIXELFORMAT_RGB888, 5, 3, 20, false},
                                           LayoutCase{"OnePixel", SDL_PIXELFORMAT_ARGB8888, 1, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureLayout, RefusesOtherLayouts) {
  std::vector<std::uint8_t> rgba(16, 255), out(16, 0);
  EXPECT_EQ(rgba_to_texture_layout(rgba.data(), 4, 1, SDL_PIXELFORMAT_ABGR8888, out.data(), 16), -1);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0));
}

class ArtTexturesDiskTest : public testing::SdlTest {
 protected:
  void SetUp() override {
    testing::SdlTest::SetUp();
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("art_textures_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    testing::SdlTest::TearDown();
  }
  std::string folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
};

// Pictures kept as files come back the same in the next run, even where they
// could no longer be drawn (the decks gone); files of another build are not used.
TEST_F(ArtTexturesDiskTest, KeptPicturesComeBackTheSame) {
  const std::vector<std::pair<std::string, SDL_Point>> kept = {{"card/face/0/38", {100, 150}}, {"bg/0", {160, 90}}};
  {
    ArtTextures first;
    first.set_disk_cache(folder(), "build1");
    for (const auto& [id, s] : kept) ASSERT_NE(first.picture(renderer(), id, s.x, s.y), nullptr) << id;
  }
  ArtTextures next("/nonexistent/carddecks");
  next.set_disk_cache(folder(), "build1");
  const SDL_Color bg{30, 30, 120, 255};
  for (const auto& [id, s] : kept) {
    SDL_Texture* t = next.picture(renderer(), id, s.x, s.y);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_EQ(wrong_pixels(shown(renderer(), t, bg), art::PictureSource().render(id, s.x, s.y), bg), 0) << id;
  }
  LogLines log;
  ArtTextures other_build("/nonexistent/carddecks");
  other_build.set_disk_cache(folder(), "build2");
  EXPECT_EQ(other_build.picture(renderer(), "card/face/0/38", 100, 150), nullptr);
}

// The kept files are the textures' own: other files of the folder stay, a
// cache folder that is a symlink is not used at all, and the size cap holds
// from the start.
TEST_F(ArtTexturesDiskTest, TouchesOnlyItsOwnFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = folder(), documents = dir / "documents";
  fs::create_directories(documents);
  std::ofstream(dir / "notes.txt") << "mine";
  std::ofstream(documents / "letter.odt") << "mine";
  fs::create_symlink(documents, dir / "linked");
  {
    ArtTextures through_link;
    through_link.set_disk_cache((dir / "linked").string(), "build1");
    ASSERT_NE(through_link.picture(renderer(), "bg/0", 16, 9), nullptr);
    ArtTextures textures;
    textures.set_disk_cache(folder(), "build1");
    ASSERT_NE(textures.picture(renderer(), "bg/0", 16, 9), nullptr);
  }
  EXPECT_TRUE(fs::exists(documents / "letter.odt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);
  ArtTextures other_build;
  other_build.set_disk_cache(folder(), "build2", 0);
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  EXPECT_TRUE(fs::exists(documents / "letter.odt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "notes, documents, the link";
}

// A kept file whose pixels were damaged is not shown: the picture is drawn
// again (and a card whose deck is gone is not shown at all).
TEST_F(ArtTexturesDiskTest, DamagedFilesAreDrawnAgain) {
  namespace fs = std::filesystem;
  {
    ArtTextures first;
    first.set_disk_cache(folder(), "build1");
    ASSERT_NE(first.picture(renderer(), "bg/0", 160, 90), nullptr);
    ASSERT_NE(first.picture(renderer(), "card/face/0/38", 100, 150), nullptr);
  }
  for (const auto& e : fs::directory_iterator(folder())) {
    std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(32 + 4 * 500 + 1);
    f.put('\x5a');
  }
  ArtTextures next("/nonexistent/carddecks");
  next.set_disk_cache(folder(), "build1");
  LogLines log;
  EXPECT_EQ(next.picture(renderer(), "card/face/0/38", 100, 150), nullptr);
  SDL_Texture* bg = next.picture(renderer(), "bg/0", 160, 90);
  ASSERT_NE(bg, nullptr);
  const SDL_Color under{30, 30, 120, 255};
  EXPECT_EQ(wrong_pixels(shown(renderer(), bg, under), art::PictureSource().render("bg/0", 160, 90), under), 0);
}

// Pictures drawn when the game was built come at once, whole, even those
// otherwise drawn behind a draft; a damaged one is drawn as if it were not
// there.
TEST_F(ArtTexturesDiskTest, BuiltPicturesComeAtOnceAndDamagedOnesAreDrawn) {
  namespace fs = std::filesystem;
  const std::string built = folder() + "/built";
  const std::vector<std::pair<std::string, SDL_Point>> pictures = {{"bg/0", {160, 90}}, {"ui/panel", {120, 60}}};
  for (const auto& [id, s] : pictures) art::PictureSource("", built).render(id, s.x, s.y);
  const SDL_Color under{30, 30, 120, 255};
  {
    ArtTextures textures, drawn;
    textures.set_built_pictures(built);
    textures.draw_slow_pictures_behind(1);
    for (const auto& [id, s] : pictures) {
      bool stand_in = true;
      SDL_Texture* t = textures.picture(renderer(), id, s.x, s.y, &stand_in);
      ASSERT_NE(t, nullptr) << id;
      EXPECT_FALSE(stand_in) << id;
      // Shown exactly as the picture drawn now, opaque where it is.
      SDL_Texture* now = drawn.picture(renderer(), id, s.x, s.y);
      ASSERT_NE(now, nullptr) << id;
      EXPECT_EQ(shown(renderer(), t, under), shown(renderer(), now, under)) << id;
      EXPECT_EQ(textures.opaque(t), drawn.opaque(now)) << id;
    }
    EXPECT_FALSE(textures.drawing_behind());
  }
  art::PictureSource source;
  auto file_of = [&](const std::string& id, SDL_Point s) {
    return art::PictureCache(built).path_for(source.recipe(*art::parse_picture_id(id), s.x, s.y), s.x, s.y);
  };
  fs::resize_file(file_of("bg/0", {160, 90}), 100);
  {
    // A panel (round corners, clear around them) whose file says it is opaque.
    std::fstream f(file_of("ui/panel", {120, 60}), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offsetof(art::PictureFileHead, flags));
    const std::uint32_t opaque = art::PictureFileHead::kOpaque;
    f.write(reinterpret_cast<const char*>(&opaque), sizeof opaque);
  }
  ArtTextures textures;
  textures.set_built_pictures(built);
  textures.draw_slow_pictures_behind(1);
  bool stand_in = false;
  ASSERT_NE(textures.picture(renderer(), "bg/0", 160, 90, &stand_in), nullptr);
  EXPECT_TRUE(stand_in) << "a draft, while it is drawn behind";
  textures.end_frame();
  textures.finish_behind(renderer());
  SDL_Texture* bg = textures.picture(renderer(), "bg/0", 160, 90, &stand_in);
  ASSERT_NE(bg, nullptr);
  EXPECT_FALSE(stand_in);
  EXPECT_EQ(wrong_pixels(shown(renderer(), bg, under), art::PictureSource().render("bg/0", 160, 90), under), 0);
  SDL_Texture* panel = textures.picture(renderer(), "ui/panel", 120, 60);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(textures.opaque(panel));
  EXPECT_EQ(wrong_pixels(shown(renderer(), panel, under), art::PictureSource().render("ui/panel", 120, 60), under), 0);
}

// Without the SVG library (it is loaded when first needed) the pictures drawn
// when the game was built still show; the others are left out, said once,
// however many frames ask for them, and nothing else stops.
TEST_F(ArtTexturesDiskTest, WithoutTheSvgLibraryBuiltPicturesShowAndTheRestIsSaidOnce) {
  const std::string built = folder() + "/built";
  art::PictureSource("", built).render("bg/0", 160, 90);
  struct RealLibrariesAfter {
    ~RealLibrariesAfter() { art::use_svg_libraries(art::kRsvgLibrary, art::kCairoLibrary); }
  } restore;
  art::use_svg_libraries("libzorvi-no-such-rsvg.so.2", art::kCairoLibrary);
  LogLines log;
  ArtTextures textures;
  textures.set_built_pictures(built);
  textures.draw_slow_pictures_behind(1);
  for (int frame = 0; frame < 3; ++frame) {
    bool stand_in = true;
    EXPECT_NE(textures.picture(renderer(), "bg/0", 160, 90, &stand_in), nullptr);
    EXPECT_FALSE(stand_in);
    for (const char* id : {"ui/button_green", "avatar/5", "table/0", "card/face/0/51"})
      EXPECT_EQ(textures.picture(renderer(), id, 96, 54), nullptr) << id;
    textures.end_frame();
    textures.finish_behind(renderer());
  }
  ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[1]);
  EXPECT_NE(log.lines[0].find(art::kNoSvgLibrary), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("libzorvi-no-such-rsvg"), std::string::npos) << log.lines[0];
}

TEST_F(ArtTexturesDiskTest, AppliesTheSizeCapAtStart) {
  namespace fs = std::filesystem;
  {
    ArtTextures first;
    first.set_disk_cache(folder(), "build1");
    for (int i = 0; i < 10; ++i) ASSERT_NE(first.picture(renderer(), "avatar/" + std::to_string(i), 16, 16), nullptr);
  }
  auto total = [&] {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(folder())) bytes += e.file_size();
    return bytes;
  };
  ASSERT_GT(total(), 4000u);
  ArtTextures next;
  next.set_disk_cache(folder(), "build1", 4000);
  EXPECT_LE(total(), 4000u);
}

}  // namespace
}  // namespace zorvi::sdl
