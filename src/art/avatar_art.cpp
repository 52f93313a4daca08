// Avatars: friendly cartoon heads and shoulders in a round frame, each made
// from one row of looks (colours, hair, headwear, glasses, beard...).

#include <string>

#include "art/own_art.h"
#include "art/pixels.h"
#include "art/svg_text.h"

namespace zorvi::art {

namespace {

// Builds each avatar as SVG text on a 256 by 256 canvas, from one table row picked by index.
// avatar_svg draws the backdrop, neck and shirt itself and joins in the strings that hair_back,
// face, hair_front and hat return for that row. SVG paints later elements over earlier ones, so
// the order of joining is the depth order. The helpers share no state; they fit together only
// because they use the same fixed coordinates around a head centred on x 128, so moving one part
// means moving the others.
enum Hair { Short, Long, Bun, Curly, Bald, Spiky, Bob, Ponytail, Wavy };
// A look has one hat at most, so these are plain choices and not bits like the extras.
enum Hat { NoHat, Cap, Turban, Beanie, Flower, Headband };
// Each value is its own bit, so a row can combine them: Beard | Glasses is 2 | 1 = 3, and face()
// tests each bit apart. A further extra would need the next free bit, 128.
enum Extra { None = 0, Glasses = 1, Beard = 2, Moustache = 4, Earrings = 8, Bindi = 16, Freckles = 32, Sunglasses = 64 };

// Rows fill these fields by position, so reordering them silently swaps colours. The table needs
// one full row per avatar: a missing row would leave null pointers, which cannot be made into
// strings. Colours are pasted unescaped into single-quoted attributes, so they must not contain a
// quote.
struct Look {
  const char* sky;    // background
  const char* skin;
  // Also colours the beard and the moustache.
  const char* hair;
  // Selects both the part behind the head and the part in front, so a new style may need a case in
  // hair_back and in hair_front.
  Hair hair_style;
  const char* shirt;
  Hat hat;
  // Must not be null even with NoHat, because hat() copies it into a string before it looks at the
  // hat.
  const char* hat_colour;
  // An int, since joining Extra values with | gives an int.
  int extras;
};

// 0..3 are offered to the player, 4.. go to the bots. A bot shows picture k
// with the k-th of the bots' names (RandomPlayerManager), so each of these is
// drawn for that name: the men's names and the women's alternate from 4 on.
constexpr Look kLooks[kAvatarCount] = {
    {"#4f8ff7", "#f2c9a0", "#3b2414", Short, "#e94b3c", NoHat, "", None},
    {"#f7a13b", "#c98f62", "#1b120c", Long, "#3cb371", NoHat, "", Earrings},
    {"#8e5cf0", "#8d5a3b", "#120c08", Curly, "#f2c14e", NoHat, "", Glasses},
    {"#2ec4b6", "#f6d2b5", "#b5651d", Bob, "#5b6ee1", NoHat, "", Freckles},
    {"#ff6f91", "#e0ac7e", "#2a1a10", Short, "#2f80ed", Cap, "#e63946", None},  // Aarav
    {"#ffd166", "#f1c27d", "#6b3e1f", Ponytail, "#ef476f", NoHat, "", Earrings},  // Bela
    {"#5dd39e", "#a86b45", "#0f0a07", Bald, "#f4a261", NoHat, "", Beard | Glasses},  // Chirag
    {"#9b5de5", "#c68642", "#1a1a1a", Long, "#00bbf9", Flower, "#ff5d8f", Bindi | Earrings},  // Dina
    {"#118ab2", "#ffdbac", "#e8c35a", Spiky, "#06d6a0", NoHat, "", Freckles},  // Eshan
    {"#00f5d4", "#e8b98a", "#5a3a22", Wavy, "#9b5de5", NoHat, "", Glasses},  // Farah
    {"#f15bb5", "#8d5524", "#111111", Short, "#fee440", Turban, "#ff7b00", Beard},  // Gopal
    {"#8ecae6", "#d29b6c", "#2b1b12", Bun, "#e76f51", NoHat, "", Earrings | Bindi},  // Hema
    {"#fb8500", "#f9d5bb", "#8b8b8b", Bald, "#219ebc", NoHat, "", Moustache | Glasses},  // Ishaan
    {"#e63946", "#ffe0bd", "#c0392b", Curly, "#2a9d8f", NoHat, "", Freckles | Earrings},  // Jaya
    {"#2a9d8f", "#a0522d", "#101010", Spiky, "#ffb703", Beanie, "#3d5a80", None},  // Kabir
    {"#ffafcc", "#f3c6a5", "#3d2b1f", Bob, "#7209b7", NoHat, "", Sunglasses},  // Lata
    {"#90be6d", "#6f4e37", "#0d0d0d", Curly, "#f94144", Headband, "#f9c74f", Moustache},  // Mohan
    {"#f9844a", "#e5a073", "#4a2c1a", Long, "#277da1", NoHat, "", Glasses | Earrings},  // Nisha
    {"#577590", "#ffd7b5", "#d9d9d9", Short, "#43aa8b", NoHat, "", Beard | Moustache},  // Om
    {"#b5179e", "#ffdfc4", "#f4d03f", Ponytail, "#4cc9f0", Cap, "#3a0ca3", None},  // Pooja
    {"#43aa8b", "#c58c5c", "#1c1c1c", Short, "#f3722c", Turban, "#4361ee", Beard | Moustache},  // Ravi
    {"#4361ee", "#8a5a44", "#2e1d14", Wavy, "#f72585", NoHat, "", Bindi},  // Sara
    {"#ffbe0b", "#f0c8a0", "#704214", Spiky, "#3a86ff", NoHat, "", Sunglasses},  // Tarun
    {"#06d6a0", "#d8a47f", "#3c2415", Bun, "#ef476f", Flower, "#ffd166", Earrings},  // Uma
    {"#ef476f", "#b07850", "#151515", Bald, "#118ab2", NoHat, "", Moustache},  // Varun
    {"#3a86ff", "#fcd5b5", "#a0522d", Long, "#ffbe0b", Beanie, "#fb5607", Freckles},  // Emma
    {"#8338ec", "#7b4b2a", "#0a0a0a", Short, "#06d6a0", NoHat, "", Glasses | Beard},  // Yash
    {"#fb5607", "#f5cba7", "#5d4037", Curly, "#8338ec", Headband, "#06d6a0", Earrings},  // Zoya
};

// Returns the hair that hangs behind the head. It has to be painted before the shirt, neck and
// face, which then cover its middle.
std::string hair_back(const Look& l) {
  const std::string c = l.hair;
  switch (l.hair_style) {
    case Long: return "<path d='M70 110 C62 170 66 214 78 236 L178 236 C190 214 194 170 186 110 Z' fill='" + c + "'/>";
    case Ponytail: return "<path d='M176 92 C214 104 218 160 196 196 C200 160 190 128 170 112 Z' fill='" + c + "'/>";
    case Bob: return "<path d='M68 118 C64 150 70 176 84 186 L172 186 C186 176 192 150 188 118 Z' fill='" + c + "'/>";
    case Wavy: return "<path d='M70 112 C58 150 72 176 64 204 C86 214 170 214 192 204 C184 176 198 150 186 112 Z' fill='" + c + "'/>";
    // Short, Bun, Curly, Bald and Spiky have nothing behind the head; the empty string adds
    // nothing to the picture.
    default: return "";
  }
}

// Returns the hair over the forehead, painted after the face. Each style has a shape here, and the
// lower edge of the path forms the hairline.
std::string hair_front(const Look& l) {
  const std::string c = l.hair;
  switch (l.hair_style) {
    case Short:
      return "<path d='M74 112 C70 70 98 52 128 52 C160 52 188 70 182 112 C170 92 150 84 128 86 C104 84 86 94 74 112 Z' fill='" + c + "'/>";
    // Both share one fringe; only hair_back tells them apart.
    case Long: case Wavy:
      return "<path d='M72 124 C64 72 96 50 128 50 C162 50 194 72 184 124 C176 100 160 86 140 82 C126 96 98 104 72 124 Z' fill='" + c + "'/>";
    case Bun:
      return "<circle cx='128' cy='44' r='22' fill='" + c + "'/><path d='M74 112 C70 70 98 56 128 56 C160 56 188 70 182 112 C168 88 150 80 128 82 C106 80 88 88 74 112 Z' fill='" + c + "'/>";
    // The braces give the locals their own scope, without which the later case labels would jump
    // past their initialisation.
    case Curly: {
      std::string s;
      // Each row is centre x, centre y and radius. Neighbours overlap to make one mass: the circle
      // at 124 with radius 24 reaches x 148, while the next, at 152 with radius 22, starts at x
      // 130.
      const double pts[][3] = {{82, 92, 20}, {98, 70, 22}, {124, 60, 24}, {152, 66, 22}, {172, 86, 20}, {180, 110, 14}, {76, 114, 14}};
      for (const auto& p : pts)
        s += "<circle cx='" + svgtext::n(p[0]) + "' cy='" + svgtext::n(p[1]) + "' r='" + svgtext::n(p[2]) + "' fill='" + c + "'/>";
      return s;
    }
    case Spiky:
      return "<path d='M76 110 L72 76 L92 88 L96 56 L114 78 L128 48 L142 78 L160 56 L164 88 L184 76 L180 110 C166 92 148 86 128 88 C108 86 90 92 76 110 Z' fill='" + c + "'/>";
    case Bob: case Ponytail:
      return "<path d='M70 126 C62 72 94 50 128 50 C162 50 194 72 186 126 C180 104 170 92 160 86 C140 96 110 96 92 86 C82 94 74 108 70 126 Z' fill='" + c + "'/>";
    // Two small patches at the temples, leaving the crown bare.
    case Bald:
      return "<path d='M76 118 C72 108 74 100 78 96 L82 122 Z M180 118 C184 108 182 100 178 96 L174 122 Z' fill='" + c + "'/>";
  }
  // Reached only by a value outside the enumeration, as each named style returns above.
  return "";
}

// Returns the headwear, painted last so that it covers the front hair, which is still drawn
// beneath it. Folds and edges are strokes of translucent black, so they darken whatever colour the
// row gives.
std::string hat(const Look& l) {
  const std::string c = l.hat_colour;
  switch (l.hat) {
    case Cap:
      return "<path d='M72 102 C72 60 100 46 128 46 C156 46 184 60 184 102 Z' fill='" + c + "'/>"
             "<path d='M128 100 C160 96 196 100 210 110 C190 116 150 112 128 108 Z' fill='" + c + "' stroke='#000' stroke-opacity='0.2' stroke-width='2'/>"
             "<circle cx='128' cy='48' r='5' fill='#ffffff' opacity='0.8'/>";
    case Turban:
      return "<path d='M68 106 C60 52 100 36 128 36 C156 36 196 52 188 106 C170 90 150 84 128 84 C106 84 86 90 68 106 Z' fill='" + c + "'/>"
             "<path d='M76 96 C100 70 150 60 182 88 M84 72 C110 56 150 54 176 70' fill='none' stroke='#000' stroke-opacity='0.18' stroke-width='5'/>"
             "<circle cx='128' cy='74' r='8' fill='#ffd166' stroke='#b5838d' stroke-width='2'/>";
    case Beanie:
      return "<path d='M70 104 C68 58 98 40 128 40 C158 40 188 58 186 104 Z' fill='" + c + "'/>"
             "<rect x='66' y='92' width='124' height='20' rx='8' fill='" + c + "' stroke='#000' stroke-opacity='0.2' stroke-width='2'/>"
             "<circle cx='128' cy='36' r='12' fill='#ffffff' opacity='0.9'/>";
    // The petals are placed around the group's own origin, which the translate moves to (172, 84):
    // the petal at (0, -10) lands at (172, 74). The last circle names no centre, so it sits at the
    // origin and covers the inner ends of the petals.
    case Flower:
      return "<g transform='translate(172 84)'><circle r='9' cx='0' cy='-10' fill='" + c + "'/><circle r='9' cx='10' cy='-2' fill='" + c +
             "'/><circle r='9' cx='6' cy='10' fill='" + c + "'/><circle r='9' cx='-6' cy='10' fill='" + c + "'/><circle r='9' cx='-10' cy='-2' fill='" + c +
             "'/><circle r='6' fill='#ffe066'/></g>";
    case Headband:
      return "<path d='M74 100 C96 80 160 80 182 100 L180 112 C158 94 98 94 76 112 Z' fill='" + c + "'/>";
    case NoHat: break;
  }
  return "";
}

// Appends from the bottom layer up, so the extras come after the features they lie on.
std::string face(const Look& l) {
  std::string s;
  const std::string skin = l.skin;
  // Ears, head, cheeks.
  s += "<ellipse cx='74' cy='130' rx='10' ry='14' fill='" + skin + "'/><ellipse cx='182' cy='130' rx='10' ry='14' fill='" + skin + "'/>";
  // Painted after the ears to hide their inner halves: the head starts at x 74, the centre of the
  // left ear.
  s += "<ellipse cx='128' cy='124' rx='54' ry='62' fill='" + skin + "'/>";
  s += "<ellipse cx='96' cy='146' rx='11' ry='7' fill='#ff7b7b' opacity='0.35'/><ellipse cx='160' cy='146' rx='11' ry='7' fill='#ff7b7b' opacity='0.35'/>";
  // Eyes with a glint, brows, nose, smile.
  if (l.extras & Sunglasses) {
    // Opaque lenses stand in for the eyes, so no eyes are drawn in this case.
    s += "<path d='M88 118 h32 v10 c0 12 -28 14 -32 0 Z M136 118 h32 v10 c-4 14 -32 12 -32 0 Z' fill='#1b1b2f'/>"
         "<path d='M120 121 h16' stroke='#1b1b2f' stroke-width='4'/><path d='M94 122 l8 0' stroke='#fff' stroke-opacity='0.6' stroke-width='3'/>";
  } else {
    s += "<ellipse cx='106' cy='124' rx='7' ry='9' fill='#2b2b2b'/><ellipse cx='150' cy='124' rx='7' ry='9' fill='#2b2b2b'/>";
    s += "<circle cx='108' cy='121' r='2.6' fill='#fff'/><circle cx='152' cy='121' r='2.6' fill='#fff'/>";
  }
  s += "<path d='M94 106 Q106 98 116 104 M140 104 Q150 98 162 106' fill='none' stroke='#3a2a20' stroke-opacity='0.8' stroke-width='4' stroke-linecap='round'/>";
  s += "<path d='M128 130 Q122 146 130 148' fill='none' stroke='#000' stroke-opacity='0.18' stroke-width='3.5' stroke-linecap='round'/>";
  // Drawn for each look, even when a beard later covers part of it.
  s += "<path d='M106 160 Q128 180 150 160' fill='none' stroke='#7a2e2e' stroke-width='5' stroke-linecap='round'/>";
  // The rings are centred on the eyes and unfilled, so the eyes show through. This test is
  // separate from Sunglasses; a row with both bits would get rings over the dark lenses.
  if (l.extras & Glasses)
    s += "<g fill='none' stroke='#222' stroke-width='4'><circle cx='106' cy='124' r='16'/><circle cx='150' cy='124' r='16'/><path d='M122 122 h12 M90 122 L74 118 M166 122 L182 118'/></g>";
  // Three spots on each cheek, mirrored about x 128: the x values of a pair add up to 256, as in
  // 96 and 160.
  if (l.extras & Freckles)
    for (auto [x, y] : {std::pair{96, 140}, std::pair{102, 146}, std::pair{92, 148}, std::pair{160, 140}, std::pair{154, 146}, std::pair{164, 148}})
      s += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) + "' r='2.2' fill='#a0522d' opacity='0.6'/>";
  if (l.extras & Bindi) s += "<circle cx='128' cy='104' r='4.5' fill='#d62828'/>";
  if (l.extras & Earrings)
    s += "<circle cx='72' cy='148' r='5' fill='#ffd166' stroke='#c9a227' stroke-width='1.5'/><circle cx='184' cy='148' r='5' fill='#ffd166' stroke='#c9a227' stroke-width='1.5'/>";
  // The beard's upper edge meets the lowest point of the smile, near y 170, so a mouth is stroked
  // again on top of it.
  if (l.extras & Beard)
    s += std::string("<path d='M76 134 C78 176 100 192 128 192 C156 192 178 176 180 134 C170 160 160 170 150 166 C140 172 116 172 106 166 C96 170 86 160 76 134 Z' fill='") + l.hair + "'/>"
         "<path d='M110 164 Q128 174 146 164' fill='none' stroke='#7a2e2e' stroke-width='4' stroke-linecap='round'/>";
  // Comes after the beard so that it lies over it when a row has both.
  if (l.extras & Moustache)
    s += std::string("<path d='M104 154 C112 144 124 146 128 152 C132 146 144 144 152 154 C142 152 134 156 128 156 C122 156 114 152 104 154 Z' fill='") + l.hair + "'/>";
  return s;
}

}  // namespace

