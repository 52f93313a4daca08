// The joker we draw for a deck without one, in the manner of the deck's own
// court cards (JokerFigure): an engraved double-ended jester for the classic
// pattern, a shaded letter for the modern letters, a golden panel for the
// themed portraits, a penguin for the playful deck; always in the deck's
// paper and inks, with "JOKER" down the corners.

#include <algorithm>
#include <utility>

#include "art/card_decks.h"
#include "art/own_art.h"
#include "art/svg_text.h"

namespace zorvi::art {

using svgtext::n;

namespace {

// The corner index: the word written letter under letter, and a star.
std::string corner_word(const JokerStyle& s, double k) {
  std::string out;
  const char* letters = "JOKER";
  for (int i = 0; i < 5; ++i) {
    out += "<text x='" + n(22 * k) + "' y='" + n((40 + i * 25) * k) + "' font-family='" + s.font +
           "' font-weight='bold' font-size='" + n(24 * k) + "' text-anchor='middle' fill='" + s.ink_red + "'>" +
           letters[i] + "</text>";
  }
  out += "<path transform='translate(" + n(22 * k) + " " + n(170 * k) + ") scale(" + n(0.9 * k) +
         ")' d='M0 -11 L3 -3 L11 -3 L5 2 L7 10 L0 5 L-7 10 L-5 2 L-11 -3 L-3 -3 Z' fill='" + s.accent + "'/>";
  return out;
}

// A jester's cap of three points with bells, its band on y = 0, for a head
// of width `w` centred on x = 0.
std::string cap(const JokerStyle& s, double w, const std::string& line) {
  const double h = w * 0.9;
  std::string g;
  const std::string stroke = line.empty() ? "" : " stroke='" + line + "' stroke-width='2.2' stroke-linejoin='round'";
  g += "<path d='M" + n(-w / 2) + " 0 C" + n(-w * 0.7) + " " + n(-h * 0.4) + " " + n(-w * 0.9) + " " + n(-h * 0.55) + " " +
       n(-w * 0.98) + " " + n(-h * 0.42) + " C" + n(-w * 0.78) + " " + n(-h * 0.38) + " " + n(-w * 0.62) + " " + n(-h * 0.2) + " " +
       n(-w * 0.3) + " 0 Z' fill='" + s.ink_red + "'" + stroke + "/>";
  g += "<path d='M" + n(w / 2) + " 0 C" + n(w * 0.7) + " " + n(-h * 0.4) + " " + n(w * 0.9) + " " + n(-h * 0.55) + " " +
       n(w * 0.98) + " " + n(-h * 0.42) + " C" + n(w * 0.78) + " " + n(-h * 0.38) + " " + n(w * 0.62) + " " + n(-h * 0.2) + " " +
       n(w * 0.3) + " 0 Z' fill='" + s.ink_red + "'" + stroke + "/>";
  g += "<path d='M" + n(-w * 0.42) + " 0 C" + n(-w * 0.3) + " " + n(-h * 0.6) + " " + n(-w * 0.05) + " " + n(-h * 0.95) + " " +
       n(w * 0.04) + " " + n(-h) + " C" + n(w * 0.02) + " " + n(-h * 0.7) + " " + n(w * 0.2) + " " + n(-h * 0.4) + " " + n(w * 0.42) +
       " 0 Z' fill='" + s.ink_dark + "'" + stroke + "/>";
  g += "<rect x='" + n(-w * 0.52) + "' y='" + n(-h * 0.08) + "' width='" + n(w * 1.04) + "' height='" + n(h * 0.14) + "' rx='" +
       n(h * 0.05) + "' fill='" + s.accent + "'" + stroke + "/>";
  for (auto [x, y] : {std::pair{-w * 0.98, -h * 0.42}, std::pair{w * 0.98, -h * 0.42}, std::pair{w * 0.04, -h}})
    g += "<circle cx='" + n(x) + "' cy='" + n(y) + "' r='" + n(w * 0.085) + "' fill='" + s.accent + "' stroke='" +
         (line.empty() ? s.ink_dark : line) + "' stroke-width='1.5'/>";
  return g;
}

// A court card's figure: the upper half drawn from y = -150 to 0 and the
// same turned about the middle, flat inks with black lines and hatching.
std::string court(const JokerStyle& s) {
  const std::string k = "#111111";
  std::string half;
  // Tunic in quarters of the two inks, hatched.
  half += "<path d='M-78 0 L-70 -52 C-60 -70 -30 -74 0 -74 C30 -74 60 -70 70 -52 L78 0 Z' fill='" + s.ink_dark +
          "' stroke='" + k + "' stroke-width='2.2'/>";
  half += "<path d='M0 -74 C30 -74 60 -70 70 -52 L78 0 L0 0 Z' fill='" + s.ink_red + "' stroke='" + k + "' stroke-width='2.2'/>";
  for (int i = 0; i < 7; ++i)
    half += "<path d='M" + n(-70 + i * 10) + " -4 L" + n(-60 + i * 10) + " -40' stroke='" + k + "' stroke-opacity='0.45' stroke-width='1.2'/>";
  // Diamond lozenges down the front, as on the courts' robes.
  for (int i = 0; i < 3; ++i)
    half += "<path d='M0 " + n(-66 + i * 22) + " l8 10 l-8 10 l-8 -10 Z' fill='" + s.accent + "' stroke='" + k + "' stroke-width='1.4'/>";
  // The marotte: a stick with a little jester's head and bells.
  half += "<path d='M58 -4 L92 -112' stroke='" + k + "' stroke-width='5'/><path d='M58 -4 L92 -112' stroke='" + s.accent +
          "' stroke-width='2.5'/>";
  half += "<circle cx='94' cy='-118' r='10' fill='#f6d7b8' stroke='" + k + "' stroke-width='1.8'/>";
  half += "<path d='M84 -124 L94 -142 L104 -124 Z' fill='" + s.ink_red + "' stroke='" + k + "' stroke-width='1.5'/>";
  // Ruff.
  std::string ruff = "M-52 -70";
  for (int i = 0; i < 8; ++i) ruff += " q6.5 " + std::string(i % 2 ? "12" : "8") + " 13 0";
  ruff += " L52 -82 Q0 -72 -52 -82 Z";
  half += "<path d='" + ruff + "' fill='" + s.paper + "' stroke='" + k + "' stroke-width='2'/>";
  // Face, engraved: outline, brows, eyes, nose and a sly smile.
  half += "<path d='M-26 -84 C-30 -104 -28 -118 0 -120 C28 -118 30 -104 26 -84 C18 -74 -18 -74 -26 -84 Z' fill='#f6d7b8' stroke='" + k +
          "' stroke-width='2'/>";
  half += "<path d='M-16 -104 q6 -4 11 0 M5 -104 q6 -4 11 0' fill='none' stroke='" + k + "' stroke-width='1.8'/>";
  half += "<circle cx='-10' cy='-100' r='2.2' fill='" + k + "'/><circle cx='10' cy='-100' r='2.2' fill='" + k + "'/>";
  half += "<path d='M0 -98 q-4 8 2 10 M-10 -86 q10 7 20 0' fill='none' stroke='" + k + "' stroke-width='1.6'/>";
  half += "<path d='M-24 -94 q-4 -6 -1 -12 M24 -94 q4 -6 1 -12' fill='none' stroke='" + k + "' stroke-opacity='0.5' stroke-width='1'/>";
  half += "<g transform='translate(0 -114)'>" + cap(s, 64, k) + "</g>";
  std::string g = half + "<g transform='rotate(180)'>" + half + "</g>";
  g += "<path d='M-80 6 L80 -6' stroke='" + k + "' stroke-width='1.4'/>";
  return g;
}

// A large shaded letter J under a jester's cap, as the deck's courts show a
// large letter under a crown, on a pale panel.
std::string letter(const JokerStyle& s) {
  std::string g;
  g += "<defs><linearGradient id='jl' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#ff8a8a'/><stop offset='0.45' stop-color='" +
       s.ink_red + "'/><stop offset='1' stop-color='#6a0616'/></linearGradient>"
       "<linearGradient id='jp' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#eef3fa'/><stop offset='1' stop-color='#c9d6e6'/></linearGradient></defs>";
  g += "<rect x='-92' y='-140' width='184' height='280' rx='6' fill='url(#jp)' stroke='" + s.frame + "' stroke-width='2'/>";
  const std::string j = "<text x='0' y='112' font-family='DejaVu Sans' font-weight='bold' font-size='230' text-anchor='middle'";
  g += j + " fill='#000' opacity='0.25' transform='translate(7 6)'>J</text>";
  g += j + " fill='url(#jl)' stroke='#5a0410' stroke-width='2'>J</text>";
  g += "<g transform='translate(8 -62)'>" + cap(s, 96, "") + "</g>";
  return g;
}

// A golden panel as the deck frames its portraits: a great eye in the
// deck's dark ink, a column of signs beside it.
std::string portrait(const JokerStyle& s) {
  std::string g;
  g += "<defs><linearGradient id='sand' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#f4e6bd'/><stop offset='1' stop-color='#cfae62'/></linearGradient></defs>";
  g += "<rect x='-86' y='-140' width='150' height='280' fill='url(#sand)' stroke='" + s.accent + "' stroke-width='7'/>";
  g += "<rect x='-79' y='-133' width='136' height='266' fill='none' stroke='" + s.frame + "' stroke-width='1.5'/>";
  // The eye, brow and the falcon's marks under it.
  g += "<path d='M-66 -10 C-44 -42 10 -44 44 -10 C10 14 -44 14 -66 -10 Z' fill='#fffaf0' stroke='" + s.ink_dark + "' stroke-width='7' stroke-linejoin='round'/>";
  g += "<circle cx='-10' cy='-12' r='16' fill='" + s.ink_dark + "'/><circle cx='-15' cy='-17' r='4' fill='#fff' opacity='0.8'/>";
  g += "<path d='M-70 -44 C-40 -66 16 -66 50 -40' fill='none' stroke='" + s.ink_dark + "' stroke-width='9' stroke-linecap='round'/>";
  g += "<path d='M-30 8 L-34 56 C-36 70 -22 74 -16 64' fill='none' stroke='" + s.ink_dark + "' stroke-width='7' stroke-linecap='round'/>";
  g += "<path d='M8 6 C24 30 40 40 48 64' fill='none' stroke='" + s.ink_dark + "' stroke-width='6' stroke-linecap='round'/>";
  // A scarab of the deck's red above, a sun disc below.
  g += "<ellipse cx='-10' cy='-98' rx='16' ry='20' fill='" + s.ink_red + "' stroke='" + s.ink_dark + "' stroke-width='2'/>";
  g += "<path d='M-38 -104 Q-24 -120 -26 -92 M18 -104 Q4 -120 6 -92' fill='" + s.accent + "' stroke='" + s.ink_dark + "' stroke-width='1.5'/>";
  g += "<circle cx='-10' cy='104' r='18' fill='" + s.accent + "' stroke='" + s.ink_red + "' stroke-width='3'/>";
  // The column of signs in a cartouche.
  g += "<rect x='72' y='-130' width='22' height='260' rx='11' fill='none' stroke='" + s.frame + "' stroke-width='2'/>";
  for (int i = 0; i < 6; ++i) {
    const double y = -108 + i * 42;
    if (i % 3 == 0)
      g += "<circle cx='83' cy='" + n(y) + "' r='6' fill='none' stroke='" + s.frame + "' stroke-width='2'/>";
    else if (i % 3 == 1)
      g += "<path d='M76 " + n(y + 6) + " L83 " + n(y - 8) + " L90 " + n(y + 6) + " Z' fill='none' stroke='" + s.frame + "' stroke-width='2'/>";
    else
      g += "<path d='M76 " + n(y) + " h14 M83 " + n(y - 8) + " v16' stroke='" + s.frame + "' stroke-width='2'/>";
  }
  return g;
}

// A penguin in a jester's cap, double-ended in a black frame as the deck's
// court penguins are.
std::string penguin(const JokerStyle& s) {
  std::string half;
  half += "<ellipse cx='0' cy='-40' rx='62' ry='56' fill='#111'/>";
  half += "<ellipse cx='0' cy='-18' rx='44' ry='34' fill='#fff'/>";
  half += "<ellipse cx='-17' cy='-64' rx='10' ry='12' fill='#fff'/><ellipse cx='17' cy='-64' rx='10' ry='12' fill='#fff'/>";
  half += "<circle cx='-14' cy='-62' r='5' fill='#111'/><circle cx='14' cy='-62' r='5' fill='#111'/>";
  half += "<path d='M-22 -44 Q0 -56 22 -44 Q0 -28 -22 -44 Z' fill='#f2b705' stroke='#b07a00' stroke-width='2'/>";
  half += "<g transform='translate(0 -90)'>" + cap(s, 84, "#111111") + "</g>";
  std::string g = "<rect x='-84' y='-136' width='168' height='272' rx='4' fill='" + s.paper + "' stroke='#111' stroke-width='5'/>";
  g += half + "<g transform='rotate(180)'>" + half + "</g>";
  return g;
}

std::string figure(const JokerStyle& s) {
  switch (s.figure) {
    case JokerFigure::Letter: return letter(s);
    case JokerFigure::Portrait: return portrait(s);
    case JokerFigure::Penguin: return penguin(s);
    case JokerFigure::Court: break;
  }
  return court(s);
}

}  // namespace

std::string joker_svg(const JokerStyle& s, int width, int height) {
  const double w = width, h = height, k = w / 250.0;
  const double r = s.corner * w, inset = 10 * k;
  std::string out = svgtext::open_svg(w, h);
  out += "<defs><radialGradient id='glow' cx='50%' cy='45%' r='60%'><stop offset='0' stop-color='" + s.accent +
         "' stop-opacity='0.22'/><stop offset='1' stop-color='" + s.accent + "' stop-opacity='0'/></radialGradient></defs>";
  out += "<rect x='" + n(k) + "' y='" + n(k) + "' width='" + n(w - 2 * k) + "' height='" + n(h - 2 * k) + "' rx='" + n(r) +
         "' fill='" + s.paper + "' stroke='" + s.edge + "' stroke-width='" + n(1.6 * k) + "'/>";
  out += "<rect x='" + n(40 * k) + "' y='" + n(inset + 14 * k) + "' width='" + n(w - 80 * k) + "' height='" +
         n(h - 2 * inset - 28 * k) + "' rx='" + n(r * 0.6) + "' fill='url(#glow)' stroke='" + s.frame +
         "' stroke-width='" + n(2 * k) + "'/>";
  out += corner_word(s, k);
  out += "<g transform='rotate(180 " + n(w / 2) + " " + n(h / 2) + ")'>" + corner_word(s, k) + "</g>";
  // The figure's box is 200 x 300 around its centre, inside the frame.
  const double scale = std::min((w - 80 * k) / 200.0, (h - 2 * inset - 40 * k) / 300.0);
  out += "<g transform='translate(" + n(w / 2) + " " + n(h / 2) + ") scale(" + n(scale) + ")'>" + figure(s) + "</g>";
  out += "</svg>";
  return out;
}

}  // namespace zorvi::art
