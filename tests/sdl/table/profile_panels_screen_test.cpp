// The profile's header and panels as drawn offscreen in each language:
// every keyed label shows its language's text in its language's face, and
// no text had to be shrunk much to fit its box. With ZORVI_PROFILE_PNG_DIR
// set, each frame is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/headless_driver.h"
#include "engine/ui.h"
#include "menu/scene_controller.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/profile_panels.h"
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "platform/picture_loader.h"
#include "profile/user_dp.h"
#include "sdl/art_textures.h"
#include "sdl/picture_files.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/table/offscreen_screen.h"
#include "sdl/window.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"
#include "text/text_table.h"

namespace zorvi::sdl {
namespace {

using engine::GameObject;

// Draws the profile header and its panels once for each language case, from a main-menu scene that
// SetUp registers and loads over an in-memory store. A test opens a panel, calls draw() to run
// frames and render them, then compares labels with the text table or reads pixels back from the
// target. The engine, driver, textures and target come from the base class, while `menu` points
// into the loaded scene and has to be found again after a reload.
class ProfileScreen : public ::testing::TestWithParam<LanguageCase>, protected OffscreenScreen {
 protected:
  void SetUp() override {
    // The store goes in first, because the preferences set next are written through it, and all of
    // them are in place before the scene is built.
    UserPrefs::set_store(&store);
    UserPrefs::set_Language(GetParam().language);
    UserPrefs::set_GamesPlayed(1234);
    UserPrefs::set_GamesWon(567);
    game::set_text_table_path({});
    // A fatal failure in SetUp keeps the test body from running, so no label is checked against a
    // table that did not load.
    ASSERT_TRUE(game::reload_text_table().loaded);
    engine.scenes().register_scene(game::SceneController::MAINMENU, [](engine::Engine& e) {
      GameObject* root = e.create("MainMenu");
      game::build_profile_header(root);
    });
    engine.scenes().load_scene(game::SceneController::MAINMENU);
    driver.frames(2);
    menu = engine.find("MainMenu");
    ASSERT_TRUE(menu);
  }
  void TearDown() override { UserPrefs::set_store(nullptr); }

  // Hides the base class's draw() and runs two frames first, so a panel opened just before is up
  // to date when drawn. The PNG's name joins both parts, as in "avatars-Hindi.png".
  void draw(const std::string& name) {
    driver.frames(2);
    OffscreenScreen::draw();
    if (const char* dir = std::getenv("ZORVI_PROFILE_PNG_DIR"))
      target.save_png(std::string(dir) + "/" + name + "-" + GetParam().name + ".png");
  }

  // Every label shown under `root`: keyed ones in the language, and each
  // text at least 80% of its size in its box.
  void check_labels(GameObject* root) {
    // A fatal assertion in here ends only this helper; the calling test goes on, though it is
    // marked failed.
    const game::LocalizationManager* m = game::LocalizationManager::instance;
    ASSERT_TRUE(m);
    int keyed = 0;
    for (engine::Label* l : root->get_components_in_children<engine::Label>()) {
      if (l->text.empty() || !l->visible) continue;
      SCOPED_TRACE(l->game_object()->name() + ": " + l->text);
      if (auto* t = l->game_object()->get_component<game::LocalizedText>()) {
        ++keyed;
        EXPECT_EQ(l->text, m->GetStringFromKey(t->key));
        // The comparison above would also hold for a missing key if both sides gave the same
        // placeholder, so the placeholder is ruled out separately.
        EXPECT_NE(l->text, game::kNoStringFound);
        EXPECT_EQ(l->font, GetParam().font);
      }
      const float scale = target.mapping().scale();
      const engine::Vec2 box = l->game_object()->transform().size() * scale;
      TextTexture drawn = textures.text(target.renderer(), *l, l->font_size * scale, static_cast<int>(box.x));
      ASSERT_GT(drawn.width, 0);
      // The tighter of the two directions decides, and text smaller than its box counts as 1. A
      // text 200 pixels wide in a box of 180 gives 0.9 and passes; one 240 wide gives 0.75 and
      // fails.
      const float fit = std::min({1.0f, box.x / static_cast<float>(drawn.width), box.y / static_cast<float>(drawn.height)});
      EXPECT_GE(fit, 0.8f) << drawn.width << " x " << drawn.height << " in " << box.x << " x " << box.y;
    }
    // Without this, a panel whose labels had all lost their keys would pass with nothing compared.
    EXPECT_GT(keyed, 0);
  }

