#include "sdl/picture_codec.h"

#include <gtest/gtest.h>

#include "sdl/sdl_library.h"

namespace zorvi::sdl {
namespace {

class PictureCodecTest : public ::testing::Test {
 protected:
  ImageLibrary images_;
};

TEST_F(PictureCodecTest, PngRoundTripKeepsEveryPixel) {
  art::Pixels px(3, 2);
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
  for (std::string bad : {std::string("<html>not a picture</html>"), std::string(), png.substr(0, png.size() / 2)}) {
    std::string error;
    EXPECT_FALSE(decode_picture(bad, &error)) << bad.size();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zorvi::sdl
