#pragma once
// Small helpers for writing SVG text (internal to the media library).

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace zorvi::art::svgtext {

// A number as SVG wants it: up to two decimals, no exponent.
inline std::string n(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

inline std::string open_svg(double w, double h, const std::string& extra = "") {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" + n(w) +
         "' height='" + n(h) + "' viewBox='0 0 " + n(w) + " " + n(h) + "' " + extra + ">";
}

// Suit outlines drawn in a 100 x 100 box: 1 club, 2 diamond, 3 heart, 4 spade.
inline std::string suit_path(int suit) {
  switch (suit) {
    case 1:
      return "M50 8 C61 8 69 17 69 27 C69 32 67 36 64 40 C67 39 70 38 73 38 C84 38 92 47 92 58 "
             "C92 69 84 78 73 78 C65 78 58 73 55 66 C56 79 60 88 68 95 L32 95 C40 88 44 79 45 66 "
             "C42 73 35 78 27 78 C16 78 8 69 8 58 C8 47 16 38 27 38 C30 38 33 39 36 40 "
             "C33 36 31 32 31 27 C31 17 39 8 50 8 Z";
    case 2:
      return "M50 4 Q64 28 86 50 Q64 72 50 96 Q36 72 14 50 Q36 28 50 4 Z";
    case 3:
      return "M50 90 C22 68 6 52 6 32 C6 17 17 7 30 7 C40 7 47 13 50 21 C53 13 60 7 70 7 "
             "C83 7 94 17 94 32 C94 52 78 68 50 90 Z";
    default:
      return "M50 5 C32 27 8 41 8 60 C8 72 17 80 29 80 C37 80 43 76 47 70 C46 81 42 89 33 95 L67 95 "
             "C58 89 54 81 53 70 C57 76 63 80 71 80 C83 80 92 72 92 60 C92 41 68 27 50 5 Z";
  }
}

inline bool suit_is_red(int suit) { return suit == 2 || suit == 3; }

}  // namespace zorvi::art::svgtext
