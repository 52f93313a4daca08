// The rules the table's places keep, for every table size: what a player must
// read is never under a card, the trick cards lie apart, the middle is free for
// the trump badge, everything stays on the canvas.
#include "table/table_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/canvas_size.h"

namespace zorvi::game {
namespace {

class TableLayoutRules : public ::testing::TestWithParam<int> {
 protected:
  TableLayout t = TableLayout::forSeats(GetParam());
  LayoutRect part(int seat, engine::Vec3 offset, engine::Vec2 size) const {
    const SeatPlace& p = t.place(seat);
    return {{p.anchor.x + offset.x, p.anchor.y + offset.y}, size};
  }
  // The chips and their amount above them.
  LayoutRect pot() const { return {{TableLayout::kPot.x, TableLayout::kPot.y + 15}, {200, 150}}; }
};

TEST_P(TableLayoutRules, TrickCardsLieApartAroundAFreeMiddle) {
  ASSERT_EQ(static_cast<int>(t.trickSlots.size()), t.seats);
  for (int a = 1; a <= t.seats; ++a) {
    EXPECT_FALSE(t.trickCard(a).overlaps(t.badgeBig())) << "seat " << a << " under the badge";
    EXPECT_FALSE(t.trickCard(a).overlaps(pot())) << "seat " << a << " on the pot";
    for (int b = a + 1; b <= t.seats; ++b)
      EXPECT_FALSE(t.trickCard(a).overlaps(t.trickCard(b))) << "seats " << a << " and " << b;
  }
}

TEST_P(TableLayoutRules, NoCardLiesOverANameOrAPicture) {
  for (int s = 1; s <= t.seats; ++s) {
    const SeatPlace& p = t.place(s);
    // A spinning hidden card sweeps a circle: its square of the card's half diagonal.
    const float sweep = s == t.seats ? 230 : 230 * TableLayout::kHiddenCardScale;
    const LayoutRect hidden = part(s, p.hiddenCard, {sweep, sweep});
    const LayoutRect shown = part(s, p.hand, TableLayout::kHandCardSize);  // the first-dealer draw
    for (int o = 1; o <= t.seats; ++o) {
      EXPECT_FALSE(t.trickCard(s).overlaps(t.nameOf(o))) << "trick card " << s << " on the name of " << o;
      EXPECT_FALSE(t.trickCard(s).overlaps(t.pictureOf(o))) << "trick card " << s << " on the picture of " << o;
      EXPECT_FALSE(hidden.overlaps(t.nameOf(o))) << "hidden card of " << s << " on the name of " << o;
      if (s != t.seats) {
        EXPECT_FALSE(shown.overlaps(t.nameOf(o))) << "drawn card of " << s << " on the name of " << o;
      }
    }
  }
}

TEST_P(TableLayoutRules, TheRaisedHandStaysBelowTheTrickAndTheBubble) {
  const LayoutRect hand = t.handRow(13, /*raised=*/true);
  for (int s = 1; s <= t.seats; ++s) EXPECT_FALSE(hand.overlaps(t.trickCard(s))) << "seat " << s;
  EXPECT_FALSE(hand.overlaps(part(t.seats, t.human.bubble, TableLayout::kBubbleSize)));
  EXPECT_FALSE(hand.overlaps(pot()));
}

TEST_P(TableLayoutRules, BubblesCoverNoNameAndEverythingStaysOnTheCanvas) {
  for (int s = 1; s <= t.seats; ++s) {
    const SeatPlace& p = t.place(s);
    const LayoutRect bubble = part(s, p.bubble, TableLayout::kBubbleSize);
    EXPECT_TRUE(bubble.inside(TableLayout::canvas())) << "bubble of " << s;
    EXPECT_TRUE(t.nameOf(s).inside(TableLayout::canvas())) << "name of " << s;
    EXPECT_TRUE(part(s, p.marker, TableLayout::kMarkerSize).inside(TableLayout::canvas())) << "marker of " << s;
    for (int o = 1; o <= t.seats; ++o)
      EXPECT_FALSE(part(s, p.marker, TableLayout::kMarkerSize).overlaps(t.nameOf(o))) << "marker of " << s << " on the name of " << o;
    for (int o = 1; o <= t.seats; ++o) {
      EXPECT_FALSE(bubble.overlaps(t.nameOf(o))) << "bubble of " << s << " on the name of " << o;
      if (o != s) {
        EXPECT_FALSE(bubble.overlaps(t.pictureOf(o))) << "bubble of " << s << " on the picture of " << o;
      }
    }
  }
}

TEST(TableLayout, TheTrickIsLargestAtFourSeats) {
  EXPECT_GT(TableLayout::forSeats(4).trickScale, 1.0f);
  EXPECT_GT(TableLayout::forSeats(4).trickScale, TableLayout::forSeats(6).trickScale);
  EXPECT_GT(TableLayout::forSeats(6).trickScale, TableLayout::forSeats(8).trickScale);
}

INSTANTIATE_TEST_SUITE_P(Seats, TableLayoutRules, ::testing::Values(4, 6, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Seats"; });

// The same table in windows of several shapes: the two landscape sizes get
// the landscape canvas, the tall 1080 x 1350 window a taller one (and 3:4 the
// tallest), and on each the names stay clear, the hand and the panels stay
// inside the window.
struct WindowShape {
  const char* name;
  int width, height;
};
constexpr WindowShape kShapes[] = {{"1280x720", 1280, 720},
                                   {"1920x1080", 1920, 1080},
                                   {"1080x1350", 1080, 1350},
                                   {"1080x1440", 1080, 1440}};  // 3:4, the tallest canvas

class TableInWindow : public ::testing::TestWithParam<std::tuple<int, WindowShape>> {
 protected:
  const WindowShape shape = std::get<1>(GetParam());
  TableLayout t = TableLayout::forSeats(std::get<0>(GetParam()),
                                        engine::canvas_for_window(shape.width, shape.height).y);
  LayoutRect part(int seat, engine::Vec3 offset, engine::Vec2 size) const {
    const SeatPlace& p = t.place(seat);
    return {{p.anchor.x + offset.x, p.anchor.y + offset.y}, size};
  }
  LayoutRect pot() const { return {{t.pot.x, t.pot.y + 15}, {200, 150}}; }
  // What a seat shows over the table: its trick card, the card it draws for
  // the first deal, its hidden card sweeping round, its bubble.
  std::vector<std::pair<std::string, LayoutRect>> covers(int s) const {
    const SeatPlace& p = t.place(s);
    const float sweep = s == t.seats ? 230 : 230 * TableLayout::kHiddenCardScale;
    std::vector<std::pair<std::string, LayoutRect>> out = {
        {"trick card", t.trickCard(s)},
        {"hidden card", part(s, p.hiddenCard, {sweep, sweep})},
        {"bubble", part(s, p.bubble, TableLayout::kBubbleSize)}};
    if (s != t.seats) out.emplace_back("drawn card", part(s, p.hand, TableLayout::kHandCardSize));
    return out;
  }
};

TEST_P(TableInWindow, NoNameLiesUnderACardOrABubble) {
  const LayoutRect hand = t.handRow(TableLayout::kMostCards, /*raised=*/true);
  const LayoutRect hint{{t.hintButton.x, t.hintButton.y}, TableLayout::kHintButtonSize};
  EXPECT_FALSE(hint.overlaps(hand)) << "the hint button on the hand";
  EXPECT_FALSE(hint.overlaps(part(t.seats, t.human.bubble, TableLayout::kBubbleSize))) << "the hint button under the bubble";
  EXPECT_TRUE(hint.inside(t.window()));
  for (int o = 1; o <= t.seats; ++o) {
    EXPECT_FALSE(hint.overlaps(t.nameOf(o))) << "the hint button on the name of " << o;
    EXPECT_FALSE(hand.overlaps(t.nameOf(o))) << "the hand on the name of " << o;
    EXPECT_FALSE(hand.overlaps(part(o, t.place(o).picture, TableLayout::kGlowSize))) << "the hand on the picture of " << o;
    EXPECT_FALSE(hand.overlaps(part(o, t.place(o).marker, TableLayout::kMarkerSize))) << "the hand on the turn marker of " << o;
  }
  for (int s = 1; s <= t.seats; ++s)
    for (const auto& [what, r] : covers(s))
      for (int o = 1; o <= t.seats; ++o) {
        EXPECT_FALSE(r.overlaps(t.nameOf(o))) << what << " of " << s << " on the name of " << o;
        if (what == "trick card") {
          EXPECT_FALSE(r.overlaps(t.pictureOf(o))) << what << " of " << s << " on the picture of " << o;
        }
      }
}

TEST_P(TableInWindow, TheTrickLiesApartClearOfTheBadgeThePotAndTheHand) {
  const LayoutRect hand = t.handRow(TableLayout::kMostCards, /*raised=*/true);
  for (int a = 1; a <= t.seats; ++a) {
    EXPECT_FALSE(t.trickCard(a).overlaps(t.badgeBig())) << "seat " << a;
    EXPECT_FALSE(t.trickCard(a).overlaps(pot())) << "seat " << a;
    EXPECT_FALSE(t.trickCard(a).overlaps(hand)) << "seat " << a;
    for (int b = a + 1; b <= t.seats; ++b) EXPECT_FALSE(t.trickCard(a).overlaps(t.trickCard(b))) << a << " and " << b;
  }
  EXPECT_FALSE(hand.overlaps(pot()));
  EXPECT_FALSE(hand.overlaps(part(t.seats, t.human.bubble, TableLayout::kBubbleSize)));
}

TEST_P(TableInWindow, TheHandThePanelsAndEverySeatStayInsideTheWindow) {
  const LayoutRect window = t.window();
  EXPECT_TRUE(t.handRow(TableLayout::kMostCards, /*raised=*/true).inside(window));
  for (const LayoutRect& panel : {TableLayout::kInfoStrip, TableLayout::kScorePanel, TableLayout::kControls,
                                  TableLayout::kResultPanel, TableLayout::kScoreBoard})
    EXPECT_TRUE(t.followEdge(panel).inside(window)) << "the panel at " << panel.centre.x << ", " << panel.centre.y;
  EXPECT_TRUE(LayoutRect({t.badgeCorner.x, t.badgeCorner.y}, TableLayout::kBadgeSize).inside(window));
  for (int s = 1; s <= t.seats; ++s) {
    const SeatPlace& p = t.place(s);
    EXPECT_TRUE(t.nameOf(s).inside(window)) << "name of " << s;
    EXPECT_TRUE(part(s, p.picture, TableLayout::kGlowSize).inside(window)) << "picture of " << s;
    EXPECT_TRUE(part(s, p.marker, TableLayout::kMarkerSize).inside(window)) << "marker of " << s;
    EXPECT_TRUE(part(s, p.bubble, TableLayout::kBubbleSize).inside(window)) << "bubble of " << s;
    EXPECT_TRUE(t.trickCard(s).inside(window)) << "trick card of " << s;
  }
}

// The result and the score board, shown over the table, leave in sight what
// a player reads there, and the board is drawn smaller only where the window
// leaves no room for it whole: full size in a tall window, not much below it
// in a landscape one, where its texts must stay readable at 1280 x 720.
TEST_P(TableInWindow, ThePanelsOverTheTableCoverNothingAPlayerReads) {
  const engine::Vec2 corner{t.badgeCorner.x, t.badgeCorner.y};
  std::vector<std::pair<std::string, LayoutRect>> read = {
      {"the table's information", t.followEdge(TableLayout::kInfoStrip)},
      {"the score panel", t.followEdge(TableLayout::kScorePanel)},
      {"the coins", t.followEdge(TableLayout::kBalancePlate)},
      {"the last-trick button", t.followEdge(TableLayout::kLastTrickButton)},
      {"the table's buttons", t.followEdge(TableLayout::kControls)},
      {"the trump badge", {corner, TableLayout::kBadgeSize}},
      {"the trump's name", {corner + TableLayout::kTrumpName.centre, TableLayout::kTrumpName.size}},
      {"the trump's caption", {corner + TableLayout::kTrumpCaption.centre, TableLayout::kTrumpCaption.size}}};
  for (int s = 1; s <= t.seats; ++s) {
    read.emplace_back("the name of " + std::to_string(s), t.nameOf(s));
    read.emplace_back("the picture of " + std::to_string(s), part(s, t.place(s).picture, TableLayout::kGlowSize));
  }
  const std::pair<const char*, PanelPlace> panels[] = {{"the result panel", t.resultPanel()},
                                                       {"the score board", t.scoreBoard()}};
  for (const auto& [panel, at] : panels) {
    EXPECT_TRUE(at.rect().inside(t.window())) << panel;
    for (const auto& [what, r] : read) EXPECT_FALSE(at.rect().overlaps(r)) << panel << " on " << what;
  }
  EXPECT_EQ(t.scoreBoard().size.y, ScoreBoardLayout::forSeats(t.seats).height);
  EXPECT_EQ(t.resultPanel().scale, 1.0f);
  if (shape.height > shape.width) EXPECT_EQ(t.scoreBoard().scale, 1.0f);
  else EXPECT_GE(t.scoreBoard().scale, 0.88f);
}

// The tall window's room goes to the trick: larger than on the landscape canvas.
TEST_P(TableInWindow, ATallWindowShowsALargerTrick) {
  const float landscape = TableLayout::forSeats(t.seats).trickScale;
  if (shape.height > shape.width) EXPECT_GT(t.trickScale, landscape * 1.3f);
  else EXPECT_EQ(t.trickScale, landscape);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TableInWindow, ::testing::Combine(::testing::Values(4, 6, 8), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "SeatsIn" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zorvi::game