// Returns a complete SVG document for one row of the table. Valid indexes run from 0 to
// kAvatarCount - 1; anything else throws ArtError before the table is read.
std::string avatar_svg(int index) {
  if (index < 0 || index >= kAvatarCount) throw ArtError("no avatar " + std::to_string(index));
  const Look& l = kLooks[index];
  std::string s = svgtext::open_svg(256, 256);
  // The white glow fades to nothing, so one gradient suits each sky colour. The ids must match the
  // url(#sky) and url(#round) references below.
  s += std::string("<defs><radialGradient id='sky' cx='50%' cy='35%' r='70%'><stop offset='0' stop-color='#ffffff' stop-opacity='0.35'/>"
                   "<stop offset='1' stop-color='#ffffff' stop-opacity='0'/></radialGradient>"
                   "<clipPath id='round'><circle cx='128' cy='128' r='124'/></clipPath></defs>");
  s += std::string("<circle cx='128' cy='128' r='124' fill='") + l.sky + "'/>";
  s += "<circle cx='128' cy='128' r='124' fill='url(#sky)'/>";
  // Trims what follows to the disc; the shoulders run down to y 256, past its lower edge at 252.
  s += "<g clip-path='url(#round)'>";
  s += hair_back(l);
  // Shoulders and neck.
  s += std::string("<path d='M28 256 C30 214 66 196 100 192 L156 192 C190 196 226 214 228 256 Z' fill='") + l.shirt + "'/>";
  s += "<path d='M100 192 Q128 222 156 192' fill='#000' opacity='0.12'/>";
  // Painted over the shirt but under the face, whose chin at y 186 hides the top of the neck.
  s += std::string("<rect x='108' y='166' width='40' height='34' rx='14' fill='") + l.skin + "'/>";
  s += "<rect x='108' y='176' width='40' height='10' fill='#000' opacity='0.08'/>";
  // This order matters: the hair must cover the forehead, and the hat must cover the hair.
  s += face(l) + hair_front(l) + hat(l);
  s += "</g>";
  // Drawn outside the clipped group, since the stroke reaches radius 125.5 and the clip at 124
  // would shave it. It also covers the cut edge of the picture.
  s += "<circle cx='128' cy='128' r='123' fill='none' stroke='#ffffff' stroke-opacity='0.9' stroke-width='5'/>";
  return s + "</svg>";
}

}  // namespace zorvi::art
