#include "sdl/sdl_library.h"

#include <memory>
#include <string>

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

// SDL falls back to a headless driver when no display answers; the window
// is refused then, unless that driver was asked for.
TEST(SdlLibrary, OnlyAnUnaskedHeadlessDriverIsRefused) {
  struct Case {
    const char* driver;
    const char* asked;
    bool refused;
  };
  const Case cases[] = {
      {"x11", nullptr, false},           {"wayland", "wayland", false},     {"offscreen", nullptr, true},
      {"dummy", nullptr, true},          {"offscreen", "offscreen", false}, {"offscreen", "x11", true},
      {"dummy", "x11,dummy", false},     {"offscreen", "OFFSCREEN", false}, {"offscreen", "offscreenx", true},
      {"offscreen", "", true},           {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver ? c.driver : "(none)") + " asked " + (c.asked ? c.asked : "(unset)"));
    EXPECT_EQ(unasked_headless_driver(c.driver, c.asked), c.refused);
  }
}

}  // namespace
}  // namespace zorvi::sdl
