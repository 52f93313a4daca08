// The more-games rows as drawn: names in the row, and a downloaded icon
// (a picture made at run time, id "web/...") drawn where the row's icon is.
// With ZORVI_MORE_GAMES_SHOT set to a file, the frame is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/headless_driver.h"
#include "engine/ui.h"
#include "online/more_games.h"
#include "platform/image_codec.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

// Draws three hand-made more-games rows into an offscreen target, then reads back one pixel and
// one label. SetUp stops the sheet from being loaded and lets the texture cache look up run-time
// pictures by id, so an image that names such an id is drawn from memory. TearDown puts back the
// process-wide settings, which would otherwise reach later tests.
class MoreGamesScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/zorvi-more-games-screen-XXXXXX";
    data_ = ::mkdtemp(tmpl);
    ::setenv("ZORVI_DATA_DIR", data_.c_str(), 1);
    UserPrefs::set_store(&store_);
    game::MoreGames::startLoading = false;  // no sheet asked for: the rows are made here
    textures_.runtime_pictures = [](const std::string& id, art::Pixels* out) {
      const platform::RgbaImage* img = platform::runtime_picture(id);
      // An id with no run-time picture answers false and leaves `out` untouched.
      if (!img) return false;
      *out = art::Pixels(img->width, img->height);
      out->rgba = img->pixels;
      return true;
    };
  }
  void TearDown() override {
    game::MoreGames::startLoading = true;
    // The store is a member of this fixture, so the global pointer to it is dropped before it is
    // destroyed.
    UserPrefs::set_store(nullptr);
    ::unsetenv("ZORVI_DATA_DIR");
    std::filesystem::remove_all(data_);
  }

  std::filesystem::path data_;
  TtfLibrary ttf_;
  platform::MemorySettingsStore store_;
  engine::Engine engine_;
  engine::HeadlessDriver driver_{engine_};
  // Order matters from here: renderer_ is built from target_ and textures_, and destruction in
  // reverse releases the textures before the target that owns their renderer.
  OffscreenTarget target_;
  ArtTextures textures_;
  SceneRenderer renderer_{target_.renderer(), textures_};
  DrawList list_;
};

TEST_F(MoreGamesScreen, DownloadedIconIsDrawnInItsRow) {
  engine::GameObject* popup = engine_.create("MoreGamesPopup");
  engine::GameObject* content = engine_.create("Content", popup);
  content->transform().set_local_position({0, 400, 0});
  game::MoreGames* games = game::fill_more_games(content);
  std::vector<game::AppData*> rows;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* row = games->appPrefab(content);
    // Rows stack downwards by their centres: 0.5, 1.5 and 2.5 row heights below the content's
    // origin.
    row->transform().set_local_position({0, -game::MoreGames::kRowHeight * (i + 0.5f), 0});
    rows.push_back(row->get_component<game::AppData>());
  }
  rows[0]->SetupApp(0, "Tens Rush", "org.zorvi.tensrush", "");
  rows[1]->SetupApp(1, "हकम पहेली", "org.zorvi.hakam", "");
  rows[2]->SetupApp(2, std::string(300, 'W'), "org.zorvi.long", "");
  platform::RgbaImage red{16, 16, {}};
  for (int p = 0; p < 16 * 16; ++p) red.pixels.insert(red.pixels.end(), {220, 30, 30, 255});
  platform::put_runtime_picture("web/red-icon.png", red);
  rows[0]->appIcon->picture = "web/red-icon.png";
  driver_.frame();

  list_.build(engine_, engine_.time().unscaled_time);
  renderer_.draw(list_, target_.mapping());
  if (const char* shot = std::getenv("ZORVI_MORE_GAMES_SHOT")) target_.save_png(shot);

  // The icon's centre: the row's centre, 370 units to the left.
  engine::Vec3 centre = rows[0]->appIcon->game_object()->transform().position();
  auto px = target_.mapping().to_pixels({centre.x, centre.y});
  SDL_Color c = target_.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
  // The icon is filled with 220, 30, 30, so these bounds leave room for filtering but not for
  // another colour.
  EXPECT_GT(c.r, 180);
  EXPECT_LT(c.g, 80);
  // Sizes are in bytes: each W is one and the ellipsis three, so the 300-letter name must end up
  // kMaxShownName + 3 long.
  EXPECT_EQ(rows[2]->appName->text.size(), game::AppData::kMaxShownName + std::string("…").size());
}

}  // namespace
}  // namespace zorvi::sdl
