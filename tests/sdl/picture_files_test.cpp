// The player's own pictures: headers read without decoding, what is refused
// before decoding, and the round, scaled result of what is taken.
#include "sdl/picture_files.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "sdl/art_textures.h"
#include "sdl/sdl_fixture.h"
#include "sdl/sdl_handles.h"

namespace zorvi::sdl {
namespace {

namespace fs = std::filesystem;
using Outcome = PictureFiles::Result::Outcome;

// A 1 x 1 lossless WebP.
const std::string kWebp1x1 = std::string("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f\x00\x00\x00\x10\x07\x10\x11\x11\x88\x88\xfe\x07\x00", 34);

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_all(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The header of a PNG that claims `w` x `h` pixels, and nothing after it.
std::string png_claiming(std::uint32_t w, std::uint32_t h) {
  // The length 16 is given because the literal holds zero bytes: without it the string would end
  // after the 8 byte signature.
  std::string b("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
  // Most significant byte first, as PNG stores its numbers: 30000 is 0x7530 and gives 00 00 75 30.
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
  // The first five bytes bring the header's data to its 13, after 8 for the two sizes; the last
  // four stand as zeros where the checksum goes.
  b += std::string("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9);
  return b;
}

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs at the same time apart, the test's name the tests of one run. A
    // leftover under the same name is removed before the folder is made.
    dir = fs::temp_directory_path() / ("zorvi-pictures-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A picture: left half red, right half blue, opaque.
  fs::path make(const char* name, int w, int h, bool jpeg = false) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    // An odd width gives its spare column to the right half: 5 wide is 2 red and 3 blue.
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    const fs::path p = dir / name;
    const int rc = jpeg ? IMG_SaveJPG(s.get(), p.c_str(), 90) : IMG_SavePNG(s.get(), p.c_str());
    // An ASSERT cannot stand here: it returns without a value, and this function returns a path.
    EXPECT_EQ(rc, 0) << IMG_GetError();
    return p;
  }

  fs::path dir;
  PictureFiles files;
};

TEST_F(PictureFilesTest, ReadsTheSizeFromTheHeaderOfEachFormat) {
  auto png = read_picture_head(read_all(make("a.png", 640, 480)));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, "png");
  EXPECT_EQ(png->width, 640u);
  EXPECT_EQ(png->height, 480u);
  auto jpeg = read_picture_head(read_all(make("a.jpg", 300, 200, true)));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->format, "jpeg");
  EXPECT_EQ(jpeg->width, 300u);
  EXPECT_EQ(jpeg->height, 200u);
  auto webp = read_picture_head(kWebp1x1);
  ASSERT_TRUE(webp);
  EXPECT_EQ(webp->format, "webp");
  EXPECT_EQ(webp->width, 1u);
  EXPECT_EQ(webp->height, 1u);
  // 900 million pixels are claimed in 33 bytes, so this size can only come from the header.
  auto huge = read_picture_head(png_claiming(30000, 30000));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->width, 30000u);
  EXPECT_FALSE(read_picture_head("hello, world"));
  EXPECT_FALSE(read_picture_head(std::string("\x89PNG\r\n\x1a\n", 8)));  // ends before the size
  // Starts as a JPEG does, but its first segment claims 16 bytes and the data ends inside it,
  // before any size.
  EXPECT_FALSE(read_picture_head(std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)));
}

TEST_F(PictureFilesTest, APhotoIsCutToItsCentreSquareScaledAndMadeRound) {
  // The centre square is 800 x 800, from column 200 to 1000, so the border of the colours at 600
  // falls in its middle, at column 256 of the 512.
  PictureFiles::Result r = files.load_now(make("photo.png", 1200, 800).string(), 512);
  ASSERT_EQ(r.outcome, Outcome::Loaded) << r.error;
  ASSERT_TRUE(PictureFiles::is_own(r.picture));
  auto px = files.pixels(r.picture);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->width, 512);
  EXPECT_EQ(px->height, 512);
  EXPECT_EQ(px->at(0, 0)[3], 0) << "corners are outside the circle";
  EXPECT_EQ(px->at(511, 511)[3], 0);
  EXPECT_EQ(px->at(256, 256)[3], 255);
  // Column 100 is 156 from the centre: inside the radius of 256 and well away from the colour
  // border. 412 is its match on the other side.
  EXPECT_GT(px->at(100, 256)[0], 200) << "the left half stays red";
  EXPECT_GT(px->at(412, 256)[2], 200) << "the right half stays blue";
  // The same file again is the same picture, not a second copy.
  EXPECT_EQ(files.load_now((dir / "photo.png").string(), 512).picture, r.picture);
}

