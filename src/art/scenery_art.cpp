// Backgrounds and table tops, drawn on a 1920 x 1080 canvas and scaled to
// the size asked for (backgrounds cover it, tables fit inside it).

#include <cmath>

#include "art/own_art.h"
#include "art/pixels.h"
#include "art/svg_text.h"

namespace zorvi::art {

using svgtext::n;

namespace {

std::string open_canvas(int width, int height, const char* aspect, double view_height = 1080) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
         std::to_string(height) + "' viewBox='0 0 1920 " + n(view_height) + "' preserveAspectRatio='" + aspect + "'>";
}

// The height of a table's drawing, 1920 wide: 1080 for a landscape table; a
// table asked for taller than that (a tall window's) is drawn tall, its wood
// and rail as thick as ever, rather than a small landscape one inside it.
double table_view_height(int width, int height) {
  if (width <= 0 || height <= 0) return 1080;
  const double tall = 1920.0 * height / width;
  return tall > 1080 * 1.02 ? tall : 1080;
}

// A tile of the four suits, faint, for the background's wallpaper.
std::string suit_pattern(const std::string& id, const std::string& colour, double opacity, double size) {
  std::string p = "<pattern id='" + id + "' width='" + n(size) + "' height='" + n(size) +
                  "' patternUnits='userSpaceOnUse' patternTransform='rotate(-18)'>";
  const double s = size / 2, k = s * 0.36 / 100;
  for (int suit = 1; suit <= 4; ++suit) {
    const double x = ((suit - 1) % 2) * s + s * 0.32, y = ((suit - 1) / 2) * s + s * 0.32;
    p += "<path transform='translate(" + n(x) + " " + n(y) + ") scale(" + n(k) + ")' d='" + svgtext::suit_path(suit) +
         "' fill='" + colour + "' opacity='" + n(opacity) + "'/>";
  }
  return p + "</pattern>";
}

// What covers a background's wall.
enum class Wall { Suits, Lattice, Rays };

struct BackgroundLook {
  const char* inner;
  const char* middle;
  const char* outer;
  const char* pattern;
  double pattern_opacity;
  const char* glow;
  Wall wall;
};

// What lies on a table's felt besides its inlay.
enum class Felt { Plain, Quilted };

struct TableLook {
  const char* wood_light;
  const char* wood_dark;
  const char* rail_light;
  const char* rail_dark;
  const char* felt_inner;
  const char* felt_middle;
  const char* felt_outer;
  const char* inlay;
  double corner;  // corner radius as a share of the height: 0.5 is a stadium
  Felt felt;
};

constexpr BackgroundLook kBackgrounds[kBackgroundCount] = {
    {"#2d4488", "#16204d", "#070b1f", "#ffffff", 0.045, "#6f8cff", Wall::Suits},     // Midnight
    {"#8a2233", "#4a0d19", "#1c0409", "#f4c96b", 0.06, "#ff9d6b", Wall::Suits},      // Maroon
    {"#1f7a6a", "#0e4a40", "#03201b", "#bff3e4", 0.07, "#6fffd8", Wall::Lattice},    // Emerald tiles
    {"#d27a2c", "#7a3212", "#2a0c06", "#ffe3a3", 0.09, "#ffd27a", Wall::Rays},       // Sunset
};

constexpr TableLook kTables[kTableCount] = {
    {"#9a6234", "#4a2810", "#7a4e36", "#2a170d", "#3b9a57", "#216b39", "#0f3c20", "#d4ad55", 0.5, Felt::Plain},
    {"#a0452c", "#4e1a0e", "#55555f", "#111116", "#3a6fc0", "#1d4689", "#0b2250", "#c9c9d6", 0.5, Felt::Plain},
    // Club room: dark walnut, a rounded oblong of purple felt, quilted.
    {"#6b4a32", "#2a1a10", "#3a2a4a", "#120a1a", "#7a4fb0", "#4e2d80", "#24123f", "#e8c46a", 0.2, Felt::Quilted},
    // Crimson: pale maple, red felt in a stadium, quilted.
    {"#d9b07a", "#8a5a2a", "#6a1a1a", "#240606", "#c23a3a", "#8a1e24", "#450a10", "#f2e2b0", 0.5, Felt::Quilted},
};

// The table's shape: a rounded rectangle whose corner radius is a share of
// its height (a share of 0.5 gives half circles at the ends: a stadium).
std::string rounded(double x, double y, double w, double h, double corner, const std::string& attrs) {
  const double r = h * corner;
  return "<rect x='" + n(x) + "' y='" + n(y) + "' width='" + n(w) + "' height='" + n(h) + "' rx='" + n(r) +
         "' ry='" + n(r) + "' " + attrs + "/>";
}

// A lattice of thin diamonds, for a tiled wall.
std::string lattice_pattern(const std::string& id, const std::string& colour, double opacity, double size) {
  const double h = size / 2;
  return "<pattern id='" + id + "' width='" + n(size) + "' height='" + n(size) +
         "' patternUnits='userSpaceOnUse'><path d='M" + n(h) + " 0 L" + n(size) + " " + n(h) + " L" + n(h) + " " +
         n(size) + " L0 " + n(h) + " Z' fill='none' stroke='" + colour + "' stroke-opacity='" + n(opacity * 2) +
         "' stroke-width='3'/><circle cx='" + n(h) + "' cy='" + n(h) + "' r='" + n(size * 0.08) + "' fill='" + colour +
         "' opacity='" + n(opacity * 1.5) + "'/></pattern>";
}

// Rays from a point below the horizon, for a sunset wall.
std::string rays(const std::string& colour, double opacity) {
  std::string s;
  const double cx = 960, cy = 1250;
  for (int i = 0; i < 24; ++i) {
    const double a0 = (i * 7.5 - 90) * 3.14159265 / 180, a1 = ((i + 0.5) * 7.5 - 90) * 3.14159265 / 180;
    const double a = a0 - 1.0, b = a1 - 1.0;  // spread over the upper half
    s += "<path d='M" + n(cx) + " " + n(cy) + " L" + n(cx + 3000 * std::cos(a)) + " " + n(cy + 3000 * std::sin(a)) +
         " L" + n(cx + 3000 * std::cos(b)) + " " + n(cy + 3000 * std::sin(b)) + " Z' fill='" + colour + "' opacity='" +
         n(opacity) + "'/>";
  }
  return s;
}

// Diagonal stitching over the felt, clipped to it.
std::string quilting(double x, double y, double w, double h) {
  std::string s = "<g clip-path='url(#feltclip)' stroke='#ffffff' stroke-opacity='0.07' stroke-width='3'>";
  for (double d = -h; d < w + h; d += 90) {
    s += "<line x1='" + n(x + d) + "' y1='" + n(y) + "' x2='" + n(x + d + h) + "' y2='" + n(y + h) + "'/>";
    s += "<line x1='" + n(x + d + h) + "' y1='" + n(y) + "' x2='" + n(x + d) + "' y2='" + n(y + h) + "'/>";
  }
  return s + "</g>";
}

}  // namespace

