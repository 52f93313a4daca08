#include "art/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "art/card_decks.h"
#include "art/pictures.h"

namespace zorvi::art {
namespace {

namespace fs = std::filesystem;

class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = (fs::temp_directory_path() / ("zorvi-cache-test-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string folder_;
};

Pixels opaque_picture() {
  Pixels p(8, 4);
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7);
  return p;
}

TEST_F(PictureCacheTest, KeepsPicturesByRecipeAndSize) {
  PictureCache cache(folder_);
  const Pixels p = opaque_picture();
  EXPECT_FALSE(cache.load("recipe", 8, 4));
  cache.store("recipe", p);
  const auto back = cache.load("recipe", 8, 4);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, p.rgba);
  EXPECT_FALSE(cache.load("another recipe", 8, 4));
  EXPECT_FALSE(cache.load("recipe", 4, 8));
}

TEST_F(PictureCacheTest, AFileThatIsNotAPictureIsAMiss) {
  PictureCache cache(folder_);
  cache.store("recipe", opaque_picture());
  std::ofstream(cache.path_for("recipe", 8, 4), std::ios::trunc) << "not a png";
  EXPECT_FALSE(cache.load("recipe", 8, 4));
}

TEST_F(PictureCacheTest, DisabledOrUnwritableCachesOnlyMiss) {
  PictureCache off("");
  off.store("recipe", opaque_picture());
  EXPECT_FALSE(off.load("recipe", 8, 4));
  PictureCache nowhere("/proc/zorvi-cannot-be-here");
  nowhere.store("recipe", opaque_picture());
  EXPECT_FALSE(nowhere.load("recipe", 8, 4));
  PictureSource source("/nonexistent", "/proc/zorvi-cannot-be-here");
  EXPECT_EQ(source.render("badge/1", 16, 16).width, 16);
}

// The next run reads what this one drew, and a card comes back without its
// deck being parsed at all.
TEST_F(PictureCacheTest, ANewSourceReadsWhatAnEarlierOneDrew) {
  {
    PictureSource first("", folder_);
    first.render("bg/0", 64, 36);
    first.render("card/face/0/38", 40, 60);
    EXPECT_EQ(first.cache_hits(), 0);
  }
  PictureSource second("", folder_);
  const Pixels bg = second.render("bg/0", 64, 36);
  const Pixels heart = second.render("card/face/0/38", 40, 60);
  EXPECT_EQ(second.cache_hits(), 2);
  ASSERT_NE(second.card_art(), nullptr);
  EXPECT_EQ(second.card_art()->documents_loaded(), 0);
  EXPECT_EQ(bg.rgba, PictureSource("/nonexistent").render("bg/0", 64, 36).rgba);
  EXPECT_EQ(heart.width, 40);
  second.render("bg/0", 65, 36);  // another size is another picture
  EXPECT_EQ(second.cache_hits(), 2);
}

// Card slots are sized from the catalogue's proportions without parsing a
// deck; they must be the decks' own.
TEST(FaceSetCatalogue, ProportionsAreTheDecksOwn) {
  CardArt art(find_deck_root());
  for (int set = 0; set < static_cast<int>(face_sets().size()); ++set)
    EXPECT_NEAR(art.face_aspect(set), art.measured_aspect(set), 0.005) << face_sets()[static_cast<std::size_t>(set)].name;
}

}  // namespace
}  // namespace zorvi::art
