// The theme catalogues as authored and the stored bought lists read back:
// one size per catalogue, garbage pieces and repeats skipped.
#include "shop/theme_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/card_counts.h"
#include "engine/log.h"

namespace zorvi::game {
namespace {

// One stored text and the ids that must be read from it, in the order they are returned.
struct ListCase {
  const char* name;
  const char* stored;
  std::vector<int> ids;
};
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
class BoughtList : public ::testing::TestWithParam<ListCase> {};

TEST_P(BoughtList, ReadsTheWholeNumbersFollowedByAComma) {
  // With a catalogue size of 6, ids 0 to 5 can be kept.
  EXPECT_EQ(read_bought_list(GetParam().stored, 6), GetParam().ids);
}

// A comma ends a piece, so "3,1" yields just 3. A repeat keeps its first place: "2,2,5,2," gives
// 2, 5. A sign or a blank spoils its piece, so " 1,2 ,,3," loses " 1", "2 " and the empty piece
// and keeps 3. The twenty-digit number must be dropped, not wrapped into some valid id.
INSTANTIATE_TEST_SUITE_P(
    Lists, BoughtList,
    ::testing::Values(ListCase{"Empty", "", {}}, ListCase{"One", "3,", {3}}, ListCase{"InOrderOfPurchase", "3,1,", {3, 1}},
                      ListCase{"LastPieceWithoutItsComma", "3,1", {3}}, ListCase{"Repeats", "2,2,5,2,", {2, 5}},
                      ListCase{"Letters", "x,4,", {4}}, ListCase{"Sign", "-1,+2,3,", {3}},
                      ListCase{"Blanks", " 1,2 ,,3,", {3}}, ListCase{"BeyondTheCatalogue", "6,99,0,", {0}},
                      ListCase{"Huge", "99999999999999999999,1,", {1}}, ListCase{"LeadingZero", "04,", {4}},
                      ListCase{"OnlyCommas", ",,,", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoughtListTest, WholeNumbersAreComparedNotDigits) {
  // The size of 20 makes 13 a possible id, so the answer comes from the list and not from the
  // range check.
  EXPECT_FALSE(is_bought_in("1,3,", 13, 20));
  EXPECT_TRUE(is_bought_in("1,13,", 13, 20));
  EXPECT_FALSE(is_bought_in("", 0, 6));
}

TEST(BoughtListTest, AddingWritesTheReadableIdsThenTheNewOne) {
  EXPECT_EQ(with_bought("", 3, 6), "3,");
  EXPECT_EQ(with_bought("3,", 1, 6), "3,1,");
  // Read with size 6, x is no number, the second 3 is a repeat, 9 is out of range and the last 2
  // has no comma. That leaves 3, and 4 is added after it.
  EXPECT_EQ(with_bought("x,3,3,,9,2", 4, 6), "3,4,");
  EXPECT_EQ(with_bought("3,1,", 3, 6), "1,3,") << "an id added again is not kept twice";
}

TEST(ThemeChoiceTest, AChoiceOutsideItsCatalogueIsTheFirstEntry) {
  using Enums::ThemeItem;
  // The last of seven face sets is 6. One past it gives 0, not the nearest valid index.
  EXPECT_EQ(chosen_index(ThemeItem::CardFace, 6), 6);
  EXPECT_EQ(chosen_index(ThemeItem::CardFace, 7), 0);
  EXPECT_EQ(chosen_index(ThemeItem::CardBack, 8), 0);
  EXPECT_EQ(chosen_index(ThemeItem::Background, -1), 0);
  EXPECT_EQ(chosen_index(ThemeItem::Table, 3), 3);
  // The largest int must be turned down by the range check without any arithmetic that overflows.
  EXPECT_EQ(chosen_index(ThemeItem::Table, 2147483647), 0);
}

// The authored catalogues: as many entries as the art draws, numbered by
// position, the first of each kind free, the rest priced so that a player
// earns one in days (a day of play brings a few thousand coins).
TEST(ThemeCatalogueTest, TheAuthoredCataloguesMatchTheArt) {
  const ThemeCatalogues c = authored_theme_catalogues();
  // Paired with kThemeKinds by position in the loop below, so both must keep the same order.
  const int sizes[] = {art::kFaceSetCount, art::kCardBackCount, art::kBackgroundCount, art::kTableCount};
  EXPECT_GE(art::kBackgroundCount, 4);
  EXPECT_GE(art::kTableCount, 4);
  for (int k = 0; k < 4; ++k) {
    const Enums::ThemeItem kind = kThemeKinds[k];
    const std::vector<Themes>& list = c.of(kind);
    // Must hold before the loop indexes the list by the art's count.
    ASSERT_EQ(static_cast<int>(list.size()), sizes[k]) << bought_list_key(kind);
    EXPECT_EQ(catalogue_size(kind), sizes[k]);
    EXPECT_FALSE(list[0].isBuyable) << bought_list_key(kind);
    for (int i = 0; i < sizes[k]; ++i) {
      const Themes& t = list[static_cast<std::size_t>(i)];
      EXPECT_EQ(t.id, i);
      EXPECT_EQ(t.themeItem, kind);
      EXPECT_EQ(t.sprite, theme_picture(kind, i));
      if (t.isBuyable) {
        EXPECT_GE(t.price, 3000) << bought_list_key(kind) << " " << i;
        EXPECT_LE(t.price, 25000) << bought_list_key(kind) << " " << i;
      }
    }
  }
}

TEST(ThemeCatalogueTest, ACatalogueOfAnotherFormKeepsItsSizeAndIsFree) {
  // The switch is static and shared with later tests, so it is turned on again at the end.
  engine::Log::set_enabled(false);
  for (const char* text : {"", "[]", "{\"CardBack\": 3}",
                           "{\"CardBack\": [{\"id\": 1, \"isBuyable\": true, \"price\": 10}, {\"id\": 1}, "
                           "{\"id\": 2, \"isBuyable\": true, \"price\": -5}, {\"id\": 3, \"isBuyable\": \"yes\", \"price\": 7}]}"}) {
    const ThemeCatalogues c = parse_theme_catalogues(text, "test");
    ASSERT_EQ(static_cast<int>(c.CardBack.size()), art::kCardBackCount) << text;
    // In the last text id 1 appears twice, one price is -5 and one isBuyable is a string. Not one
    // of its entries may end up for sale, not even the first, which is well formed by itself.
    for (const Themes& t : c.CardBack) EXPECT_FALSE(t.isBuyable) << text << " " << t.id;
    // None of the texts mentions tables, and that catalogue still gets its full size.
    EXPECT_EQ(static_cast<int>(c.Tables.size()), art::kTableCount);
  }
  const ThemeCatalogues longer = parse_theme_catalogues(
      "{\"Table\": [{\"id\":0,\"isBuyable\":false,\"price\":0},{\"id\":1,\"isBuyable\":true,\"price\":5000},"
      "{\"id\":2,\"isBuyable\":true,\"price\":1},{\"id\":3,\"isBuyable\":true,\"price\":1},{\"id\":4,\"isBuyable\":true,\"price\":1}]}",
      "test");
  EXPECT_EQ(static_cast<int>(longer.Tables.size()), art::kTableCount) << "an entry the art does not draw is left out";
  // The price of 5000 shows that the longer list was read and cut, not replaced by free entries.
  EXPECT_EQ(longer.Tables[1].price, 5000);
  engine::Log::set_enabled(true);
}

}  // namespace
}  // namespace zorvi::game
