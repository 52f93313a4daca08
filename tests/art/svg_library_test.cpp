// librsvg and cairo are loaded when the first picture is drawn from SVG: a
// library that is missing, or is not the one asked for, is an answer with
// its reason (the same at every ask), and drawing from SVG then fails with
// that reason instead of crashing; the right libraries draw again.
#include "art/svg_library.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "art/svg.h"

namespace zorvi::art {
namespace {

// Puts the real libraries back whatever a test asked for.
struct RealLibrariesAfter {
  ~RealLibrariesAfter() { use_svg_libraries(kRsvgLibrary, kCairoLibrary); }
};

const char* const kSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='#f00'/></svg>";

struct LibraryCase {
  const char* name;
  const char* rsvg;
  const char* cairo;
  const char* why;  // a part of the reason; null: it loads
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

class SvgLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(SvgLibraryTest, LoadsOrSaysWhyNot) {
  const LibraryCase& c = GetParam();
  RealLibrariesAfter restore;
  use_svg_libraries(c.rsvg, c.cairo);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    std::string why;
    const SvgLibrary* lib = svg_library(&why);
    if (!c.why) {
      ASSERT_NE(lib, nullptr) << why;
      EXPECT_EQ(render_svg_text(kSquare, 4, 4).at(1, 1)[0], 255);
      continue;
    }
    EXPECT_EQ(lib, nullptr);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    try {
      render_svg_text(kSquare, 4, 4);
      ADD_FAILURE() << "drew without the library";
    } catch (const ArtError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(kNoSvgLibrary, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, SvgLibraryTest,
    ::testing::Values(LibraryCase{"TheRealOnes", kRsvgLibrary, kCairoLibrary, nullptr},
                      LibraryCase{"NoRsvg", "libzorvi-no-such-rsvg.so.2", kCairoLibrary, "dlopen: "},
                      LibraryCase{"NoCairo", kRsvgLibrary, "libzorvi-no-such-cairo.so.2", "dlopen: "},
                      LibraryCase{"NotRsvg", "libz.so.1", kCairoLibrary, "no rsvg_handle_new_from_file"},
                      LibraryCase{"NotCairo", kRsvgLibrary, "libz.so.1", "no cairo_image_surface_create"}),
    [](const ::testing::TestParamInfo<LibraryCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zorvi::art
