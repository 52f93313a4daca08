#include "sdl/label_font.h"

#include <SDL_ttf.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "engine/toast.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/sdl_fixture.h"
#include "sdl/text_renderer.h"

namespace zorvi::sdl {
namespace {

using art::Script;

struct ScriptCase {
  const char* name;
  const char* font;
  const char* text;
  Script script;
};

class LabelScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LabelScriptTest, PicksTheFace) {
  EXPECT_EQ(label_script(GetParam().font, GetParam().text), GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelScriptTest,
    ::testing::Values(ScriptCase{"LatinId", "Noto Sans", "Play", Script::Latin},
                      ScriptCase{"HindiId", "Noto Sans Devanagari", "खेलें", Script::Devanagari},
                      ScriptCase{"GujaratiId", "Noto Sans Gujarati", "રમો", Script::Gujarati},
                      ScriptCase{"HindiIdLatinText", "Noto Sans Devanagari", "No string Found", Script::Devanagari},
                      ScriptCase{"NoIdHindiText", "", "आपका इनाम:", Script::Devanagari},
                      ScriptCase{"NoIdGujaratiText", "", "500 સિક્કા", Script::Gujarati},
                      ScriptCase{"LatinIdHindiText", "Noto Sans", "हकम", Script::Devanagari},
                      ScriptCase{"HindiIdGujaratiText", "Noto Sans Devanagari", "હકમ", Script::Gujarati},
                      ScriptCase{"UnknownId", "ui", "Zorvi", Script::Latin}),
    [](const auto& info) { return std::string(info.param.name); });

using LabelFontTest = testing::SdlTest;

int count_lit(SDL_Surface* s) {
  int lit = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) lit += static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128;
  return lit;
}

// The Devanagari and Gujarati faces have no Latin letters: an English text
// in a Hindi label ("No string Found" before a language is chosen, a name)
// must come out in the Latin face, not as boxes.
TEST_F(LabelFontTest, LatinLettersInAnIndicLabelAreDrawnInTheLatinFace) {
  TextRenderer text(renderer());
  SurfacePtr latin = text.render_surface("Found", {Script::Latin, 40});
  for (Script s : {Script::Devanagari, Script::Gujarati}) {
    SurfacePtr indic = text.render_surface("Found", {s, 40});
    ASSERT_TRUE(indic);
    // The line is as tall as the taller face; the letters are the same.
    EXPECT_EQ(indic->w, latin->w) << art::script_tag(s);
    EXPECT_EQ(count_lit(indic.get()), count_lit(latin.get())) << art::script_tag(s);
  }
}

// Every Hindi and Gujarati text of the game's table: each letter is in its
// face (or, for digits and signs, the Latin one), so nothing is drawn as a
// box, and the label renders with ink.
TEST_F(LabelFontTest, EveryTextOfTheTableHasItsGlyphs) {
  std::ifstream in(std::string(ZORVI_SOURCE_DIR) + "/assets/text/strings.json");
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto table = nlohmann::json::parse(json);
  ASSERT_GT(table.size(), 50u);
  FontPtr faces[3];
  for (Script s : {Script::Latin, Script::Devanagari, Script::Gujarati}) {
    faces[static_cast<int>(s)].reset(TTF_OpenFont(art::find_font(s, false).c_str(), 40));
    ASSERT_TRUE(faces[static_cast<int>(s)]) << TTF_GetError();
  }
  TextRenderer text(renderer());
  for (const auto& e : table) {
    for (auto [member, script] : {std::pair{"ValueH", Script::Devanagari}, std::pair{"ValueG", Script::Gujarati}}) {
      const std::string v = e[member];
      SCOPED_TRACE(e["Key"].get<std::string>() + " " + member + " " + v);
      EXPECT_EQ(label_script(script == Script::Devanagari ? "Noto Sans Devanagari" : "Noto Sans Gujarati", v), script);
      std::size_t i = 0;
      while (i < v.size()) {
        const std::size_t at = i;
        const auto c = static_cast<unsigned char>(v[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        Uint32 cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(v[at + k]) & 0x3F);
        i += static_cast<std::size_t>(len);
        if (cp == ' ') continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(faces[static_cast<int>(script)].get(), cp) ||
                    TTF_GlyphIsProvided32(faces[0].get(), cp))
            << "U+" << std::hex << cp;
      }
      SurfacePtr drawn = text.render_surface(v, {script, 40});
      ASSERT_TRUE(drawn);
      EXPECT_GT(count_lit(drawn.get()), 20);
    }
  }
}

// A Hindi label drawn by the front-end comes out as the Devanagari face
// draws its text.
TEST_F(LabelFontTest, ALabelIsDrawnInTheFaceOfItsFontId) {
  ArtTextures textures;
  engine::Engine engine;
  auto* label = engine.create("l")->add_component<engine::Label>();
  label->text = "ज़ोरवी का हकम";
  label->font = "Noto Sans Devanagari";
  TextTexture drawn = textures.text(renderer(), *label, 52, 1000);
  ASSERT_NE(drawn.texture, nullptr);
  TextRenderer text(renderer());
  SurfacePtr deva = text.render_surface(label->text, {Script::Devanagari, 52});
  ASSERT_TRUE(deva);
  EXPECT_EQ(drawn.width, deva->w);
  EXPECT_EQ(drawn.height, deva->h);
  textures.clear();
}

// The toast is drawn as scene objects: its panel and its text while it
// shows, nothing once it is gone.
TEST(ToastDrawTest, IsInTheDrawListWhileItShows) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  engine.create("scene");
  engine::Toast* toast = engine::Toast::show("Click Again To Exit Within 3 seconds");
  driver.run_for(1);
  DrawList list;
  list.build(engine, 1);
  const DrawItem* text = list.find(toast->label()->game_object());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->kind, DrawKind::Text);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  const DrawItem* panel = list.find(toast->panel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->picture, "ui/panel");
  EXPECT_EQ(&list.items().back(), text);  // drawn last, over everything
  driver.run_for(2);
  list.build(engine, 3);
  EXPECT_EQ(list.find(toast->label()->game_object()), nullptr);
}

}  // namespace
}  // namespace zorvi::sdl
