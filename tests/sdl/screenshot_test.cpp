/*
 * Saves what a renderer shows as a PNG and loads it again to compare single pixels, then checks
 * that a failed save throws an error naming the SDL_image call.
 */
#include "sdl/screenshot.h"

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "sdl/sdl_error.h"
#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

using ScreenshotTest = testing::SdlTest;

TEST_F(ScreenshotTest, WritesWhatWasDrawn) {
  SDL_SetRenderDrawColor(renderer(), 10, 200, 30, 255);
  SDL_RenderClear(renderer());
  SDL_SetRenderDrawColor(renderer(), 250, 20, 40, 255);
  SDL_Rect box{300, 180, 20, 20};
  SDL_RenderFillRect(renderer(), &box);
  const std::string path = (std::filesystem::temp_directory_path() / "zorvi_screenshot_test.png").string();
  save_png(renderer(), path);
  SurfacePtr back(IMG_Load(path.c_str()));
  std::remove(path.c_str());
  ASSERT_TRUE(back) << SDL_GetError();
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_EQ(rgba->w, 320);
  ASSERT_EQ(rgba->h, 200);
  // Rows are stepped by the pitch, which may be more than 4 bytes times the width.
  auto px = [&](int x, int y) { return static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  EXPECT_EQ(px(5, 5)[1], 200);
  // Inside the box, which covers columns 300 to 319 and rows 180 to 199; a picture saved upside
  // down or mirrored would show the background here.
  EXPECT_EQ(px(310, 190)[0], 250);
  EXPECT_EQ(px(310, 190)[2], 40);
}

TEST_F(ScreenshotTest, NamesTheFailingCall) {
  try {
    save_png(renderer(), "/nonexistent/dir/shot.png");
    FAIL() << "wrote into a folder that does not exist";
  } catch (const SdlError& e) {
    // Found at position 0 means the message starts with the call's name.
    EXPECT_EQ(std::string(e.what()).rfind("IMG_SavePNG: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace zorvi::sdl
