#include "sdl/sdl_library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// X's compose table cache: pointed at our own folder, made private (libX11
// uses no other), unless the player named one; a folder it cannot use leaves
// the variable unset.
TEST(SdlLibrary, ComposeCacheGoesToAPrivateFolderOfOurs) {
  const char* before = std::getenv("XCOMPOSECACHE");
  const std::string saved = before ? before : "";
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("compose_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::string folder = (root / "zorvi" / "compose").string();

  ::unsetenv("XCOMPOSECACHE");
  ASSERT_TRUE(keep_compose_cache(folder));
  ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
  EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  forget_compose_cache();
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);

  ::setenv("XCOMPOSECACHE", "/the/players/own", 1);
  EXPECT_FALSE(keep_compose_cache(folder));
  EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), "/the/players/own");

  ::unsetenv("XCOMPOSECACHE");
  for (const std::string& unusable : {std::string(), std::string("relative/compose"), folder + "=name"}) {
    SCOPED_TRACE(unusable);
    EXPECT_FALSE(keep_compose_cache(unusable));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  }

  std::filesystem::remove_all(root);
  if (before) ::setenv("XCOMPOSECACHE", saved.c_str(), 1);
}

// Without a session bus to reach, SDL's start is pointed at one that cannot
// be reached (so libdbus launches none); a bus the session names, or one in
// the runtime folder, is left to be found.
TEST(SdlLibrary, NoSessionBusIsLaunchedWhereNoneRuns) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_address = address ? address : "", saved_runtime = runtime ? runtime : "";
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("runtime_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);

  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  ASSERT_TRUE(keep_session_bus_unlaunched());
  EXPECT_EQ(std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")), kNoSessionBus);
  forget_session_bus();
  EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
  EXPECT_FALSE(keep_session_bus_unlaunched());
  EXPECT_EQ(std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")), "unix:path=/run/user/1000/bus");

  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  { std::ofstream bus(root / "bus"); }
  EXPECT_FALSE(keep_session_bus_unlaunched());
  EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

  std::filesystem::remove_all(root);
  if (address) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_address.c_str(), 1);
  if (runtime) ::setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace zorvi::sdl
