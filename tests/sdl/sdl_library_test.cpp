#include "sdl/sdl_library.h"

#include <memory>

#include "sdl/sdl_fixture.h"

namespace zorvi::sdl {
namespace {

// Guards of different parts of SDL may end in any order: ending one leaves
// the other's part running.
TEST(SdlLibrary, GuardsEndOnlyTheirOwnPart) {
  testing::use_headless_drivers();
  auto video = std::make_unique<SdlLibrary>(SDL_INIT_VIDEO);
  {
    SdlLibrary events(SDL_INIT_EVENTS);
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  video.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace zorvi::sdl
