// The joker we draw for a deck without one: a jester's head in a frame, in
// the deck's paper and inks, with "JOKER" down the corners.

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

// The jester, drawn around (0, 0) in a 200-unit box.
std::string jester(const JokerStyle& s) {
  std::string g;
  // Hat: three drooping points, alternately coloured, with bells.
  g += "<path d='M-52 -8 C-70 -40 -88 -52 -96 -40 C-78 -38 -66 -22 -60 2 Z' fill='" + s.ink_red + "'/>";
  g += "<path d='M52 -8 C70 -40 88 -52 96 -40 C78 -38 66 -22 60 2 Z' fill='" + s.ink_dark + "'/>";
  g += "<path d='M-40 -10 C-30 -60 -10 -92 4 -98 C2 -70 18 -40 40 -10 Z' fill='" + s.ink_dark + "'/>";
  g += "<path d='M-12 -14 C-4 -58 10 -82 2 -98 C28 -76 40 -40 44 -10 Z' fill='" + s.ink_red + "' opacity='0.95'/>";
  g += "<path d='M-62 0 C-30 -22 30 -22 62 0 L58 10 C30 -8 -30 -8 -58 10 Z' fill='" + s.accent + "'/>";
  for (auto [x, y] : {std::pair{-96.0, -40.0}, std::pair{96.0, -40.0}, std::pair{3.0, -99.0}}) {
    g += "<circle cx='" + n(x) + "' cy='" + n(y) + "' r='9' fill='" + s.accent + "' stroke='" + s.ink_dark +
         "' stroke-width='1.5'/>";
    g += "<circle cx='" + n(x - 3) + "' cy='" + n(y - 3) + "' r='3' fill='#ffffff' opacity='0.7'/>";
  }
  // Face.
  g += "<ellipse cx='0' cy='34' rx='44' ry='46' fill='#f6d7b8' stroke='" + s.ink_dark + "' stroke-width='2'/>";
  g += "<circle cx='-27' cy='48' r='9' fill='#f29a9a' opacity='0.55'/>";
  g += "<circle cx='27' cy='48' r='9' fill='#f29a9a' opacity='0.55'/>";
  g += "<path d='M-26 22 Q-17 12 -8 22' fill='none' stroke='" + s.ink_dark + "' stroke-width='4' stroke-linecap='round'/>";
  g += "<path d='M8 22 Q17 12 26 22' fill='none' stroke='" + s.ink_dark + "' stroke-width='4' stroke-linecap='round'/>";
  g += "<circle cx='0' cy='36' r='6' fill='" + s.ink_red + "'/>";
  g += "<path d='M-24 52 Q0 76 24 52' fill='none' stroke='" + s.ink_dark + "' stroke-width='4' stroke-linecap='round'/>";
  // Ruffled collar.
  std::string collar = "M-60 86";
  for (int i = 0; i < 8; ++i) {
    const double x0 = -60 + i * 15;
    collar += " Q" + n(x0 + 7.5) + " " + n(i % 2 ? 110 : 104) + " " + n(x0 + 15) + " 86";
  }
  collar += " L60 78 Q0 92 -60 78 Z";
  g += "<path d='" + collar + "' fill='" + s.paper + "' stroke='" + s.ink_dark + "' stroke-width='2'/>";
  for (int i = 0; i < 4; ++i)
    g += "<circle cx='" + n(-45 + i * 30) + "' cy='94' r='4' fill='" + (i % 2 ? s.ink_dark : s.ink_red) + "'/>";
  return g;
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
  const double scale = (w - 80 * k) / 200.0;
  out += "<g transform='translate(" + n(w / 2) + " " + n(h / 2) + ") scale(" + n(scale) + ")'>" + jester(s) + "</g>";
  out += "</svg>";
  return out;
}

}  // namespace zorvi::art
