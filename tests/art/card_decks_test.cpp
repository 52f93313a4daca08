#include "art/card_decks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

// The joker we draw for a deck without one belongs to that deck: it is
// printed on the deck's own paper, carries an index in the corner where the
// deck's cards carry theirs, and its figure is inked in the colours the
// deck's own court cards use (not in colours of its own).
class DrawnJoker : public testing::TestWithParam<int> {
 protected:
  static constexpr int kTall = 240;
  static CardArt& art() {
    static CardArt a(find_deck_root());
    return a;
  }
  int width() const { return static_cast<int>(std::lround(kTall * art().face_aspect(GetParam()))); }
  Pixels face(int index) const { return art().render_face(GetParam(), index, width(), kTall); }
  static double distance(const std::uint8_t* a, const std::uint8_t* b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }
  // Colours in bins of 32 per channel, counted over the middle of a card
  // where it differs from the paper; `total` counts the pixels binned.
  struct Inks {
    std::map<int, int> bins;
    int total = 0;
  };
  static int bin(const std::uint8_t* c) { return (c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5); }
  static void count_inks(const Pixels& p, const std::uint8_t* paper, Inks& into) {
    for (int y = p.height / 4; y < 3 * p.height / 4; ++y)
      for (int x = p.width / 4; x < 3 * p.width / 4; ++x) {
        const std::uint8_t* c = p.at(x, y);
        if (c[3] < 200 || distance(c, paper) < 40) continue;
        ++into.bins[bin(c)];
        ++into.total;
      }
  }
  // The share of `inks` in bins next to `b` (one bin either way per channel).
  static double share_near(const Inks& inks, int b) {
    int n = 0;
    for (const auto& [k, v] : inks.bins)
      if (std::abs((k >> 6) - (b >> 6)) <= 1 && std::abs(((k >> 3) & 7) - ((b >> 3) & 7)) <= 1 && std::abs((k & 7) - (b & 7)) <= 1)
        n += v;
    return inks.total ? static_cast<double>(n) / inks.total : 0;
  }
  // The share of the top left corner (where the index stands) that is not paper.
  double corner_ink(const Pixels& p, const std::uint8_t* paper) const {
    int n = 0, inked = 0;
    for (int y = kTall * 4 / 100; y < kTall * 30 / 100; ++y)
      for (int x = width() * 3 / 100; x < width() * 17 / 100; ++x, ++n)
        if (distance(p.at(x, y), paper) > 60) ++inked;
    return static_cast<double>(inked) / n;
  }
};

TEST_P(DrawnJoker, IsPrintedOnTheDecksPaperWithAnIndexInTheCorner) {
  const Pixels joker = face(kJokerIndex), two = face(0);
  // The margin above the figure, where every card shows its paper.
  const int x = width() / 2, y = kTall * 35 / 1000;
  EXPECT_LT(distance(joker.at(x, y), two.at(x, y)), 32) << "the joker's paper is not the deck's";
  EXPECT_GT(corner_ink(two, two.at(x, y)), 0.1) << "the deck's cards carry no corner index here";
  EXPECT_GT(corner_ink(joker, joker.at(x, y)), 0.1) << "the joker has no corner index";
}

TEST_P(DrawnJoker, IsInkedInTheColoursOfTheDecksCourtCards) {
  const Pixels joker = face(kJokerIndex), two = face(0);
  const std::uint8_t* paper = two.at(width() / 2, kTall * 35 / 1000);
  Inks ours, courts;
  count_inks(joker, paper, ours);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank : {9, 10, 11}) count_inks(face(suit * 13 + rank), paper, courts);  // jack, queen, king
  ASSERT_GT(ours.total, 0);
  // Nearly all of the joker's ink is in colours the courts use somewhere.
  int matched = 0;
  for (const auto& [b, n] : ours.bins)
    if (share_near(courts, b) >= 0.005) matched += n;
    else if (n > ours.total / 20)
      ADD_FAILURE() << "the joker inks " << 100 * n / ours.total << "% in a colour no court card of the deck uses (bin "
                    << (b >> 6) << "," << ((b >> 3) & 7) << "," << (b & 7) << ")";
  EXPECT_GT(static_cast<double>(matched) / ours.total, 0.9);
}

std::vector<int> drawn_joker_sets() {
  std::vector<int> out;
  for (std::size_t s = 0; s < face_sets().size(); ++s)
    if (face_sets()[s].joker_id.empty()) out.push_back(static_cast<int>(s));
  return out;
}

INSTANTIATE_TEST_SUITE_P(Sets, DrawnJoker, testing::ValuesIn(drawn_joker_sets()), [](const auto& info) {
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
