/*
 * Takes small pictures through encode_png and decode_picture and back, then feeds the decoder
 * broken input, and last names an image library that cannot be loaded. The fixture holds an
 * ImageLibrary during the first two tests; the last one manages the library itself, because it
 * switches the name.
 */
#include "sdl/picture_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "sdl/image_library.h"
#include "sdl/sdl_error.h"
#include "sdl/sdl_library.h"

namespace zorvi::sdl {
namespace {

class PictureCodecTest : public ::testing::Test {
 protected:
  ImageLibrary images_;
};

TEST_F(PictureCodecTest, PngRoundTripKeepsEveryPixel) {
  art::Pixels px(3, 2);
  // 3 x 2 pixels of 4 bytes give 24 values, 0 to 253, all different, so swapped channels or rows
  // would show.
  for (std::size_t i = 0; i < px.rgba.size(); ++i) px.rgba[i] = static_cast<std::uint8_t>(i * 11);
  std::string error;
  std::optional<std::string> png = encode_png(px, &error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->substr(1, 3), "PNG");
  std::optional<art::Pixels> back = decode_picture(*png, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, px.rgba);
}

TEST_F(PictureCodecTest, WhatIsNotAPictureIsRefused) {
  art::Pixels px(4, 4);
  std::string png = *encode_png(px, nullptr);
  // Foreign text, no bytes at all, and a PNG cut off halfway.
  for (std::string bad : {std::string("<html>not a picture</html>"), std::string(), png.substr(0, png.size() / 2)}) {
    std::string error;
    EXPECT_FALSE(decode_picture(bad, &error)) << bad.size();
    EXPECT_FALSE(error.empty());
  }
}

// Without SDL2_image on the machine a picture is refused with the reason,
// said once in the log, and the next library named is used again.
TEST(PictureCodecWithoutLibrary, APictureIsRefusedWithTheReasonAndOneLogLine) {
  std::string png;
  {
    // Scoped so that this holder is gone before another library is named below.
    ImageLibrary images;
    png = *encode_png(art::Pixels(2, 2), nullptr);
  }
  std::vector<std::string> lines;
  engine::Log::set_sink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  use_image_library("libSDL2_image-not-installed.so.0");
  std::string error;
  EXPECT_FALSE(decode_picture(png, &error));
  EXPECT_NE(error.find("libSDL2_image-not-installed.so.0"), std::string::npos) << error;
  EXPECT_FALSE(encode_png(art::Pixels(2, 2), &error));
  EXPECT_THROW(ImageLibrary(), SdlError);
  // The name outlives this test, so it is put back for whatever runs next.
  use_image_library(kImageLibrary);
  engine::Log::set_sink({});
  // Three attempts failed above, yet only one line was logged.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("SDL2_image cannot be loaded"), std::string::npos) << lines[0];
  EXPECT_TRUE(decode_picture(png, &error)) << error;
}

}  // namespace
}  // namespace zorvi::sdl
