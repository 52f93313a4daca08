// Every panel of the main menu as drawn offscreen in each language: every
// picture found, every text read from the table (no "No string Found", no
// English left in a Hindi or Gujarati label), every letter in a face that
// has it, at 1920x1080 and at 1280x720. With ZORVI_MENU_SHEETS set to a
// folder, each picture is written there as a PNG to look at.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "art/fonts.h"
#include "engine/ui.h"
#include "menu/how_to_play.h"
#include "menu/menu_fixture.h"
#include "scenes/menu_controls.h"
#include "scenes/menu_scene.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/label_font.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"
#include "text/localized_text.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;
using Params = std::tuple<const char*, const char*>;  // language, panel

// Code points of a UTF-8 text.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, and the mask in the next line strips its marker bits. For E0
    // A4 95, n is 3 and the mask is 0x0F, so cp starts at 0, becomes 0x24, then 0x915. The text
    // must be well-formed UTF-8.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    // The test against the size keeps a sequence cut off at the end from being read past the
    // string.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// MainMenuTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MenuPanelsScreen : public game::testing_support::MainMenuTest, public ::testing::WithParamInterface<Params> {
 protected:
  // Opens one face per script on first use and keeps it for the rest of the test. Only glyph
  // coverage is asked of it, so the size of 24 doesn't affect the result.
  TTF_Font* face(art::Script s) {
    auto& f = faces[static_cast<int>(s)];
    if (!f) f = TTF_OpenFont(art::find_font(s, false).c_str(), 24);
    return f;
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the faces are closed while ttf still
    // exists.
    for (auto& [k, f] : faces)
      if (f) TTF_CloseFont(f);
    MainMenuTest::TearDown();
  }
  // Draws the frame and checks what is on it; `shot` names the PNG.
  void check(const std::string& shot) {
    // One list feeds both renderers, so the two sizes show the same frame.
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
    small_renderer.draw(list, small.mapping());
    if (const char* sheets = std::getenv("ZORVI_MENU_SHEETS")) {
      target.save_png(std::string(sheets) + "/" + shot + "-1920x1080.png");
      small.save_png(std::string(sheets) + "/" + shot + "-1280x720.png");
    }
    EXPECT_EQ(renderer.missing(), 0) << "pictures not found";
    EXPECT_EQ(small_renderer.missing(), 0) << "pictures not found at 1280x720";
    const std::string lang = std::get<0>(GetParam());
    int labels = 0;
    std::vector<GameObject*> drawn;
    engine::collect_draw_order(engine, drawn);
    for (GameObject* o : drawn) {
      engine::Label* l = o->get_component<engine::Label>();
      if (!l || !l->visible || l->text.empty()) continue;
      SCOPED_TRACE(o->name() + ": " + l->text);
      ++labels;
      EXPECT_EQ(l->text.find("No string Found"), std::string::npos);
      const bool keyed = o->get_component<game::LocalizedText>() != nullptr;
      auto* fixed = o->get_component<game::menu::InLanguage>();
      // A label must be in the running language if it is keyed or marked with that language. In a
      // Hindi run, a label marked Gujarati is exempt, and so is one with neither component.
      const bool in_language = keyed || (fixed && std::string(lang) == (fixed->language == Enums::Language::Hindi      ? "Hindi"
                                                                        : fixed->language == Enums::Language::Gujarati ? "Gujarati"
                                                                                                                       : "English"));
      if (lang != "English" && in_language) {
        for (char c : l->text) EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << "English left";
      }
      const art::Script script = label_script(l->font, l->text);
      for (char32_t cp : decode(l->plain_text())) {
        // Control characters and the zero-width non-joiner and joiner have no visible shape of
        // their own, so a face may lack them.
        if (cp < 0x20 || cp == 0x200C || cp == 0x200D) continue;
        // The Latin face also counts, so a character the script's own face lacks can still pass.
        const bool has = TTF_GlyphIsProvided32(face(script), cp) || TTF_GlyphIsProvided32(face(art::Script::Latin), cp);
        EXPECT_TRUE(has) << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(cp);
      }
    }
    // Without this, a panel that drew no labels would pass the loop unchecked.
    EXPECT_GT(labels, 3);
  }

  // Order matters here: members are built top down, and each renderer takes the target and
  // textures declared above it.
  TtfLibrary ttf;
  OffscreenTarget target;
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  OffscreenTarget small{1280, 720};
  // SDL textures belong to the renderer that made them, so the small target has its own set.
  ArtTextures small_textures;
  SceneRenderer small_renderer{small.renderer(), small_textures};
  DrawList list;
  std::map<int, TTF_Font*> faces;
};

TEST_P(MenuPanelsScreen, IsDrawnInTheLanguage) {
  const auto [lang, panel] = GetParam();
  start_menu(10000, lang);
  const std::string name = std::string(panel) + "-" + lang;
  const std::string p = panel;
  if (p == "notice") {
    menu->notice->set_active(true);
  } else if (p == "exit") {
    menu->DoExit();
  } else if (p == "deck-options") {
    menu->OnDeckButtonClick(2);
  } else {
    ASSERT_TRUE(game::open_menu_panel(root, p));
  }
  driver.run_for(0.6);
  if (p != "rules") {
    check(name);
    return;
  }
  auto* rules = find("RulesPanel")->get_component<game::HowToPlay>();
  auto* scroll = rules->texts[static_cast<std::size_t>(game::HowToPlay::page_for_current_language())]
                     ->find_child("Scroll")
                     ->get_component<game::ScrollView>();
  // With nothing to scroll, the loop below would stop after one picture and the last check could
  // still hold.
  ASSERT_GT(scroll->max_offset(), 0) << "the page scrolls";
  // Checks the page at each stop until a scroll no longer moves it. With a largest offset of 1500
  // and scrolling that stops there, the pictures are taken at 0, 600, 1200 and 1500, numbered 0 to
  // 3.
  for (int step = 0;; ++step) {
    check(name + "-" + std::to_string(step));
    const float before = scroll->offset();
    scroll->scroll_by(600);
    if (scroll->offset() == before) break;
  }
  EXPECT_EQ(scroll->offset(), scroll->max_offset()) << "the arrow reaches the end";
}

// Three languages by eight panels gives 24 tests.
INSTANTIATE_TEST_SUITE_P(Panels, MenuPanelsScreen,
                         ::testing::Combine(::testing::Values("English", "Hindi", "Gujarati"),
                                            ::testing::Values("menu", "language", "settings", "rules", "custom-table",
                                                              "notice", "exit", "deck-options")),
                         [](const auto& info) {
                           std::string n = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                           // GoogleTest names allow no dashes, so "Hindi_custom-table" becomes
                           // "Hindi_custom_table".
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace zorvi::sdl
