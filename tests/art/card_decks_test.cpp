#include "art/card_decks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvi::art {
namespace {

constexpr int kHeight = 112;

// Pixels clearly red (hearts and diamonds ink) and clearly dark (clubs and spades).
struct Inks {
  std::size_t red = 0, dark = 0;
};

Inks inks(const Pixels& p) {
  Inks k;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const auto* c = p.at(x, y);
      if (c[3] < 200) continue;
      if (c[0] > 150 && c[1] < 90 && c[2] < 90) ++k.red;
      if (c[0] < 70 && c[1] < 70 && c[2] < 70) ++k.dark;
    }
  return k;
}

class FaceSetTest : public testing::TestWithParam<int> {
 protected:
  static CardArt& art() {
    static CardArt a(find_deck_root());
    return a;
  }
  Pixels face(int index) {
    const int w = static_cast<int>(std::lround(kHeight * art().face_aspect(GetParam())));
    return art().render_face(GetParam(), index, w, kHeight);
  }
};

// The suits sit where the game looks for them: clubs and spades in black,
// diamonds and hearts in red (pip cards 2..10 of each suit).
TEST_P(FaceSetTest, SuitsAreInTheirPlaces) {
  for (int suit = 0; suit < 4; ++suit) {
    const bool red = suit == 1 || suit == 2;
    for (int rank = 0; rank < 9; rank += 4) {
      const Inks k = inks(face(suit * 13 + rank));
      if (red)
        EXPECT_GT(k.red, k.dark) << "face " << suit * 13 + rank << " should be red";
      else
        EXPECT_GT(k.dark, k.red) << "face " << suit * 13 + rank << " should be black";
    }
  }
}

// Ranks ascend within a suit: the ten carries more pips than the two, and
// the joker is not a copy of any of the fifty-two.
TEST_P(FaceSetTest, RanksAscendAndTheJokerIsItsOwnCard) {
  for (int suit = 0; suit < 4; ++suit) {
    const bool red = suit == 1 || suit == 2;
    auto ink = [&](int rank) { const Inks k = inks(face(suit * 13 + rank)); return red ? k.red : k.dark; };
    EXPECT_LT(ink(0), ink(8)) << "suit " << suit << ": the two has as much ink as the ten";
  }
  const Pixels joker = face(kJokerIndex);
  for (int i : {0, 12, 25, 38, 51}) EXPECT_NE(joker.rgba, face(i).rgba) << "joker equals face " << i;
}

TEST_P(FaceSetTest, FacesKeepTheirShapeInsideAnyBox) {
  const Pixels wide = art().render_face(GetParam(), 5, 200, 100);
  ASSERT_EQ(wide.width, 200);
  ASSERT_EQ(wide.height, 100);
  EXPECT_EQ(wide.at(2, 50)[3], 0) << "a face stretched across a wide box";
  EXPECT_GT(wide.at(100, 50)[3], 200);
}

INSTANTIATE_TEST_SUITE_P(Sets, FaceSetTest, testing::Range(0, static_cast<int>(face_sets().size())),
                         [](const auto& info) {
                           std::string n = face_sets()[static_cast<std::size_t>(info.param)].name;
                           for (auto& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(CardArt, LoadsOnlyTheSetInUse) {
  CardArt art(find_deck_root());
  art.render_face(0, 0, 50, 70);
  art.render_face(0, 52, 50, 70);
  EXPECT_EQ(art.documents_loaded(), 1);
  art.render_back(0, 50, 70);  // the first back comes from the same deck
  EXPECT_EQ(art.documents_loaded(), 1);
}

TEST(CardArt, BacksAreOpaqueAndDistinct) {
  CardArt art(find_deck_root());
  ASSERT_GE(card_backs().size(), 4u);
  std::vector<Pixels> backs;
  for (int b = 0; b < static_cast<int>(card_backs().size()); ++b) {
    backs.push_back(art.render_back(b, 50, 70));
    EXPECT_EQ(backs.back().at(25, 35)[3], 255) << "back " << b;
  }
  for (std::size_t a = 0; a < backs.size(); ++a)
    for (std::size_t b = a + 1; b < backs.size(); ++b) EXPECT_NE(backs[a].rgba, backs[b].rgba);
}

TEST(CardArt, RejectsWhatIsNotThere) {
  CardArt art(find_deck_root());
  EXPECT_THROW(art.render_face(7, 0, 50, 70), ArtError);
  EXPECT_THROW(art.render_face(0, 53, 50, 70), ArtError);
  EXPECT_THROW(art.render_back(-1, 50, 70), ArtError);
}

}  // namespace
}  // namespace zorvi::art
