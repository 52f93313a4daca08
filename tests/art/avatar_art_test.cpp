// Each bot's picture is drawn for the name it comes with: the women's names
// get a woman's picture and the men's a man's, told apart on the pixels by
// what the drawings give them: a beard or a moustache for some men; long hair,
// a ponytail, earrings or a bindi for every woman, and for no man.
#include "art/own_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/svg.h"
#include "fixtures/bot_people.h"

namespace zorvi::art {
namespace {

using fixtures::BotPerson;
using fixtures::kBotPeople;

double distance(const std::uint8_t* a, const std::uint8_t* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// What a 256 x 256 picture shows, read from its pixels.
struct Seen {
  bool facial_hair = false;  // chin or upper lip not the face's skin
  bool long_hair = false;    // hair hanging beside the neck, either side
  bool earrings = false;     // a gold drop at the ear lobe
  bool bindi = false;        // a red dot on the forehead
  bool womanly() const { return long_hair || earrings || bindi; }
};

Seen look_at(int picture) {
  const Pixels p = render_svg_text(avatar_svg(picture), 256, 256);
  const std::uint8_t* sky = p.at(128, 14);    // above every head and hat
  const std::uint8_t* skin = p.at(128, 114);  // the middle of the forehead
  auto unlike_sky = [&](int x0, int x1, int y0, int y1) {
    int n = 0, other = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++n)
        if (distance(p.at(x, y), sky) > 40) ++other;
    return static_cast<double>(other) / n;
  };
  constexpr std::uint8_t kGold[3] = {255, 209, 102}, kRed[3] = {214, 40, 40};
  Seen s;
  s.facial_hair = distance(p.at(128, 182), skin) > 40 || distance(p.at(128, 153), skin) > 40;
  s.long_hair = unlike_sky(56, 76, 156, 188) > 0.1 || unlike_sky(186, 214, 156, 188) > 0.1;
  s.earrings = distance(p.at(72, 148), kGold) < 30;
  s.bindi = distance(p.at(128, 104), kRed) < 30;
  return s;
}

class BotPicture : public testing::TestWithParam<BotPerson> {};

TEST_P(BotPicture, IsDrawnForItsName) {
  const Seen s = look_at(GetParam().picture);
  if (GetParam().woman) {
    EXPECT_FALSE(s.facial_hair) << GetParam().name << " is drawn with a beard or a moustache";
    EXPECT_TRUE(s.womanly()) << GetParam().name << " is drawn with short hair and no jewellery";
  } else {
    EXPECT_FALSE(s.long_hair) << GetParam().name << " is drawn with long hair";
    EXPECT_FALSE(s.earrings || s.bindi) << GetParam().name << " is drawn with earrings or a bindi";
  }
}

INSTANTIATE_TEST_SUITE_P(Bots, BotPicture, testing::ValuesIn(kBotPeople),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::art
