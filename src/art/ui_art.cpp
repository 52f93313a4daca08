// The trump badges and the pieces of the table and the menus. Buttons and
// panels are drawn at the size asked for, so their corners stay round and
// their borders thin however they are stretched.

#include <algorithm>
#include <cmath>
#include <map>

#include "art/own_art.h"
#include "art/pixels.h"
#include "art/svg_text.h"

namespace zorvi::art {

using svgtext::n;

namespace {

// `top` and `bottom` are the two ends of the face's gradient, while `edge` serves twice in
// button(): as the lip below the face and as its outline. The pointers are not owned; the table
// below fills them from string literals, which last for the whole run.
struct ButtonColours {
  const char* top;
  const char* bottom;
  const char* edge;
};

// The keys are the picture names that ui_svg looks up directly, so a row added here becomes a
// button there without a new branch. ui_names keeps its own list and needs the name as well. The
// map is built on the first call.
const std::map<std::string, ButtonColours>& button_colours() {
  static const std::map<std::string, ButtonColours> colours = {
      {"button_green", {"#6ad66a", "#1f9a3c", "#0f5c22"}},
      {"button_blue", {"#6cb6ff", "#2266d4", "#123a82"}},
      {"button_red", {"#ff7a6b", "#d12a2a", "#7a1010"}},
      {"button_gold", {"#ffe08a", "#e0a21b", "#8a5a06"}},
      {"button_grey", {"#d8dde6", "#8a93a3", "#4a5160"}},
  };
  return colours;
}

std::string button(const ButtonColours& c, double w, double h) {
  // Half the shorter side as radius gives fully round ends. At 300 x 100, r is 50 and depth is 7;
  // at a height of 20 the depth would be 1.4 and is raised to 2, so that the lip stays visible.
  const double r = std::min(h * 0.5, w * 0.5), depth = std::max(2.0, h * 0.07);
  std::string s = svgtext::open_svg(w, h);
  // The std::string wrapper is needed because the literal and c.top are both plain pointers, which
  // cannot be added.
  s += std::string("<defs><linearGradient id='face' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='") + c.top +
       "'/><stop offset='1' stop-color='" + c.bottom + "'/></linearGradient>"
       "<linearGradient id='gloss' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fff' stop-opacity='0.55'/>"
       "<stop offset='1' stop-color='#fff' stop-opacity='0.05'/></linearGradient></defs>";
  // The darker lip under the face makes it stand off the page.
  s += "<rect x='1' y='" + n(depth) + "' width='" + n(w - 2) + "' height='" + n(h - depth - 1) + "' rx='" + n(r) + "' fill='" + c.edge + "'/>";
  // The face is as tall as the lip but starts at y = 1 instead of `depth`, and it has to be drawn
  // second. At h = 100 the face ends at 93 and the lip at 99, so 6 units of the lip show below.
  s += "<rect x='1' y='1' width='" + n(w - 2) + "' height='" + n(h - depth - 1) + "' rx='" + n(r) +
       "' fill='url(#face)' stroke='" + c.edge + "' stroke-width='" + n(std::max(1.0, h * 0.025)) + "'/>";
  // The gloss is inset by half the radius on each side to sit within the round ends. At 300 x 100
  // it is 250 wide and about 39 high.
  const double gx = r * 0.5, gh = (h - depth) * 0.42;
  s += "<rect x='" + n(gx) + "' y='" + n(h * 0.07) + "' width='" + n(std::max(1.0, w - 2 * gx)) + "' height='" + n(gh) +
       "' rx='" + n(gh / 2) + "' fill='url(#gloss)'/>";
  return s + "</svg>";
}

std::string panel(double w, double h, bool light) {
  // Both values follow the shorter side within limits, so small panels keep a visible border and
  // large ones do not get a heavy one. At 800 x 600, r is 36 and b is 7.2 cut to 6; at 200 x 100
  // they would be 6 and 1.2 and are raised to 8 and 2.
  const double r = std::clamp(std::min(w, h) * 0.06, 8.0, 40.0), b = std::clamp(std::min(w, h) * 0.012, 2.0, 6.0);
  std::string s = svgtext::open_svg(w, h);
  // Both branches define their gradient under the same id, 'p', so the frame below can refer to it
  // whichever was chosen.
  if (light) {
    s += "<defs><linearGradient id='p' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fffaf0'/>"
         "<stop offset='1' stop-color='#f0e2c4'/></linearGradient></defs>";
  } else {
    s += "<defs><linearGradient id='p' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#2c2350'/>"
         "<stop offset='1' stop-color='#151030'/></linearGradient></defs>";
  }
  // SVG centres a stroke on the outline, so half of b falls outside the rectangle. The inset of b
  // / 2 keeps the whole border inside the picture.
  s += "<rect x='" + n(b / 2) + "' y='" + n(b / 2) + "' width='" + n(w - b) + "' height='" + n(h - b) + "' rx='" + n(r) +
       "' fill='url(#p)' stroke='#d9ad4c' stroke-width='" + n(b) + "'/>";
  // The fine inner line gets a smaller radius so that its corners follow the outer ones. With b =
  // 6 and r = 36 it lies 15 units in, with a radius of 24.
  s += "<rect x='" + n(b * 2.5) + "' y='" + n(b * 2.5) + "' width='" + n(w - b * 5) + "' height='" + n(h - b * 5) + "' rx='" +
       n(std::max(1.0, r - b * 2)) + "' fill='none' stroke='#f6e3a8' stroke-opacity='0.45' stroke-width='" + n(b * 0.4) + "'/>";
  return s + "</svg>";
}

// Draws one chip with (cx, cy) as the centre of its top face, and returns bare elements for
// chips() to wrap. The order is shadow, side, marks, top: the top has to come after the side,
// because it hides the straight line that closes the side's path.
std::string chip(double cx, double cy, const char* colour) {
  std::string s;
  s += "<ellipse cx='" + n(cx) + "' cy='" + n(cy + 8) + "' rx='46' ry='20' fill='#000' opacity='0.25'/>";
  s += "<path d='M" + n(cx - 46) + " " + n(cy) + " v10 a46 20 0 0 0 92 0 v-10 Z' fill='" + colour + "'/>";
  // The same side again in thin black shades any colour passed in, so a chip needs no second,
  // darker colour.
  s += "<path d='M" + n(cx - 46) + " " + n(cy) + " v10 a46 20 0 0 0 92 0 v-10 Z' fill='#000' opacity='0.25'/>";
  for (double dx : {-30.0, 0.0, 30.0})
    s += "<rect x='" + n(cx + dx - 5) + "' y='" + n(cy + 12) + "' width='10' height='8' fill='#fff' opacity='0.85'/>";
  s += "<ellipse cx='" + n(cx) + "' cy='" + n(cy) + "' rx='46' ry='20' fill='" + colour + "'/>";
  s += "<ellipse cx='" + n(cx) + "' cy='" + n(cy) + "' rx='46' ry='20' fill='none' stroke='#fff' stroke-width='7' stroke-dasharray='12 14' opacity='0.9'/>";
  s += "<ellipse cx='" + n(cx) + "' cy='" + n(cy) + "' rx='28' ry='12' fill='none' stroke='#fff' stroke-opacity='0.6' stroke-width='2'/>";
  return s;
}

std::string chips() {
  // The header is written out here because open_svg starts its viewBox at 0 0. The stacks span
  // about 32 to 164 across and 56 to 190 down, and this box of 168 units from 16, 36 leaves a
  // margin round them.
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200' viewBox='16 36 168 168'>";
  const char* colours[] = {"#1d6fd1", "#d62839", "#1f9a4c", "#d62839", "#222222", "#e0a21b"};
  // Two stacks: a tall one behind, a short one in front.
  for (int i = 0; i < 4; ++i) s += chip(118, 118 - i * 14, colours[i % 4]);
  // The offset of 3 makes this stack red, black and gold from the bottom up. Chips are drawn
  // upwards so that each covers the one below: with a side of 10 and a step of 14, a strip of 4
  // units of the lower top still shows at the front.
  for (int i = 0; i < 3; ++i) s += chip(78, 160 - i * 14, colours[(i + 3) % 6]);
  return s + "</svg>";
}

std::string coin() {
  std::string s = svgtext::open_svg(128, 128);
  s += "<defs><radialGradient id='g' cx='40%' cy='35%' r='70%'><stop offset='0' stop-color='#fff3b0'/><stop offset='0.5' stop-color='#f2c230'/>"
       "<stop offset='1' stop-color='#b07a0c'/></radialGradient></defs>";
  // The dark circle sits 4 units lower than the face and shows beneath it as the coin's thickness.
  s += "<circle cx='64' cy='66' r='58' fill='#8a5a06'/><circle cx='64' cy='62' r='58' fill='url(#g)'/>";
  s += "<circle cx='64' cy='62' r='44' fill='none' stroke='#a86f08' stroke-width='5'/>";
  // Suit outlines fill a 100-unit box, so at 0.48 this one is 48 wide; 40 + 24 and 38 + 24 put its
  // centre at 64, 62, the centre of the face. A new scale needs a new translation.
  s += "<path transform='translate(40 38) scale(0.48)' d='" + svgtext::suit_path(2) + "' fill='#c98a0a'/>";
  s += "<path d='M30 40 Q44 24 64 22' fill='none' stroke='#fff' stroke-opacity='0.7' stroke-width='5' stroke-linecap='round'/>";
  return s + "</svg>";
}

std::string turn_marker() {
  std::string s = svgtext::open_svg(128, 128);
  // By default a filter reaches only 10% beyond the shape, about 9 units here, and would cut the
  // blur off in a straight line. The wider area lets it fade out.
  s += "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fff1a8'/><stop offset='1' stop-color='#e09a12'/></linearGradient>"
       "<filter id='glow' x='-30%' y='-30%' width='160%' height='160%'><feGaussianBlur stdDeviation='6'/></filter></defs>";
  const std::string arrow = "M24 30 L104 30 Q112 30 108 38 L70 100 Q64 110 58 100 L20 38 Q16 30 24 30 Z";
  s += "<path d='" + arrow + "' fill='#ffd54a' opacity='0.8' filter='url(#glow)'/>";
  s += "<path d='" + arrow + "' fill='url(#g)' stroke='#9a5a00' stroke-width='4' stroke-linejoin='round'/>";
  s += "<path d='M34 38 L94 38 L84 54 L44 54 Z' fill='#fff' opacity='0.45'/>";
  return s + "</svg>";
}

std::string speech_bubble(double w, double h) {
  // Splits the height into bubble and tail. At h = 200 the tail is 40, the body ends at y = 154
  // and r is 36. Keeping r at or below 45% of the body leaves a straight piece between the upper
  // and lower corners.
  const double tail = std::min(h * 0.28, 40.0), body = h - tail - 6, r = std::min(body * 0.45, 36.0);
  std::string s = svgtext::open_svg(w, h);
  s += "<defs><filter id='sh' x='-10%' y='-10%' width='120%' height='140%'><feGaussianBlur stdDeviation='3'/></filter></defs>";
  // Runs clockwise from the top left, with the tail cut into the bottom edge between 32% and 20%
  // of the width. At 400 x 200 the edge goes left to 128, down to the tip at 64, 196 and back up
  // to 80, 154. The path expects w * 0.2 to be at least r + 3, which means 195 wide at the full
  // radius.
  const std::string shape = "M" + n(r + 3) + " 3 H" + n(w - r - 3) + " Q" + n(w - 3) + " 3 " + n(w - 3) + " " + n(r + 3) +
                            " V" + n(body - r) + " Q" + n(w - 3) + " " + n(body) + " " + n(w - r - 3) + " " + n(body) +
                            " H" + n(w * 0.32) + " L" + n(w * 0.16) + " " + n(h - 4) + " L" + n(w * 0.2) + " " + n(body) +
                            " H" + n(r + 3) + " Q3 " + n(body) + " 3 " + n(body - r) + " V" + n(r + 3) + " Q3 3 " + n(r + 3) + " 3 Z";
  s += "<path d='" + shape + "' transform='translate(0 3)' fill='#000' opacity='0.3' filter='url(#sh)'/>";
  s += "<path d='" + shape + "' fill='#ffffff' stroke='#3b3b5c' stroke-width='3' stroke-linejoin='round'/>";
  return s + "</svg>";
}

std::string team_ring(const char* light, const char* dark) {
  std::string s = svgtext::open_svg(256, 256);
  s += std::string("<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='") + light +
       "'/><stop offset='1' stop-color='" + dark + "'/></linearGradient></defs>";
  // A stroke of 16 on radius 118 covers 110 to 126. The two dark lines that follow are 2 wide on
  // radii 127 and 109, so they touch the band exactly and the outer one ends at the picture's
  // edge, 128. These four numbers have to change together.
  s += "<circle cx='128' cy='128' r='118' fill='none' stroke='url(#g)' stroke-width='16'/>";
  s += "<circle cx='128' cy='128' r='127' fill='none' stroke='#000' stroke-opacity='0.35' stroke-width='2'/>";
  s += "<circle cx='128' cy='128' r='109' fill='none' stroke='#000' stroke-opacity='0.35' stroke-width='2'/>";
  s += "<path d='M40 88 A100 100 0 0 1 128 16' fill='none' stroke='#fff' stroke-opacity='0.6' stroke-width='5' stroke-linecap='round'/>";
  return s + "</svg>";
}

// The loudspeaker itself ends at x = 74 and is the same in both states; `on` decides only what
// stands to its right, sound waves or a red cross.
std::string speaker(bool on) {
  std::string s = svgtext::open_svg(128, 128);
  s += "<path d='M20 48 H44 L74 22 V106 L44 80 H20 Z' fill='#ffffff' stroke='#2c2350' stroke-width='5' stroke-linejoin='round'/>";
  if (on)
    s += "<path d='M86 44 Q100 64 86 84 M98 30 Q122 64 98 98' fill='none' stroke='#ffffff' stroke-width='8' stroke-linecap='round'/>";
  else
    s += "<path d='M88 46 L118 82 M118 46 L88 82' stroke='#ff5a5a' stroke-width='10' stroke-linecap='round'/>";
  return s + "</svg>";
}

std::string close_button() {
  std::string s = svgtext::open_svg(128, 128);
  s += "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#ff7a6b'/><stop offset='1' stop-color='#c21f1f'/></linearGradient></defs>";
  s += "<circle cx='64' cy='68' r='56' fill='#6e0c0c'/><circle cx='64' cy='62' r='56' fill='url(#g)' stroke='#fff' stroke-width='6'/>";
  s += "<path d='M42 40 L86 84 M86 40 L42 84' stroke='#fff' stroke-width='14' stroke-linecap='round'/>";
  return s + "</svg>";
}

// A soft shadow for a card lying on the felt: draw it under the card,
// about a tenth larger and a little lower.
std::string card_shadow(double w, double h) {
  // The margin gives the blur room to fade inside the picture. For 200 x 280, m is 16, the blur
  // 7.2 and the dark rectangle 168 x 248.
  const double m = std::min(w, h) * 0.08;
  std::string s = svgtext::open_svg(w, h);
  s += "<defs><filter id='b' x='-20%' y='-20%' width='140%' height='140%'><feGaussianBlur stdDeviation='" + n(m * 0.45) +
       "'/></filter></defs>";
  s += "<rect x='" + n(m) + "' y='" + n(m) + "' width='" + n(w - 2 * m) + "' height='" + n(h - 2 * m) + "' rx='" +
       n(std::min(w, h) * 0.07) + "' fill='#000' opacity='0.55' filter='url(#b)'/>";
  return s + "</svg>";
}

// A plate behind a seat's name: dark and opaque, so a name reads on any felt
// or card; gold while it is the seat's turn.
std::string name_plate(double w, double h, bool turn) {
  const double r = h / 2, b = std::max(1.5, h * 0.06);
  std::string s = svgtext::open_svg(w, h);
  if (turn)
    s += "<defs><linearGradient id='p' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fff1a8'/>"
         "<stop offset='1' stop-color='#e6a51c'/></linearGradient></defs>";
  else
    s += "<defs><linearGradient id='p' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#2a2148'/>"
         "<stop offset='1' stop-color='#17112e'/></linearGradient></defs>";
  // The inset halves the border's overhang, and taking b / 2 off the radius keeps the ends true
  // half circles: at h = 50, b is 3, the rectangle is 47 high and its radius 23.5.
  s += "<rect x='" + n(b / 2) + "' y='" + n(b / 2) + "' width='" + n(w - b) + "' height='" + n(h - b) + "' rx='" + n(r - b / 2) +
       "' fill='url(#p)' stroke='" + (turn ? "#fff8d8" : "#d9ad4c") + "' stroke-width='" + n(b) + "'/>";
  return s + "</svg>";
}

// Two cards fanned, light on a dark panel: the column of tricks won.
std::string hands() {
  std::string s = svgtext::open_svg(128, 128);
  for (int k = 0; k < 2; ++k) {
    // The first card leans left and lies behind; the second leans right and is drawn over it.
    const double turn = k == 0 ? -14 : 10, dx = k == 0 ? -10 : 10;
    // The card is drawn round the origin, so it turns about its own centre and is then moved into
    // place. With the two transforms swapped it would swing round the picture's corner instead.
    s += "<g transform='translate(" + n(64 + dx) + " 66) rotate(" + n(turn) + ")'>";
    s += "<rect x='-30' y='-44' width='60' height='88' rx='8' fill='#fffaf0' stroke='#d9ad4c' stroke-width='5'/>";
    if (k == 1)
      s += "<path transform='translate(-18 -20) scale(0.36)' d='" + svgtext::suit_path(4) + "' fill='#1b1b2f'/>";
    s += "</g>";
  }
  return s + "</svg>";
}

// A gold ring with a soft glow round it, lit round the picture of the seat
// whose turn it is.
std::string turn_ring() {
  std::string s = svgtext::open_svg(256, 256);
  // The filter's area is measured from the circle without its stroke, 28 to 228. At 30% it covers
  // the whole picture, so the glow has no cut edge.
  s += "<defs><filter id='g' x='-30%' y='-30%' width='160%' height='160%'><feGaussianBlur stdDeviation='9'/></filter></defs>";
  s += "<circle cx='128' cy='128' r='100' fill='none' stroke='#ffd54a' stroke-width='30' opacity='0.9' filter='url(#g)'/>";
  s += "<circle cx='128' cy='128' r='100' fill='none' stroke='#fff4b8' stroke-width='9'/>";
  return s + "</svg>";
}

// A round glow, white at its heart, for tinting (the tens flashing, a winner).
std::string glow() {
  std::string s = svgtext::open_svg(128, 128);
  // With no radius given, the gradient reaches exactly to the circle's edge, where the opacity is
  // 0, so no rim shows when the glow is laid over something.
  s += "<defs><radialGradient id='g'><stop offset='0' stop-color='#fff' stop-opacity='1'/><stop offset='0.35' "
       "stop-color='#fff' stop-opacity='0.55'/><stop offset='1' stop-color='#fff' stop-opacity='0'/></radialGradient></defs>";
  s += "<circle cx='64' cy='64' r='64' fill='url(#g)'/>";
  return s + "</svg>";
}

// A four-pointed twinkle for particles.
std::string sparkle() {
  std::string s = svgtext::open_svg(128, 128);
  s += "<defs><radialGradient id='g'><stop offset='0' stop-color='#fff'/><stop offset='0.5' stop-color='#fff6c0' "
       "stop-opacity='0.9'/><stop offset='1' stop-color='#ffd54a' stop-opacity='0'/></radialGradient></defs>";
  s += "<circle cx='64' cy='64' r='30' fill='url(#g)' opacity='0.8'/>";
  // The control points lie close to the centre, which pulls the sides inwards and leaves four thin
  // points.
  s += "<path d='M64 4 C68 50 78 60 124 64 C78 68 68 78 64 124 C60 78 50 68 4 64 C50 60 60 50 64 4 Z' fill='#fffbe6'/>";
  return s + "</svg>";
}

// The fortune wheel: twelve sectors, sector i centred i x 30 degrees
// clockwise from the top, inside a gold rim with studs.
std::string wheel() {
  // Six colours go round twice, so opposite sectors match and neighbours differ, also where the
  // last meets the first. A sector count that is not a multiple of six may put equal colours side
  // by side.
  static const char* const kColours[] = {"#d6362f", "#f2a81d", "#2f8fd6", "#3fae4f", "#8e44ad", "#e8672a"};
  std::string s = svgtext::open_svg(512, 512);
  s += "<defs><radialGradient id='rim' cx='50%' cy='40%' r='60%'><stop offset='0' stop-color='#fff0a8'/>"
       "<stop offset='0.6' stop-color='#e0a21b'/><stop offset='1' stop-color='#8a5a06'/></radialGradient>"
       "<radialGradient id='hub'><stop offset='0' stop-color='#fff7d0'/><stop offset='1' stop-color='#c98a0a'/></radialGradient></defs>";
  s += "<circle cx='256' cy='256' r='252' fill='url(#rim)'/>";
  const double r = 222, pi = 3.14159265358979;
  // Turns an angle measured clockwise from the top into "x y". Sine gives x, and cosine is
  // subtracted because y grows downwards: 0 degrees is straight up and 90 is to the right.
  auto at = [&](double degrees, double radius) {
    const double a = degrees * pi / 180;
    return n(256 + radius * std::sin(a)) + " " + n(256 - radius * std::cos(a));
  };
  for (int i = 0; i < 12; ++i) {
    const double from = i * 30.0 - 15, to = i * 30.0 + 15;
    // Each sector goes from the centre to its first corner, along the rim and back. Sector 0 runs
    // from -15 to 15 degrees and starts at 198.54 41.56. The flags 0 1 pick the short arc drawn
    // clockwise; the other sweep would bend the edge inwards.
    s += "<path d='M256 256 L" + at(from, r) + " A" + n(r) + " " + n(r) + " 0 0 1 " + at(to, r) + " Z' fill='" +
         kColours[i % 6] + "' stroke='#fff4d0' stroke-width='3'/>";
  }
  s += "<circle cx='256' cy='256' r='" + n(r) + "' fill='none' stroke='#5a3a04' stroke-width='4'/>";
  for (int i = 0; i < 24; ++i) {
    // One stud every 15 degrees: even ones stand over the middle of a sector, odd ones over the
    // line between two. Radius 238 lies in the gold band between 222 and 252.
    const double a = i * 15.0 * pi / 180;
    s += "<circle cx='" + n(256 + 238 * std::sin(a)) + "' cy='" + n(256 - 238 * std::cos(a)) +
         "' r='6' fill='#fffbe6' stroke='#8a5a06' stroke-width='1.5'/>";
  }
  // Drawn after the sectors to cover the point where their tips meet.
  s += "<circle cx='256' cy='256' r='46' fill='url(#hub)' stroke='#8a5a06' stroke-width='5'/>";
  s += "<path transform='translate(232 232) scale(0.48)' d='" + svgtext::suit_path(3) + "' fill='#c8202a'/>";
  return s + "</svg>";
}

// The wheel's pointer, pointing down.
std::string wheel_pointer() {
  std::string s = svgtext::open_svg(128, 128);
  // The control point at y = -6 is above the picture, but the curve only comes as high as y = 9.
  s += "<path d='M64 122 L22 24 Q64 -6 106 24 Z' fill='#c8202a' stroke='#fff4d0' stroke-width='6' stroke-linejoin='round'/>";
  s += "<circle cx='64' cy='34' r='12' fill='#fff4d0'/>";
  return s + "</svg>";
}

// A wrapped present, for the calendar's later days.
std::string gift() {
  std::string s = svgtext::open_svg(128, 128);
  // The parts overlap, so the order matters: box, lid over its top, ribbon over both, and the bow
  // last.
  s += "<rect x='18' y='54' width='92' height='66' rx='6' fill='#2f8fd6' stroke='#123a82' stroke-width='4'/>";
  s += "<rect x='10' y='38' width='108' height='24' rx='5' fill='#4aa6ee' stroke='#123a82' stroke-width='4'/>";
  s += "<rect x='56' y='38' width='16' height='82' fill='#f2c230' stroke='#a86f08' stroke-width='3'/>";
  s += "<path d='M64 38 C40 6 22 28 44 38 Z M64 38 C88 6 106 28 84 38 Z' fill='#f2c230' stroke='#a86f08' stroke-width='3'/>";
  return s + "</svg>";
}

// A stack of coins.
std::string coin_stack() {
  std::string s = svgtext::open_svg(128, 128);
  for (int i = 0; i < 5; ++i) {
    // The centres run upwards from 104 to 40, and each coin covers part of the one before it.
    const double y = 104 - i * 16.0;
    s += "<ellipse cx='64' cy='" + n(y + 5) + "' rx='46' ry='14' fill='#8a5a06'/>";
    s += "<ellipse cx='64' cy='" + n(y) + "' rx='46' ry='14' fill='#f2c230' stroke='#a86f08' stroke-width='3'/>";
  }
  // The inner ring belongs on the top coin, so its 40 has to follow any change to the number of
  // coins or the step.
  s += "<ellipse cx='64' cy='40' rx='30' ry='8' fill='none' stroke='#fff3b0' stroke-width='3'/>";
  return s + "</svg>";
}

// A tick in a green disc: a day already taken.
std::string tick() {
  std::string s = svgtext::open_svg(128, 128);
  s += "<circle cx='64' cy='64' r='56' fill='#1f9a3c' stroke='#fff' stroke-width='6'/>";
  s += "<path d='M36 66 L56 86 L94 44' fill='none' stroke='#fff' stroke-width='14' stroke-linecap='round' stroke-linejoin='round'/>";
  return s + "</svg>";
}

}  // namespace

std::string badge_svg(int suit) {
  // suit_path draws a spade for any number it does not know, so without this check a wrong suit
  // would give a badge that looks right.
  if (suit < 1 || suit > 4) throw ArtError("no badge for suit " + std::to_string(suit));
  std::string s = svgtext::open_svg(256, 256);
  s += "<defs><linearGradient id='rim' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fff0a8'/><stop offset='0.5' stop-color='#d9a22a'/>"
       "<stop offset='1' stop-color='#8a5a06'/></linearGradient>"
       "<radialGradient id='disc' cx='45%' cy='35%' r='70%'><stop offset='0' stop-color='#ffffff'/><stop offset='1' stop-color='#e9e1cf'/></radialGradient>"
       "<linearGradient id='ink' x1='0' y1='0' x2='0' y2='1'>";
  // The 'ink' gradient is still open here; the branches supply only its stops, and the next piece
  // closes it.
  if (svgtext::suit_is_red(suit))
    s += "<stop offset='0' stop-color='#ff4a4a'/><stop offset='1' stop-color='#b30f1f'/>";
  else
    s += "<stop offset='0' stop-color='#4a4a5a'/><stop offset='1' stop-color='#0c0c14'/>";
  s += "</linearGradient><filter id='sh' x='-20%' y='-20%' width='140%' height='140%'><feGaussianBlur stdDeviation='5'/></filter></defs>";
  s += "<circle cx='128' cy='134' r='118' fill='#000' opacity='0.35' filter='url(#sh)'/>";
  s += "<circle cx='128' cy='128' r='118' fill='url(#rim)'/>";
  // Studs around the rim.
  for (int i = 0; i < 16; ++i) {
    // Sixteen studs, 22.5 degrees apart, on radius 106, halfway between the disc's 94 and the
    // rim's 118.
    const double a = i * 3.14159265 / 8;
    s += "<circle cx='" + n(128 + 106 * std::cos(a)) + "' cy='" + n(128 + 106 * std::sin(a)) + "' r='4' fill='#fff6c8' opacity='0.8'/>";
  }
  s += "<circle cx='128' cy='128' r='94' fill='url(#disc)' stroke='#8a5a06' stroke-width='4'/>";
  // At 1.3 the outline's box is 130 wide, and 63 + 65 centres it on 128.
  s += "<path transform='translate(63 63) scale(1.3)' d='" + svgtext::suit_path(suit) + "' fill='url(#ink)'/>";
  s += "<path d='M62 96 A72 72 0 0 1 128 46' fill='none' stroke='#fff' stroke-opacity='0.8' stroke-width='8' stroke-linecap='round'/>";
  return s + "</svg>";
}

// Each name here has a branch or a button row behind ui_svg, which throws for names it does not
// know, so a new picture has to be added in both places. Badges are not listed, as badge_svg makes
// them by suit.
const std::vector<std::string>& ui_names() {
  static const std::vector<std::string> names = {
      "button_green", "button_blue", "button_red", "button_gold", "button_grey", "panel", "panel_light",
      "chips", "coin", "turn_marker", "speech_bubble", "team_ring", "team_ring_1", "team_ring_2",
      "speaker_on", "speaker_off", "close", "card_shadow", "glow", "sparkle", "wheel", "wheel_pointer", "gift",
      "coin_stack", "tick", "name_plate", "name_plate_turn",
      "turn_ring", "hands"};
  return names;
}

// `width` and `height` count only for buttons, panels, the speech bubble, the card shadow and the
// name plates. The other pictures ignore them and come out square at a fixed 128, 200, 256 or 512.
std::string ui_svg(const std::string& name, int width, int height) {
  const auto& buttons = button_colours();
  if (auto it = buttons.find(name); it != buttons.end()) return button(it->second, width, height);
  if (name == "panel") return panel(width, height, false);
  if (name == "panel_light") return panel(width, height, true);
  if (name == "chips") return chips();
  if (name == "coin") return coin();
  if (name == "turn_marker") return turn_marker();
  if (name == "speech_bubble") return speech_bubble(width, height);
  if (name == "team_ring") return team_ring("#ffffff", "#b8b8c8");
  if (name == "team_ring_1") return team_ring("#8fd3ff", "#1f5fd1");
  if (name == "team_ring_2") return team_ring("#ffb38a", "#d1351f");
  if (name == "speaker_on") return speaker(true);
  if (name == "speaker_off") return speaker(false);
  if (name == "close") return close_button();
  if (name == "card_shadow") return card_shadow(width, height);
  if (name == "glow") return glow();
  if (name == "sparkle") return sparkle();
  if (name == "wheel") return wheel();
  if (name == "wheel_pointer") return wheel_pointer();
  if (name == "gift") return gift();
  if (name == "coin_stack") return coin_stack();
  if (name == "tick") return tick();
  if (name == "name_plate") return name_plate(width, height, false);
  if (name == "name_plate_turn") return name_plate(width, height, true);
  if (name == "turn_ring") return turn_ring();
  if (name == "hands") return hands();
  throw ArtError("no picture ui/" + name);
}

}  // namespace zorvi::art