TEST_F(PictureFilesTest, ASmallPictureKeepsItsSizeAndJpegAndWebpDecode) {
  PictureFiles::Result small = files.load_now(make("small.jpg", 120, 90, true).string(), 512);
  ASSERT_EQ(small.outcome, Outcome::Loaded) << small.error;
  // The shorter side, 90, is the square's; being under 512 it is not enlarged.
  EXPECT_EQ(files.pixels(small.picture)->width, 90);
  write_all(dir / "one.webp", kWebp1x1);
  PictureFiles::Result webp = files.load_now((dir / "one.webp").string(), 512);
  EXPECT_EQ(webp.outcome, Outcome::Loaded) << webp.error;
  EXPECT_EQ(files.pixels(webp.picture)->width, 1);
}

// What is refused, and that it is refused before anything is decoded.
TEST_F(PictureFilesTest, RefusesWhatIsNotAPictureItCanTake) {
  write_all(dir / "notes.png", "these are not pixels");
  const std::string png = read_all(make("whole.png", 400, 400));
  // Half of a real PNG still has its whole header, so this one gets past the header check and
  // fails only at decoding.
  write_all(dir / "truncated.png", png.substr(0, png.size() / 2));
  write_all(dir / "huge.png", png_claiming(30000, 30000));
  write_all(dir / "empty.png", "");
  fs::create_directories(dir / "folder.png");
  // Opening a pipe for reading blocks while it has no writer, so the kind of file has to be looked
  // at first or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);

  struct Case {
    const char* file;
    Outcome outcome;
    const char* says;
  };
  const Case cases[] = {
      {"missing.png", Outcome::Missing, "no file"},
      {"folder.png", Outcome::Refused, "a folder"},
      {"pipe.png", Outcome::Refused, "not a regular file"},
      {"notes.png", Outcome::Refused, "not a PNG, JPEG or WebP"},
      {"empty.png", Outcome::Refused, "not a PNG, JPEG or WebP"},
      {"truncated.png", Outcome::Refused, "does not decode"},
      {"huge.png", Outcome::Refused, "30000 x 30000 pixels, more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PictureFiles::Result r = files.load_now((dir / c.file).string(), 512);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_TRUE(r.picture.empty());
  }
  EXPECT_EQ(files.load_now("", 512).outcome, Outcome::Missing);
}

TEST_F(PictureFilesTest, LoadAnswersOnTheWorker) {
  std::promise<PictureFiles::Result> answered;
  const auto caller = std::this_thread::get_id();
  std::thread::id worker;
  // The callback writes to locals by reference, which holds because `get` below waits until it has
  // answered. `worker` is set before the promise, so it can be read without a race once `get`
  // returns.
  files.load(make("a.png", 64, 64).string(), 512, [&](PictureFiles::Result r) {
    worker = std::this_thread::get_id();
    answered.set_value(std::move(r));
  });
  PictureFiles::Result r = answered.get_future().get();
  EXPECT_EQ(r.outcome, Outcome::Loaded);
  EXPECT_NE(worker, caller);
}

class OwnPicturesDrawn : public testing::SdlTest {};

TEST_F(OwnPicturesDrawn, ArtTexturesDrawThemByTheirIds) {
  PictureFiles files;
  const fs::path p = fs::temp_directory_path() / ("zorvi-own-" + std::to_string(::getpid()) + ".png");
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(s.get(), p.c_str()), 0);
  PictureFiles::Result r = files.load_now(p.string(), 512);
  // Gone before anything is drawn: from here on the picture has to come from what `files` holds.
  fs::remove(p);
  ASSERT_EQ(r.outcome, Outcome::Loaded);
  ArtTextures textures;
  EXPECT_FALSE(textures.picture(renderer(), r.picture, 120, 120)) << "not without its source";
  ArtTextures with_own;
  with_own.set_own_pictures(&files);
  EXPECT_TRUE(with_own.picture(renderer(), r.picture, 120, 120));
  EXPECT_FALSE(with_own.picture(renderer(), "own/999", 120, 120));
  with_own.clear();
  textures.clear();
}

TEST(RoundPicture, AnEmptySourceGivesAClearSquare) {
  art::Pixels out = round_picture(art::Pixels(), 8);
  EXPECT_EQ(out.width, 8);
  // (4, 4) lies in the middle of the circle, so its zero alpha comes from the empty source, not
  // from the rounding.
  EXPECT_EQ(out.at(4, 4)[3], 0);
}

}  // namespace
}  // namespace zorvi::sdl