std::string background_svg(int index, int width, int height, bool draft) {
  if (index < 0 || index >= kBackgroundCount) throw ArtError("no background " + std::to_string(index));
  const BackgroundLook& b = kBackgrounds[index];
  std::string s = open_canvas(width, height, "xMidYMid slice");
  s += "<defs>";
  s += std::string("<radialGradient id='base' cx='50%' cy='42%' r='75%'><stop offset='0' stop-color='") + b.inner +
       "'/><stop offset='0.55' stop-color='" + b.middle + "'/><stop offset='1' stop-color='" + b.outer +
       "'/></radialGradient>";
  if (b.wall == Wall::Lattice)
    s += lattice_pattern("wall", b.pattern, b.pattern_opacity, 120);
  else
    s += suit_pattern("wall", b.pattern, b.pattern_opacity, 150);
  s += std::string("<radialGradient id='glow'><stop offset='0' stop-color='") + b.glow +
       "' stop-opacity='0.22'/><stop offset='1' stop-color='" + b.glow + "' stop-opacity='0'/></radialGradient>";
  s += "<radialGradient id='vignette' cx='50%' cy='50%' r='72%'><stop offset='0.6' stop-color='#000' "
       "stop-opacity='0'/><stop offset='1' stop-color='#000' stop-opacity='0.55'/></radialGradient>";
  s += "</defs>";
  s += "<rect width='1920' height='1080' fill='url(#base)'/>";
  if (!draft && b.wall == Wall::Rays) s += rays(b.pattern, b.pattern_opacity);
  if (!draft) s += "<rect x='-400' y='-400' width='2720' height='1880' fill='url(#wall)'/>";
  // Soft lights, as if lamps hung above the room.
  const double lights[][3] = {{360, 260, 420}, {1580, 220, 380}, {960, 900, 520}, {1700, 860, 300}, {180, 880, 260}};
  for (const auto& l : lights)
    s += "<circle cx='" + n(l[0]) + "' cy='" + n(l[1]) + "' r='" + n(l[2]) + "' fill='url(#glow)'/>";
  s += "<rect width='1920' height='1080' fill='url(#vignette)'/>";
  return s + "</svg>";
}

