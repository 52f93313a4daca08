// The game starts without the libraries it needs only later: libcurl (the
// web client loads it at its first request), SDL2_mixer (the sound output
// loads it when it opens), librsvg and cairo (loaded to draw the first
// picture not drawn when the game was built), SDL2_image (the first picture
// read from disk), GIO and libnotify (the file chooser's portal, the first
// notification) are not among those the loader maps at start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef ZORVI_PATH

namespace zorvi {
namespace {

// What `ldd` lists for the game: every library the loader maps at start.
std::string libraries_at_start() {
  std::string out;
  FILE* p = ::popen("ldd '" ZORVI_PATH "'", "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(ZorviLibraries, LateLibrariesAreNotLoadedAtStart) {
  const std::string libs = libraries_at_start();
  ASSERT_NE(libs.find("libSDL2-2.0.so"), std::string::npos) << libs;
  for (const char* late : {"libcurl", "libSDL2_mixer", "librsvg", "libcairo", "libpango", "libicuuc", "libxml2",
                           "libSDL2_image", "libjpeg", "libtiff", "libwebp", "libnotify", "libgio", "libgdk_pixbuf"})
    EXPECT_EQ(libs.find(late), std::string::npos) << late;
}

}  // namespace
}  // namespace zorvi

#endif
