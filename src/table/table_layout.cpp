#include "table/table_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "table/trick_helper.h"

namespace zorvi::game {

using engine::Vec2;
using engine::Vec3;

namespace {

// The bot seats of each table size, seat 1 first, going round the table from
// the human's left.
std::vector<Vec3> botAnchors(int seats) {
  switch (seats) {
    case 6: return {{-800, -140}, {-430, 400}, {0, 400}, {430, 400}, {800, -140}};
    case 8: return {{-830, -150}, {-830, 150}, {-430, 400}, {0, 420}, {430, 400}, {830, 150}, {830, -150}};
    default: return {{-800, 40}, {0, 420}, {800, 40}};
  }
}

// Each seat's card in the trick lies on its seat's side of a ring round the
// middle, which stays free for the trump badge shown big. Four seats get large
// cards on a wide felt; eight get smaller ones, still apart.
std::vector<Vec3> slots(int seats) {
  switch (seats) {
    case 6: return {{-385, -30}, {-245, 150}, {0, 190}, {245, 150}, {385, -30}, {0, -170}};
    case 8:
      return {{-420, -45}, {-420, 130}, {-220, 175}, {0, 200}, {220, 175}, {420, 130}, {420, -45}, {0, -165}};
    default: return {{-265, 30}, {0, 195}, {265, 30}, {0, -180}};
  }
}

float slotScale(int seats) {
  switch (seats) {
    case 6: return 0.9f;
    case 8: return 0.8f;
    default: return 1.1f;
  }
}

// A bot's parts: the name under the avatar, the bubble and the cards it shows
// toward the middle of the table, the turn marker on the outer side.
}  // namespace

SeatPlace botSeatPlace(Vec3 anchor) {
  SeatPlace p;
  p.anchor = anchor;
  p.name = {0, -95, 0};
  const bool top = std::abs(anchor.x) < 700;  // the side seats sit at the window's sides
  const float inward = anchor.x > 1 ? -1.0f : 1.0f;  // toward the middle; the top middle seat counts as left
  if (top) {
    // Beside the picture on the outer side, pointing at it.
    p.marker = {-inward * 108, 0, 0};
    p.markerTurn = inward > 0 ? 90.0f : -90.0f;
    p.bubble = {inward * 200, 30, 0};
    p.hand = {0, -235, 0};
    p.hiddenCard = {inward * 175, 10, 0};
  } else {
    // At the window's side: above the picture, pointing down at it.
    p.marker = {0, 104, 0};
    p.markerTurn = 0;
    p.bubble = {inward * 220, 60, 0};
    p.hand = {inward * 215, -40, 0};
    p.hiddenCard = {inward * 175, 10, 0};
  }
  return p;
}

namespace {

SeatPlace humanPlace() {
  SeatPlace p;
  p.anchor = TableLayout::kHumanSeat;
  p.picture = {-830, -60, 0};
  p.name = {-830, -155, 0};
  p.marker = {-722, -60, 0};
  p.markerTurn = -90;
  p.bubble = {-540, 95, 0};
  p.hand = TableLayout::kHumanHand;
  p.hiddenCard = {560, 160, 0};
  return p;
}

LayoutRect at(const SeatPlace& p, Vec3 part, Vec2 size) {
  return {{p.anchor.x + part.x, p.anchor.y + part.y}, size};
}

// How the trick grows on a taller canvas, at the full extra height of a 4:5
// window: its cards by `card`, the distances of its slots from the pile
// across by `across` and up and down by `along`.
struct TrickGrowth {
  float card, across, along;
};

TrickGrowth trickGrowth(int seats) {
  switch (seats) {
    case 6: return {0.65f, 0.2f, 0.9f};
    case 8: return {0.6f, 0.12f, 0.85f};
    default: return {0.8f, 0.2f, 0.75f};
  }
}

// How far the side seats move away from the middle, up or down, at the full
// extra height.
float sideSpread(int seats) {
  switch (seats) {
    case 6: return 0.35f;
    case 8: return 0.45f;
    default: return 0;
  }
}

constexpr float kFullExtra = 660;  // the extra height above the middle of a 1080 x 1350 window
constexpr float kEdgeBand = 250;   // farther from the middle than this, a place keeps to its edge
constexpr float kHandGrowth = 0.25f;  // the hand's growth at the full extra height: clear of the turn marker beside it

}  // namespace

TableLayout TableLayout::forSeats(int seats, float canvasHeight) {
  TableLayout t;
  t.seats = seats == 6 || seats == 8 ? seats : 4;
  t.canvasH = canvasHeight > kCanvasH ? canvasHeight : kCanvasH;
  const float d = t.extra();
  const float u = d / kFullExtra;
  for (Vec3 a : botAnchors(t.seats)) {
    if (a.y > 300) a.y += d * 0.8f;                      // the top seats, toward the top edge
    else a.y += (a.y < 0 ? -d : d) * sideSpread(t.seats);  // the side seats, apart
    t.bots.push_back(botSeatPlace(a));
  }
  t.human = humanPlace();
  t.human.anchor.y -= d;
  if (d > 0) {
    // The hand grows as far as the human's name beside it allows, its bottom
    // where it was; the bubble and the hidden card stay above it.
    t.handScale = 1 + kHandGrowth * std::min(u, 1.0f);
    const float taller = kHandCardSize.y * (t.handScale - 1);
    t.human.hand.y += taller / 2;
    t.human.bubble.y += taller + kLegalRise * (t.handScale - 1);
    t.human.hiddenCard.y += taller;
    // The larger hand reaches where the hint button stands beside it.
    t.hintButton = {t.human.anchor.x + t.human.picture.x, t.human.anchor.y + t.human.picture.y + 150, 0};
  }
  t.trickSlots = slots(t.seats);
  t.trickScale = slotScale(t.seats);
  if (d > 0) {
    const TrickGrowth g = trickGrowth(t.seats);
    for (Vec3& c : t.trickSlots) {
      c.x = kPile.x + (c.x - kPile.x) * (1 + g.across * u);
      c.y = kPile.y + (c.y - kPile.y) * (1 + g.along * u);
    }
    t.trickScale *= 1 + g.card * u;
  }
  t.pot.y -= d * 0.5f;
  t.tableTop.y += 2 * d * 0.8f;
  t.badgeCorner = t.followEdge(kBadgeCorner);
  return t;
}

PanelPlace TableLayout::scoreBoard() const {
  return clearPlace({ScoreBoardLayout::kWidth, ScoreBoardLayout::forSeats(seats).height});
}

std::vector<LayoutRect> TableLayout::readable() const {
  std::vector<LayoutRect> out;
  for (const LayoutRect& r : {kInfoStrip, kScorePanel, kBalancePlate, kLastTrickButton, kControls})
    out.push_back(followEdge(r));
  const Vec2 corner{badgeCorner.x, badgeCorner.y};
  out.push_back({corner, kBadgeSize});
  out.push_back({corner + kTrumpName.centre, kTrumpName.size});
  out.push_back({corner + kTrumpCaption.centre, kTrumpCaption.size});
  for (int s = 1; s <= seats; ++s) {
    out.push_back(nameOf(s));
    out.push_back(at(place(s), place(s).picture, kGlowSize));
  }
  return out;
}

PanelPlace TableLayout::clearPlace(Vec2 size) const {
  const std::vector<LayoutRect> keep = readable();
  const float g = kPanelClearance;
  // The panel stays centred across. What lies beside it changes only where
  // it becomes narrow enough to clear a rectangle's inner edge: its full
  // size and those scales are the ones to try.
  std::vector<float> scales{1};
  for (const LayoutRect& r : keep) {
    const float s = 2 * (std::max(r.left(), -r.right()) - g) / size.x;
    if (s > 0 && s < 1) scales.push_back(s);
  }
  std::sort(scales.begin(), scales.end(), std::greater<>());
  PanelPlace best{{0, 0}, 0, size};
  for (float s : scales) {
    if (s < best.scale) break;  // no narrower try can fit larger
    const float half = s * size.x / 2;
    // What lies across the panel's width blocks these bands, up and down;
    // the panel goes into one of the free bands between them.
    std::vector<std::pair<float, float>> blocked;
    for (const LayoutRect& r : keep)
      if (r.left() < half + g && r.right() > -half - g) blocked.emplace_back(r.bottom() - g, r.top() + g);
    blocked.emplace_back(window().top() - g, window().top() + g);
    std::sort(blocked.begin(), blocked.end());
    float low = window().bottom() + g;
    for (const auto& [from, to] : blocked) {
      if (from > low) {
        const float fit = std::min(s, (from - low) / size.y);
        const float h = fit * size.y / 2;
        const engine::Vec2 centre{0, std::clamp(0.0f, low + h, from - h)};  // no farther from the middle than needed
        if (fit > best.scale || (fit == best.scale && std::abs(centre.y) < std::abs(best.centre.y))) best = {centre, fit, size};
      }
      low = std::max(low, to);
    }
  }
  return best;
}

ScoreBoardLayout ScoreBoardLayout::forSeats(int seats) {
  ScoreBoardLayout l;
  const int rows = seats >= 8 ? 4 : seats == 6 ? 3 : 2;
  l.rowStep = seats >= 8 ? 108.0f : seats == 6 ? 128.0f : 150.0f;
  // From the top down: the titles, the rows, the totals under the last one,
  // the buttons, and the margin under them.
  const float rowsSpan = l.rowStep * static_cast<float>(rows - 1);
  l.height = 230 + rowsSpan + 126 + 100 + 80;
  const float top = l.top();
  l.dealNumber = top - 38;
  l.results = top - 90;
  l.firstRow = top - 230;
  l.info = l.firstRow - rowsSpan - 126;
  l.buttons = l.info - 100;
  l.dividerTop = top - 140;
  l.dividerBottom = l.info - 80;
  return l;
}

Vec3 TableLayout::followEdge(Vec3 p) const {
  if (p.y > kEdgeBand) p.y += extra();
  else if (p.y < -kEdgeBand) p.y -= extra();
  return p;
}

const SeatPlace& TableLayout::place(int seat) const {
  if (seat >= 1 && seat < seats) return bots[static_cast<std::size_t>(seat - 1)];
  return human;
}

LayoutRect TableLayout::trickCard(int seat) const {
  const Vec3 c = trickSlots[static_cast<std::size_t>(seat - 1)];
  return {{c.x, c.y}, trickCardSize() * trickScale};
}

LayoutRect TableLayout::nameOf(int seat) const { return at(place(seat), place(seat).name, kNameSize); }
LayoutRect TableLayout::pictureOf(int seat) const { return at(place(seat), place(seat).picture, kRingSize); }

LayoutRect TableLayout::handRow(int cards, bool raised) const {
  const float w = (kHandSpacing * static_cast<float>(cards - 1) + kHandCardSize.x) * handScale;
  const float rise = raised ? kLegalRise * handScale : 0;
  return {{human.anchor.x + human.hand.x, human.anchor.y + human.hand.y + rise / 2},
          {w, kHandCardSize.y * handScale + rise}};
}

}  // namespace zorvi::game
