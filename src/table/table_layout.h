#pragma once
// Where everything on the table goes, for a table of 4, 6 or 8 seats on the
// 1920 x 1080 canvas (origin at the centre, y up), or on a taller canvas of
// the same width (a tall window, engine/canvas_size.h). The scene builder
// places the seats, the trick slots, the hand, the badge, the bubbles and the
// panels from here only, and the layout test checks the rules the places
// keep: no two trick cards overlap, the middle stays free for the trump badge,
// no card a seat shows lies over a name, and nothing leaves the canvas.
//
// On a taller canvas the table keeps its landscape arrangement and spreads it
// over the height: what sits along the top edge (the table's information, the
// badge, the top seats) keeps to the top edge, what sits along the bottom
// (the human's seat and hand, the table's buttons) to the bottom, the side
// seats move apart, and the trick grows into the room between.

#include <vector>

#include "engine/math.h"

namespace zorvi::game {

// An upright rectangle on the canvas, by its centre and its size.
struct LayoutRect {
  engine::Vec2 centre;
  engine::Vec2 size;
  constexpr float left() const { return centre.x - size.x / 2; }
  constexpr float right() const { return centre.x + size.x / 2; }
  constexpr float bottom() const { return centre.y - size.y / 2; }
  constexpr float top() const { return centre.y + size.y / 2; }
  bool overlaps(const LayoutRect& o) const {
    return left() < o.right() && o.left() < right() && bottom() < o.top() && o.bottom() < top();
  }
  bool inside(const LayoutRect& o) const {
    return left() >= o.left() && right() <= o.right() && bottom() >= o.bottom() && top() <= o.top();
  }
};

// Where the score board's pieces stand, for a table of `seats` seats (the
// panel's centre is the origin, y up). The panel is as tall as its rows
// ask: the titles, one row a seat in each team's column, the totals, and
// the buttons inside its lower border.
struct ScoreBoardLayout {
  static constexpr float kWidth = 1400;
  float height = 0;
  float rowStep = 0;     // between two rows' centres
  float firstRow = 0;    // the centre of each column's first row
  float dealNumber = 0;  // the centres of the texts and the buttons
  float results = 0;
  float info = 0;
  float buttons = 0;
  float dividerTop = 0;
  float dividerBottom = 0;

  static ScoreBoardLayout forSeats(int seats);
  float top() const { return height / 2; }
  float bottom() const { return -height / 2; }
};

// Where a panel shown over the table goes: its centre on the canvas and the
// scale it is drawn at (its pieces keep their places inside it).
struct PanelPlace {
  engine::Vec2 centre;
  float scale = 1;
  engine::Vec2 size;  // at scale 1
  LayoutRect rect() const { return {centre, size * scale}; }
};

// The parts of one seat, relative to its anchor (the avatar's centre for a
// bot, the human seat's origin for the human).
struct SeatPlace {
  engine::Vec3 anchor;      // on the canvas
  engine::Vec3 picture;     // the avatar (and its team ring and turn glow)
  engine::Vec3 name;        // the name plate and label
  engine::Vec3 marker;      // the turn marker, beside the avatar, pointing at it
  float markerTurn = 0;     // degrees about z: 0 points down, 90 right, -90 left
  engine::Vec3 bubble;      // the speech bubble
  engine::Vec3 hand;        // where the seat's cards are shown and fly to
  engine::Vec3 hiddenCard;  // where a hidden card spins
};

// The parts of a bot seat at `anchor`: everything it shows toward the middle.
SeatPlace botSeatPlace(engine::Vec3 anchor);

struct TableLayout {
  static constexpr float kCanvasW = 1920, kCanvasH = 1080;
  static constexpr engine::Vec2 kPictureSize{120, 120};
  static constexpr engine::Vec2 kRingSize{150, 150};
  static constexpr engine::Vec2 kGlowSize{190, 190};
  static constexpr engine::Vec2 kNameSize{210, 38};
  static constexpr engine::Vec2 kMarkerSize{64, 64};
  static constexpr engine::Vec2 kBubbleSize{300, 96};
  static constexpr engine::Vec2 kHandCardSize{140, 214.8f};
  static constexpr float kHandSpacing = 80;
  static constexpr float kLegalRise = 18;  // a playable card stands this much above the row
  static constexpr float kHiddenCardScale = 0.6f;  // a bot's hidden card spins at this times the trick size
  static constexpr engine::Vec3 kPile{0, 40, 0};
  static constexpr engine::Vec3 kPot{330, -215, 0};  // its amount shows above the chips
  static constexpr engine::Vec3 kHumanSeat{0, -330, 0};
  static constexpr engine::Vec3 kHumanHand{0, -90, 0};  // relative to the human seat
  static constexpr engine::Vec3 kBadgeCorner{870, 470, 0};
  static constexpr engine::Vec2 kBadgeSize{110, 110};
  static constexpr float kBadgeBigScale = 1.3f;
  static constexpr int kMostCards = 13;  // the largest hand
  // The panels, on the landscape canvas (followEdge places them on a taller one).
  static constexpr LayoutRect kInfoStrip{{-735, 503}, {420, 60}};   // the deck count, the mode, the jokers
  static constexpr LayoutRect kScorePanel{{-735, 388}, {420, 170}};
  static constexpr LayoutRect kControls{{850, -409.5f}, {200, 239}};  // Menu, Pause, Bots' cards
  static constexpr LayoutRect kResultPanel{{0, 0}, {1000, 560}};
  static constexpr LayoutRect kScoreBoard{{0, 0}, {1400, 860}};  // the tallest board, at 8 seats
  static constexpr LayoutRect kBalancePlate{{-410, 503}, {190, 56}};  // the player's coins
  static constexpr LayoutRect kLastTrickButton{{-815, 275}, {190, 64}};
  // The trump's name and the line explaining it, under the badge's corner
  // (their centres relative to it).
  static constexpr LayoutRect kTrumpName{{-80, -78}, {260, 40}};
  static constexpr LayoutRect kTrumpCaption{{-110, -170}, {360, 110}};
  // The least room left between a panel shown over the table and what it
  // must not cover, and between the panel and the window's edge.
  static constexpr float kPanelClearance = 6;

