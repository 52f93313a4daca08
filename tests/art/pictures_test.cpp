/*
 * Checks picture ids, the drawing of pictures at a requested size, and the folder of pictures
 * drawn ahead of time. Ids are text that must parse and print back unchanged, and PictureSource
 * turns one plus a size into RGBA pixels. The folder tests first draw through a source that has a
 * cache folder, then read the files through a second source pointed at the same folder, and
 * compare with a fresh drawing. Damaged or absent files must give an empty answer, so that a
 * caller can fall back to drawing.
 */
#include "art/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/own_art.h"
#include "art/picture_workers.h"
#include "shop/card_pictures.h"

namespace zorvi::art {
namespace {

struct IdCase {
  const char* name;
  const char* id;
  bool valid;
};

class PictureIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(PictureIdTest, ParsesOnlyWhatExists) {
  const auto& c = GetParam();
  const auto parsed = parse_picture_id(c.id);
  ASSERT_EQ(parsed.has_value(), c.valid) << c.id;
  if (parsed) {
    // The round trip proves that an accepted id has one spelling. Were card/face/0/01 accepted, it
    // could name the same picture as card/face/0/1 under a second key.
    EXPECT_EQ(to_string(*parsed), c.id);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, PictureIdTest,
    testing::Values(IdCase{"first_face", "card/face/0/0", true}, IdCase{"joker_of_last_set", "card/face/6/52", true},
                    IdCase{"set_beyond_seven", "card/face/7/0", false}, IdCase{"face_beyond_joker", "card/face/0/53", false},
                    IdCase{"negative_face", "card/face/0/-1", false}, IdCase{"leading_zero", "card/face/0/01", false},
                    IdCase{"trailing_part", "card/face/0/1/2", false}, IdCase{"back", "card/back/3", true},
                    IdCase{"last_back", "card/back/5", true}, IdCase{"back_one_beyond", "card/back/6", false},
                    IdCase{"back_beyond", "card/back/99", false}, IdCase{"background", "bg/1", true},
                    IdCase{"last_background", "bg/3", true}, IdCase{"background_beyond", "bg/4", false},
                    IdCase{"table", "table/0", true}, IdCase{"last_table", "table/3", true},
                    IdCase{"table_beyond", "table/4", false},
                    IdCase{"last_avatar", "avatar/27", true}, IdCase{"avatar_beyond", "avatar/28", false},
                    IdCase{"badge_club", "badge/1", true}, IdCase{"badge_spade", "badge/4", true},
                    IdCase{"badge_zero", "badge/0", false}, IdCase{"badge_five", "badge/5", false},
                    IdCase{"ui_piece", "ui/button_green", true}, IdCase{"ui_unknown", "ui/nothing", false},
                    IdCase{"empty", "", false}, IdCase{"no_number", "bg/", false}, IdCase{"spaces", "bg/ 1", false},
                    IdCase{"huge_number", "avatar/99999999999", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Share of pixels that are drawn (alpha above half).
double coverage(const Pixels& p) {
  // Pixels are four bytes, RGBA, so index 3 is the first alpha and a step of 4 reaches the next.
  // An alpha of 127 does not count, 128 does.
  std::size_t n = 0;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 127;
  // Widening the width first keeps the product out of int arithmetic. An empty picture would
  // divide by zero, so callers pass pictures with a positive size.
  return static_cast<double>(n) / (static_cast<std::size_t>(p.width) * p.height);
}

// The pictures the table's card model names are exactly those the art draws.
TEST(CardPictureIds, TheCardModelNamesEveryDrawnSetAndBackAndNothingBeyond) {
  for (int b = 0; b < game::kCardBacks; ++b) EXPECT_TRUE(parse_picture_id(game::cardBackPicture(b))) << b;
  // Indexes start at zero, so the count itself is the first index beyond the end. The same holds
  // for the face sets and faces below.
  EXPECT_FALSE(parse_picture_id(game::cardBackPicture(game::kCardBacks)));
  for (int s = 0; s < game::kFaceSets; ++s)
    for (int f : {0, game::kFacesPerSet - 1}) EXPECT_TRUE(parse_picture_id(game::cardFacePicture(s, f))) << s << "/" << f;
  EXPECT_FALSE(parse_picture_id(game::cardFacePicture(game::kFaceSets, 0)));
  EXPECT_FALSE(parse_picture_id(game::cardFacePicture(0, game::kFacesPerSet)));
}

TEST(OwnPictures, EveryOneDrawsAtTheSizeAskedFor) {
  // A folder that does not exist proves that these pictures draw without the card decks installed.
  PictureSource source("/nonexistent");  // none of these needs the decks
  std::vector<std::string> ids;
  for (int i = 0; i < kBackgroundCount; ++i) ids.push_back("bg/" + std::to_string(i));
  for (int i = 0; i < kTableCount; ++i) ids.push_back("table/" + std::to_string(i));
  for (int i = 0; i < kAvatarCount; ++i) ids.push_back("avatar/" + std::to_string(i));
  // Badges count from 1 to 4, unlike the zero-based ids above.
  for (int s = 1; s <= 4; ++s) ids.push_back("badge/" + std::to_string(s));
  for (const auto& n : ui_names()) ids.push_back("ui/" + n);
  for (const auto& id : ids) {
    const Pixels p = source.render(id, 96, 64);
    ASSERT_EQ(p.width, 96) << id;
    ASSERT_EQ(p.height, 64) << id;
    // At 96x64 there are 6144 pixels, so more than 307 of them must be drawn.
    EXPECT_GT(coverage(p), 0.05) << id << " is (nearly) blank";
  }
}

TEST(OwnPictures, BackgroundsCoverTablesLeaveTheirCornersClear) {
  PictureSource source("/nonexistent");
  // Comparing a double exactly is sound here: when each pixel counts, a number is divided by
  // itself, which gives 1.0. One pixel short of 192 * 108 = 20736 already fails.
  for (int i = 0; i < kBackgroundCount; ++i) EXPECT_EQ(coverage(source.render("bg/" + std::to_string(i), 192, 108)), 1.0);
  for (int i = 0; i < kTableCount; ++i) {
    const Pixels t = source.render("table/" + std::to_string(i), 192, 108);
    EXPECT_LT(t.at(0, 0)[3], 16) << "corner of table " << i;
    // Pixel (96, 54) is the centre of a 192x108 picture and must be fully opaque.
    EXPECT_EQ(t.at(96, 54)[3], 255) << "middle of table " << i;
  }
}

// Avatars are handed out as distinct pictures; two that came out the same
// would look like one person sitting twice.
TEST(OwnPictures, AvatarsAllDiffer) {
  PictureSource source("/nonexistent");
  std::vector<Pixels> all;
  for (int i = 0; i < kAvatarCount; ++i) all.push_back(source.render("avatar/" + std::to_string(i), 48, 48));
  for (int a = 0; a < kAvatarCount; ++a)
    for (int b = a + 1; b < kAvatarCount; ++b) {
      // Counts colour and alpha bytes, not pixels. A 48x48 picture has 9216 bytes, so a pair
      // passes when more than 460 of them differ by over 40; fainter differences are ignored.
      std::size_t differing = 0;
      for (std::size_t k = 0; k < all[a].rgba.size(); ++k)
        differing += std::abs(all[a].rgba[k] - all[b].rgba[k]) > 40;
      EXPECT_GT(differing, all[a].rgba.size() / 20) << "avatars " << a << " and " << b << " look alike";
    }
}

TEST(OwnPictures, RefusesSizesOutOfRange) {
  PictureSource source("/nonexistent");
  EXPECT_THROW(source.render("bg/0", 0, 10), ArtError);
  EXPECT_THROW(source.render("bg/0", 10, -1), ArtError);
  // One past the limit, so a change to kMaxPictureSide moves this check with it.
  EXPECT_THROW(source.render("bg/0", kMaxPictureSide + 1, 10), ArtError);
  EXPECT_THROW(source.render("ui/nothing", 10, 10), ArtError);
}

TEST(CardDecks, MissingPackageIsAClearError) {
  PictureSource source("/nonexistent/carddecks");
  try {
    source.render("card/face/0/0", 50, 70);
    FAIL() << "rendered a card without decks";
  } catch (const ArtError& e) {
    // The message has to name the package to install, since that is what tells a user how to get
    // the decks.
    EXPECT_NE(std::string(e.what()).find("kdegames-card-data-kf5"), std::string::npos) << e.what();
  }
  ::setenv("ZORVI_CARDDECKS", "/nonexistent/carddecks", 1);
  // EXPECT rather than ASSERT, so that a failure still reaches the unsetenv below. The variable
  // belongs to the whole process and would otherwise leak into later tests.
  EXPECT_THROW(find_deck_root(), ArtError);
  ::unsetenv("ZORVI_CARDDECKS");
}

// Faces run in blocks of 13 by suit: club, diamond, heart, spade. Within a block 2 comes first and
// the ace, spelled 1, last. Face 49 is 3 * 13 + 10, the eleventh spade, hence the queen. Face 52
// is a valid picture id, the joker, but has no element id here and throws.
TEST(CardDecks, ElementIdsFollowTheFaceOrder) {
  EXPECT_EQ(card_element_id(0), "2_club");
  EXPECT_EQ(card_element_id(12), "1_club");
  EXPECT_EQ(card_element_id(13), "2_diamond");
  EXPECT_EQ(card_element_id(38), "1_heart");
  EXPECT_EQ(card_element_id(49), "queen_spade");
  EXPECT_EQ(card_element_id(51), "1_spade");
  EXPECT_THROW(card_element_id(52), ArtError);
  EXPECT_THROW(card_element_id(-1), ArtError);
}

// Pictures drawn ahead into a folder, the way the build draws them: read
// back byte for byte as drawn now, and anything wrong with a file a miss.
class BuiltPicturesTest : public testing::Test {
 protected:
  // The folder is named after the running test, so tests do not read each other's files. It is
  // removed beforehand too, in case an earlier run stopped before TearDown, and it is not created
  // here.
  void SetUp() override {
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("built_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Draws `id` into the folder as the build does and gives its file.
  std::filesystem::path draw_ahead(const std::string& id, int width, int height) {
    // This source has a cache folder as its second argument, so rendering leaves a file there. The
    // path is then worked out from the recipe and size, without checking that the file exists. The
    // id must be valid, because the parsed value is dereferenced unchecked.
    PictureSource drawer("", folder_.string());
    drawer.render(id, width, height);
    PictureSource source;
    return PictureCache(folder_.string()).path_for(source.recipe(*parse_picture_id(id), width, height), width, height);
  }
  std::filesystem::path folder_;
};

TEST_F(BuiltPicturesTest, AreReadBackExactlyAsTheyAreDrawnNow) {
  const std::vector<PictureJob> pictures = {
      {"bg/0", 160, 90}, {"table/0", 150, 86}, {"card/face/0/45", 93, 143}, {"card/back/0", 93, 143}, {"ui/panel", 120, 60}};
  for (const PictureJob& p : pictures) ASSERT_TRUE(std::filesystem::exists(draw_ahead(p.id, p.width, p.height))) << p.id;
  PictureSource source;
  source.set_built_folder(folder_.string());
  for (const PictureJob& p : pictures) {
    std::optional<Pixels> built = source.built(p.id, p.width, p.height);
    ASSERT_TRUE(built) << p.id;
    // The temporary source has no built folder set, so its pixels are drawn afresh and not read
    // from the file under test.
    EXPECT_EQ(built->rgba, PictureSource().render(p.id, p.width, p.height).rgba) << p.id;
    // Another size is not in the folder: drawn, never stretched from it.
    EXPECT_FALSE(source.built(p.id, p.width + 1, p.height)) << p.id;
  }
  EXPECT_FALSE(source.built("ui/nothing", 120, 60));
  // A card whose deck is not where it was is not taken from the folder.
  PictureSource without_decks("/nonexistent/carddecks");
  without_decks.set_built_folder(folder_.string());
  EXPECT_FALSE(without_decks.built("card/face/0/45", 93, 143));
  // Backgrounds do not depend on the decks, so the missing deck folder must not turn them into
  // misses.
  EXPECT_TRUE(without_decks.built("bg/0", 160, 90));
}

// SetUp has removed folder_, so neither it nor the child named here exists. Setting and reading
// the folder must leave the disk as it was.
TEST_F(BuiltPicturesTest, AFolderThatIsNotThereIsNotMade) {
  PictureSource source;
  source.set_built_folder((folder_ / "pictures").string());
  EXPECT_FALSE(source.has_built_folder());
  EXPECT_FALSE(source.built("bg/0", 160, 90));
  EXPECT_FALSE(std::filesystem::exists(folder_));
}

struct BuiltDamage {
  const char* name;
  // Damages `file`, the one read afterwards; `other_size` is an intact file of the same picture at
  // another size. A plain function pointer is enough because the lambdas below capture nothing.
  void (*harm)(const std::filesystem::path& file, const std::filesystem::path& other_size);
};
void PrintTo(const BuiltDamage& d, std::ostream* os) { *os << d.name; }

class BuiltPicturesDamageTest : public BuiltPicturesTest, public testing::WithParamInterface<BuiltDamage> {};

TEST_P(BuiltPicturesDamageTest, IsAMissNeverACrash) {
  // Both sizes hold 14400 pixels, so a swapped file cannot be recognised by its pixel count alone.
  const std::filesystem::path file = draw_ahead("bg/0", 160, 90), other = draw_ahead("bg/0", 90, 160);
  GetParam().harm(file, other);
  PictureSource source;
  source.set_built_folder(folder_.string());
  EXPECT_FALSE(source.built("bg/0", 160, 90));
  // Read a few rows at a time (as the game's textures read it), the same.
  auto reader = source.open_built("bg/0", 160, 90);
  int rows = 0;
  // Either answer counts as a miss: no reader at all, or a reader that reports failure. Rows may
  // already have been handed over before the damage is noticed, so a taker must not trust them
  // until read_parts returns true.
  EXPECT_FALSE(reader && reader->read_parts([&](const std::uint8_t*, int first, int count) {
    EXPECT_EQ(first, rows);
    rows += count;
    return true;
  }));
}

TEST_F(BuiltPicturesTest, AreReadInPartsAsTheyAreReadWhole) {
  draw_ahead("bg/0", 300, 900);  // more rows than one part holds
  PictureSource source;
  source.set_built_folder(folder_.string());
  const std::optional<Pixels> whole = source.built("bg/0", 300, 900);
  ASSERT_TRUE(whole);
  auto reader = source.open_built("bg/0", 300, 900);
  ASSERT_TRUE(reader);
  std::vector<std::uint8_t> parts;
  int parts_read = 0;
  ASSERT_TRUE(reader->read_parts([&](const std::uint8_t* rows, int first, int count) {
    // Each part must start where the last one ended: the first row times 1200 bytes per row equals
    // the bytes gathered so far. A gap, overlap or reordering fails here.
    EXPECT_EQ(static_cast<std::size_t>(first) * 300 * 4, parts.size());
    parts.insert(parts.end(), rows, rows + static_cast<std::size_t>(count) * 300 * 4);
    // Returning false stops the reading, so a reader that kept producing parts would end at the
    // hundredth and fail the assertion.
    return ++parts_read < 100;
  }));
  EXPECT_GT(parts_read, 1);
  EXPECT_EQ(parts, whole->rgba);
  // A reader whose taker stops is not whole.
  EXPECT_FALSE(source.open_built("bg/0", 300, 900)->read_parts([](const std::uint8_t*, int, int) { return false; }));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BuiltPicturesDamageTest,
    testing::Values(
        BuiltDamage{"Missing", [](const auto& f, const auto&) { std::filesystem::remove(f); }},
        BuiltDamage{"Truncated",
                    [](const auto& f, const auto&) {
                      std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
                    }},
        BuiltDamage{"Empty", [](const auto& f, const auto&) { std::filesystem::resize_file(f, 0); }},
        BuiltDamage{"OfAnotherSize",
                    [](const auto& f, const auto& other) {
                      // The file is well formed but sits under the wrong size's name, so reading
                      // must check the content against the size asked for.
                      std::filesystem::copy_file(other, f, std::filesystem::copy_options::overwrite_existing);
                    }},
        BuiltDamage{"PixelChanged",
                    [](const auto& f, const auto&) {
                      // Opening for both in and out keeps the existing content; out alone would
                      // truncate the file. One byte at offset 32 + 4 * 777 = 3140 is overwritten
                      // and the length stays the same, so a length check cannot catch it.
                      std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                      io.seekp(32 + 4 * 777);
                      io.put('\x5a');
                    }},
        BuiltDamage{"AFolderInItsPlace",
                    [](const auto& f, const auto&) {
                      std::filesystem::remove(f);
                      std::filesystem::create_directory(f);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(ZORVI_BUILT_PICTURES) && defined(ZORVI_FIRST_PICTURES)
// The folder the build drew holds every picture of its list, and they are
// the pictures drawn now (one size of each kind, from the largest picture
// to the smallest piece).
TEST(TheBuildsPictures, AreAllThereAndAsDrawnNow) {
  std::ifstream in(ZORVI_FIRST_PICTURES);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto jobs = parse_picture_list(text.str(), &error);
  ASSERT_TRUE(jobs) << error;
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(jobs->empty());
  PictureSource source;
  source.set_built_folder(ZORVI_BUILT_PICTURES);
  ASSERT_TRUE(source.has_built_folder()) << ZORVI_BUILT_PICTURES;
  std::set<std::string> compared;
  for (const PictureJob& job : *jobs) {
    std::optional<Pixels> built = source.built(job.id, job.width, job.height);
    ASSERT_TRUE(built) << job.id << " " << job.width << "x" << job.height;
    // The kind is the id up to its last slash: bg/0 gives bg, while card/face/0/45 gives
    // card/face/0, so face sets are compared separately. Every job must be present in the folder,
    // but only the first of a kind is drawn again, which saves time.
    const std::string kind = job.id.substr(0, job.id.rfind('/'));
    if (!compared.insert(kind).second) continue;
    EXPECT_EQ(built->rgba, PictureSource().render(job.id, job.width, job.height).rgba)
        << job.id << " " << job.width << "x" << job.height;
  }
}
#endif

}  // namespace
}  // namespace zorvi::art