std::string table_svg(int index, int width, int height, bool draft) {
  if (index < 0 || index >= kTableCount) throw ArtError("no table " + std::to_string(index));
  const TableLook& t = kTables[index];
  auto stadium = [&t](double x, double y, double w, double h, const std::string& attrs) {
    return rounded(x, y, w, h, t.corner, attrs);
  };
  const double VH = table_view_height(width, height);
  const double X = 70, Y = 55, W = 1780, H = VH - 110;  // outer edge of the wood
  const double rail = 24, pad = 62;                     // wood edge, padded rail
  std::string s = open_canvas(width, height, "xMidYMid meet", VH);
  s += "<defs>";
  s += "<filter id='shadow' x='-10%' y='-10%' width='120%' height='130%'><feGaussianBlur stdDeviation='22'/></filter>";
  s += "<filter id='soft' x='-5%' y='-5%' width='110%' height='110%'><feGaussianBlur stdDeviation='12'/></filter>";
  // Wood grain and felt fibres are noise tiles made once and repeated,
  // rather than noise computed over the whole table.
  s += "<filter id='grainnoise' x='0' y='0' width='100%' height='100%'><feTurbulence type='fractalNoise' "
       "baseFrequency='0.005 0.09' numOctaves='3' seed='7' stitchTiles='stitch'/><feColorMatrix type='matrix' "
       "values='0 0 0 0 0.1  0 0 0 0 0.05  0 0 0 0 0.02  0 0 0 1.6 -0.55'/></filter>";
  s += "<pattern id='grain' width='400' height='200' patternUnits='userSpaceOnUse'><rect width='400' height='200' "
       "filter='url(#grainnoise)'/></pattern>";
  s += "<filter id='fibrenoise' x='0' y='0' width='100%' height='100%'><feTurbulence type='fractalNoise' "
       "baseFrequency='0.85' numOctaves='2' seed='3' stitchTiles='stitch'/><feColorMatrix type='matrix' "
       "values='0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 0.55 -0.22'/></filter>";
  s += "<pattern id='fibres' width='160' height='160' patternUnits='userSpaceOnUse'><rect width='160' height='160' "
       "filter='url(#fibrenoise)'/></pattern>";
  s += std::string("<linearGradient id='wood' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='") +
       t.wood_light + "'/><stop offset='0.5' stop-color='" + t.wood_dark + "'/><stop offset='1' stop-color='" +
       t.wood_light + "'/></linearGradient>";
  s += std::string("<radialGradient id='felt' cx='50%' cy='45%' r='62%'><stop offset='0' stop-color='") +
       t.felt_inner + "'/><stop offset='0.6' stop-color='" + t.felt_middle + "'/><stop offset='1' stop-color='" +
       t.felt_outer + "'/></radialGradient>";
  const double fx = X + rail + pad, fy = Y + rail + pad, fw = W - 2 * (rail + pad), fh = H - 2 * (rail + pad);
  s += "<clipPath id='feltclip'>" + stadium(fx, fy, fw, fh, "") + "</clipPath>";
  s += "</defs>";
  if (draft) {
    // The shapes and colours alone.
    s += stadium(X, Y, W, H, "fill='url(#wood)'");
    s += stadium(X + rail, Y + rail, W - 2 * rail, H - 2 * rail, std::string("fill='") + t.rail_dark + "'");
    s += stadium(fx, fy, fw, fh, "fill='url(#felt)'");
    return s + "</svg>";
  }
  // Shadow on the floor, then the wooden edge with its grain.
  s += stadium(X + 10, Y + 34, W - 20, H - 20, "fill='#000' opacity='0.6' filter='url(#shadow)'");
  s += stadium(X, Y, W, H, "fill='url(#wood)'");
  s += stadium(X, Y, W, H, "fill='url(#grain)' opacity='0.9'");
  s += stadium(X + 2, Y + 2, W - 4, H - 4, "fill='none' stroke='#ffffff' stroke-opacity='0.25' stroke-width='2'");
  // The padded rail: a cushion, dark where it meets wood and felt, lit along its crest.
  const double crest = rail + pad * 0.45;
  s += stadium(X + rail, Y + rail, W - 2 * rail, H - 2 * rail, std::string("fill='") + t.rail_dark + "'");
  s += stadium(X + crest, Y + crest, W - 2 * crest, H - 2 * crest,
               std::string("fill='none' stroke='") + t.rail_light + "' stroke-width='" + n(pad * 0.55) + "' filter='url(#soft)'");
  s += stadium(X + crest - 6, Y + crest - 6, W - 2 * (crest - 6), H - 2 * (crest - 6),
               "fill='none' stroke='#ffffff' stroke-opacity='0.12' stroke-width='5' filter='url(#soft)'");
  s += stadium(X + rail, Y + rail, W - 2 * rail, H - 2 * rail, "fill='none' stroke='#000' stroke-opacity='0.55' stroke-width='3'");
  // The felt, with its fibres and the shadow the rail casts on it.
  s += stadium(fx, fy, fw, fh, "fill='url(#felt)'");
  s += stadium(fx, fy, fw, fh, "fill='url(#fibres)' opacity='0.25'");
  if (t.felt == Felt::Quilted) s += quilting(fx, fy, fw, fh);
  s += "<g clip-path='url(#feltclip)'>" +
       stadium(fx - 6, fy - 2, fw + 12, fh + 10, "fill='none' stroke='#000' stroke-opacity='0.7' stroke-width='40' filter='url(#soft)'") +
       "</g>";
  s += stadium(fx + 26, fy + 26, fw - 52, fh - 52,
               std::string("fill='none' stroke='") + t.inlay + "' stroke-opacity='0.55' stroke-width='3'");
  s += stadium(fx + 34, fy + 34, fw - 68, fh - 68,
               std::string("fill='none' stroke='") + t.inlay + "' stroke-opacity='0.25' stroke-width='1.5'");
  // A quiet mark where the tricks are played.
  const double cy = VH / 2;
  s += "<ellipse cx='960' cy='" + n(cy) + "' rx='330' ry='190' fill='none' stroke='#ffffff' stroke-opacity='0.07' stroke-width='4'/>";
  s += "<ellipse cx='960' cy='" + n(cy) + "' rx='312' ry='174' fill='none' stroke='#ffffff' stroke-opacity='0.05' stroke-width='2'/>";
  const double marks[4][2] = {{960, cy - 190}, {1290, cy}, {960, cy + 190}, {630, cy}};
  for (int suit = 1; suit <= 4; ++suit)
    s += "<path transform='translate(" + n(marks[suit - 1][0] - 15) + " " + n(marks[suit - 1][1] - 15) +
         ") scale(0.3)' d='" + svgtext::suit_path(suit) + "' fill='#ffffff' opacity='0.08'/>";
  return s + "</svg>";
}

}  // namespace zorvi::art