  GameObject* menu = nullptr;
};

TEST_P(ProfileScreen, TheHeaderShowsNameAndBalance) {
  draw("header");
  GameObject* header = menu->find_child("ProfileHeader/header");
  ASSERT_TRUE(header);
  // SetUp stores neither a name nor a balance, so both values here are what a fresh profile shows.
  EXPECT_EQ(header->find_child("name")->get_component<engine::Label>()->text, "Guest");
  EXPECT_EQ(header->find_child("coins")->get_component<engine::Label>()->text, "10000");
  for (engine::Label* l : header->get_components_in_children<engine::Label>()) {
    const float scale = target.mapping().scale();
    const engine::Vec2 box = l->game_object()->transform().size() * scale;
    TextTexture drawn = textures.text(target.renderer(), *l, l->font_size * scale, static_cast<int>(box.x));
    // Texture widths are whole pixels while the box's is a fraction, hence the one pixel of slack.
    EXPECT_LE(drawn.width, box.x + 1) << l->text;
  }
}

TEST_P(ProfileScreen, TheProfilePanelIsInTheLanguage) {
  ASSERT_TRUE(game::show_profile_panel(menu, "profile"));
  draw("profile");
  check_labels(menu->find_child("UserProfile"));
  EXPECT_EQ(menu->find_child("UserProfile/panel/playedValue")->get_component<engine::Label>()->text, "1234");
}

TEST_P(ProfileScreen, TheAvatarPanelIsInTheLanguage) {
  ASSERT_TRUE(game::show_profile_panel(menu, "avatars"));
  draw("avatars");
  check_labels(menu->find_child("AvatarsPanel"));
}

TEST_P(ProfileScreen, TheNameEditorShowsAnIndicName) {
  ASSERT_TRUE(game::show_profile_panel(menu, "profile"));
  game::UserProfileManager::instance->OnClickNameEdit();
  // Escaped UTF-8: six code points in 18 bytes, among them a joining sign and vowel signs, so the
  // name needs real script shaping.
  game::UserProfileManager::instance->nameInput->set_text("\xe0\xa4\xb6\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa5\x87\xe0\xa4\xaf\xe0\xa4\xbe");  // श्रेया
  draw("editor");
  engine::Label* shown = game::UserProfileManager::instance->nameInput->label.get();
  ASSERT_TRUE(shown);
  // The label holds the typed name with a bar after it. The bar is no hex digit, so it ends the
  // last escape; a letter from a to f there would be read as part of it.
  EXPECT_EQ(shown->text, "\xe0\xa4\xb6\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa5\x87\xe0\xa4\xaf\xe0\xa4\xbe|");
  const float scale = target.mapping().scale();
  TextTexture drawn = textures.text(target.renderer(), *shown, shown->font_size * scale,
                                    static_cast<int>(shown->game_object()->transform().size().x * scale));
  EXPECT_GT(drawn.width, 0);
}

// The real decoder behind the profile: a photo on disk shows round in the
// header, the panel and its own tile.
struct RealLoader : platform::PictureLoader {
  // The test hands this same object to the texture cache, so that a picture loaded here can be
  // found again when it is drawn.
  PictureFiles files;
  std::shared_ptr<const platform::Pending<platform::PictureAnswer>> load(const std::string& path, int side) override {
    PictureFiles::Result r = files.load_now(path, side);
    using O = platform::PictureAnswer::Outcome;
    // The answer is already complete when returned, so no frames are spent waiting for it. Every
    // outcome other than Loaded is passed on as Refused, along with the error.
    return platform::Pending<platform::PictureAnswer>::done(
        {r.outcome == PictureFiles::Result::Outcome::Loaded ? O::Loaded : O::Refused, r.picture, r.error});
  }
};

TEST_P(ProfileScreen, ACustomPictureIsShownRoundInItsFrames) {
  // The process id and the language keep test runs going on side by side from writing to the same
  // file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zorvi-custom-" + std::to_string(::getpid()) + GetParam().name + ".png"))
                               .string();
  // Wider than it is high, so a square or round picture cannot be had from it without cropping or
  // scaling.
  SurfacePtr photo(SDL_CreateRGBSurfaceWithFormat(0, 900, 600, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(photo.get(), nullptr, SDL_MapRGBA(photo->format, 250, 20, 200, 255));  // magenta
  ASSERT_EQ(IMG_SavePNG(photo.get(), path.c_str()), 0);
  RealLoader loader;
  platform::set_picture_loader(&loader);
  textures.set_own_pictures(&loader.files);
  // Choice 4 is the custom tile, checked by its id below. Both values are stored before the scene
  // is loaded again, so that the new header is built from them.
  store.set_int("DP", 4);
  store.set_string("userCustomAvatar", path);
  engine.scenes().load_scene(game::SceneController::MAINMENU);
  driver.frames(2);
  // Loading the scene again built a new menu, so the pointer from SetUp must not be used any more.
  menu = engine.find("MainMenu");
  ASSERT_TRUE(game::show_profile_panel(menu, "avatars"));
  draw("custom");
  // The loader is a local of this test, so the platform's pointer to it must not outlive the body.
  // The file can go too, as the frame has been drawn.
  platform::set_picture_loader(nullptr);
  std::filesystem::remove(path);
  game::UserProfileManager* m = game::UserProfileManager::instance;
  EXPECT_TRUE(PictureFiles::is_own(m->mainCanvas_myProfile_image->picture));
  EXPECT_EQ(m->myProfileImage->picture, m->mainCanvas_myProfile_image->picture);
  // The custom tile's centre is magenta; its frame's corner is not.
  game::AvatarItem* custom = game::UserDP::instance->tiles().at(4);
  ASSERT_EQ(custom->id, 4);
  const engine::Vec3 c = custom->game_object()->transform().position();
  const engine::Vec2 centre = target.mapping().to_pixels({c.x, c.y});
  SDL_Color mid = target.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(mid.r, 200);
  EXPECT_LT(mid.g, 80);
  EXPECT_GT(mid.b, 160);
  const float half = custom->picture->game_object()->transform().size().x / 2 * target.mapping().scale();
  // Three pixels in from the top left of the picture's square. With a half side of 50 the point is
  // 47 off on both axes, about 66 from the centre and so well outside a circle of radius 50.
  SDL_Color corner = target.pixel(static_cast<int>(centre.x - half + 3), static_cast<int>(centre.y - half + 3));
  EXPECT_FALSE(corner.r > 200 && corner.g < 80 && corner.b > 160) << "the corner lies outside the round picture";
  // The fixture's textures outlive this body, so the cached ones are dropped while the loader's
  // files still exist.
  textures.clear();
}

// Five tests in three languages make 15 runs, with the language's name at the end of each test's
// name.
INSTANTIATE_TEST_SUITE_P(Languages, ProfileScreen,
                         ::testing::ValuesIn(kLanguageCases), language_case_name);

}  // namespace
}  // namespace zorvi::sdl
