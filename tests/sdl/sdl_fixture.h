#pragma once
// An offscreen window and renderer for the front-end's tests. They run
// without a display (SDL_VIDEODRIVER=offscreen) and without a sound card
// (SDL_AUDIODRIVER=dummy) unless the caller chose otherwise.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "sdl/sdl_handles.h"
#include "sdl/sdl_library.h"

namespace zorvi::sdl::testing {

inline void use_headless_drivers() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_headless_drivers();
    sdl_.emplace(SDL_INIT_VIDEO);
    ttf_.emplace();
    // A renderer drawing into memory: what the tests read back is exactly
    // what was drawn, and no window system is involved.
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target_) << SDL_GetError();
    renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
    ASSERT_TRUE(renderer_) << SDL_GetError();
  }
  void TearDown() override {
    renderer_.reset();
    target_.reset();
    ttf_.reset();
    sdl_.reset();
  }
  SDL_Renderer* renderer() { return renderer_.get(); }

 private:
  std::optional<SdlLibrary> sdl_;
  std::optional<TtfLibrary> ttf_;
  SurfacePtr target_;
  RendererPtr renderer_;
};

}  // namespace zorvi::sdl::testing