  int seats = 4;
  float canvasH = kCanvasH;               // the canvas's height; its width is always kCanvasW
  std::vector<SeatPlace> bots;            // seat 1 first
  SeatPlace human;
  std::vector<engine::Vec3> trickSlots;   // on the canvas, seat 1 first, the human's last
  float trickScale = 1;                   // a trick card is the trick size times this
  float handScale = 1;                    // the human's hand, its cards and their spacing
  engine::Vec3 pot = kPot;
  engine::Vec3 badgeCorner = kBadgeCorner;
  engine::Vec2 tableTop{1500, 860};       // the table top's size, round the middle
  engine::Vec3 hintButton{-655, -350, 0};  // beside the hand; over the human's picture in a tall window
  static constexpr engine::Vec2 kHintButtonSize{170, 76};

  static TableLayout forSeats(int seats, float canvasHeight = kCanvasH);

  // How far the canvas reaches beyond the landscape one above (and below).
  float extra() const { return (canvasH - kCanvasH) / 2; }
  // Where an object placed for the landscape canvas goes on this one: near
  // the top edge it keeps to the top edge, near the bottom to the bottom; the
  // middle stays. The identity on the landscape canvas.
  engine::Vec3 followEdge(engine::Vec3 landscape) const;

  // Rectangles on the canvas, for placing and for checking.
  LayoutRect trickCard(int seat) const;      // seat 1..seats
  LayoutRect nameOf(int seat) const;
  LayoutRect pictureOf(int seat) const;
  const SeatPlace& place(int seat) const;
  LayoutRect badgeBig() const { return {{0, 0}, kBadgeSize * kBadgeBigScale}; }
  LayoutRect handRow(int cards, bool raised) const;
  static LayoutRect canvas() { return {{0, 0}, {kCanvasW, kCanvasH}}; }
  LayoutRect window() const { return {{0, 0}, {kCanvasW, canvasH}}; }  // the whole canvas of this layout
  LayoutRect followEdge(LayoutRect landscape) const {
    const engine::Vec3 c = followEdge(engine::Vec3{landscape.centre.x, landscape.centre.y, 0});
    return {{c.x, c.y}, landscape.size};
  }
  // What a player reads on the table and a panel shown over it leaves in
  // sight: the table's information, the score, the coins, the last-trick
  // button, the trump badge with its name and caption, every seat's picture
  // and name, the table's buttons.
  std::vector<LayoutRect> readable() const;
  // A panel of `size`, centred in the middle where it covers none of that,
  // else moved (up or down) as little as it needs, and drawn smaller only
  // when no place of the band between fits it whole.
  PanelPlace clearPlace(engine::Vec2 size) const;
  // The game's result, then the score board, over the table.
  PanelPlace resultPanel() const { return clearPlace(kResultPanel.size); }
  PanelPlace scoreBoard() const;
};

}  // namespace zorvi::game
