#include "art/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "art/own_art.h"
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
  std::size_t n = 0;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 127;
  return static_cast<double>(n) / (static_cast<std::size_t>(p.width) * p.height);
}

// The pictures the table's card model names are exactly those the art draws.
TEST(CardPictureIds, TheCardModelNamesEveryDrawnSetAndBackAndNothingBeyond) {
  for (int b = 0; b < game::kCardBacks; ++b) EXPECT_TRUE(parse_picture_id(game::cardBackPicture(b))) << b;
  EXPECT_FALSE(parse_picture_id(game::cardBackPicture(game::kCardBacks)));
  for (int s = 0; s < game::kFaceSets; ++s)
    for (int f : {0, game::kFacesPerSet - 1}) EXPECT_TRUE(parse_picture_id(game::cardFacePicture(s, f))) << s << "/" << f;
  EXPECT_FALSE(parse_picture_id(game::cardFacePicture(game::kFaceSets, 0)));
  EXPECT_FALSE(parse_picture_id(game::cardFacePicture(0, game::kFacesPerSet)));
}

TEST(OwnPictures, EveryOneDrawsAtTheSizeAskedFor) {
  PictureSource source("/nonexistent");  // none of these needs the decks
  std::vector<std::string> ids;
  for (int i = 0; i < kBackgroundCount; ++i) ids.push_back("bg/" + std::to_string(i));
  for (int i = 0; i < kTableCount; ++i) ids.push_back("table/" + std::to_string(i));
  for (int i = 0; i < kAvatarCount; ++i) ids.push_back("avatar/" + std::to_string(i));
  for (int s = 1; s <= 4; ++s) ids.push_back("badge/" + std::to_string(s));
  for (const auto& n : ui_names()) ids.push_back("ui/" + n);
  for (const auto& id : ids) {
    const Pixels p = source.render(id, 96, 64);
    ASSERT_EQ(p.width, 96) << id;
    ASSERT_EQ(p.height, 64) << id;
    EXPECT_GT(coverage(p), 0.05) << id << " is (nearly) blank";
  }
}

TEST(OwnPictures, BackgroundsCoverTablesLeaveTheirCornersClear) {
  PictureSource source("/nonexistent");
  for (int i = 0; i < kBackgroundCount; ++i) EXPECT_EQ(coverage(source.render("bg/" + std::to_string(i), 192, 108)), 1.0);
  for (int i = 0; i < kTableCount; ++i) {
    const Pixels t = source.render("table/" + std::to_string(i), 192, 108);
    EXPECT_LT(t.at(0, 0)[3], 16) << "corner of table " << i;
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
  EXPECT_THROW(source.render("bg/0", kMaxPictureSide + 1, 10), ArtError);
  EXPECT_THROW(source.render("ui/nothing", 10, 10), ArtError);
}

TEST(CardDecks, MissingPackageIsAClearError) {
  PictureSource source("/nonexistent/carddecks");
  try {
    source.render("card/face/0/0", 50, 70);
    FAIL() << "rendered a card without decks";
  } catch (const ArtError& e) {
    EXPECT_NE(std::string(e.what()).find("kdegames-card-data-kf5"), std::string::npos) << e.what();
  }
  ::setenv("ZORVI_CARDDECKS", "/nonexistent/carddecks", 1);
  EXPECT_THROW(find_deck_root(), ArtError);
  ::unsetenv("ZORVI_CARDDECKS");
}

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

}  // namespace
}  // namespace zorvi::art
