#pragma once
// What the table's screen tests share: an engine with a stored-settings
// store, run by the headless driver and drawn into an offscreen target, and
// the languages a screen is checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_driver.h"
#include "engine/random.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "scenes/game_scene.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/input.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"

namespace zorvi::sdl {

// A rectangle of pixels, empty until a pixel is put in it.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  bool overlaps(const Box& o) const { return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  engine::Vec2 centre() const { return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}; }
};

// The table a screen test plays on: the store, 10,000 coins, a two-team
// table of `decks` decks with jokers at a boot of 100, dealt from `seed`, its
// first frame run.
struct TableStart {
  int decks = 2;
  GameMode mode = GameMode::Katte;
  int dealer = 0;  // 0: the first-dealer draw
  bool autoplay = false;
  std::uint64_t seed = 7;
};
inline void start_table_scene(engine::Engine& engine, engine::HeadlessDriver& driver,
                              platform::SettingsStore& store, const TableStart& t) {
  UserPrefs::set_store(&store);
  Wallet::change(10000 - Wallet::balance());
  engine::Random::seed(t.seed);
  game::Dealer::deckCount = t.decks;
  game::Dealer::hasJoker = true;
  game::Dealer::dealerPlyayerId = t.dealer;
  game::BoardManager::gameMode = t.mode;
  game::BoardManager::betAmount = 100;
  game::GameSceneOptions options;
  options.autoplayHuman = t.autoplay;
  game::registerGameScene(engine, options);
  engine.scenes().load_scene("Game");
  driver.frame();
}

// Plays on until the score board shows a decided game (before the board's
// start hides it, it is active but not yet the result), then 0.2 s more.
inline bool run_until_score_board(engine::HeadlessDriver& driver) {
  const bool shown = driver.run_until(
      [] {
        const game::ScoreBoard* sb = game::ScoreBoard::instance;
        return sb && sb->winnerTeam != 0 && sb->scoreBoardPopup->active_in_hierarchy();
      },
      400);
  driver.run_for(0.2);
  return shown;
}

// What a screen test reads off the frame it drew and does to it, for a
// fixture `F` with an engine, a target, an InputTranslator `input` and a
// draw() of its own.
template <class F>
struct ScreenReading {
  // With ZORVI_TABLE_PNG_DIR set, the frame as drawn now goes to a PNG of
  // that name there, for looking at what a check saw.
  void keep_frame(const std::string& name) {
    const char* dir = std::getenv("ZORVI_TABLE_PNG_DIR");
    if (!dir) return;
    self().draw();
    self().target.save_png(std::string(dir) + "/" + name + ".png");
  }
  std::vector<Uint32> pixels() {
    self().draw();
    SDL_Surface* s = self().target.surface();
    std::vector<Uint32> out(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch), s->w,
                  out.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    SDL_UnlockSurface(s);
    return out;
  }
  // The pixels `obj` changes: the frame with it against the frame without.
  Box drawn_area(engine::GameObject* obj) {
    pixels();  // pictures still on their way to their resting size are drawn exactly from now on
    const std::vector<Uint32> with = pixels();
    obj->set_active(false);
    const std::vector<Uint32> without = pixels();
    obj->set_active(true);
    Box b;
    const int w = self().target.surface()->w;
    for (std::size_t i = 0; i < with.size(); ++i)
      if (with[i] != without[i]) {
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
    return b;
  }
  // Where an object's rectangle falls in pixels, whether or not it is drawn
  // there (pixels beyond the window are never drawn, so cannot be read back).
  Box placed(engine::GameObject* obj) const {
    const engine::Vec3 c = obj->transform().position();
    const engine::Vec3 sc = obj->transform().lossy_scale();
    const engine::Vec2 half{obj->transform().size().x * sc.x / 2, obj->transform().size().y * sc.y / 2};
    const engine::Vec2 tl = self().target.mapping().to_pixels({c.x - half.x, c.y + half.y});
    const engine::Vec2 br = self().target.mapping().to_pixels({c.x + half.x, c.y - half.y});
    return {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y)};
  }
  // A press and a release of the left button at a pixel, as SDL gives them.
  void click_pixel(engine::Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    self().input.handle(e, self().engine, self().target);
    e.type = SDL_MOUSEBUTTONUP;
    self().input.handle(e, self().engine, self().target);
  }

 private:
  F& self() { return static_cast<F&>(*this); }
  const F& self() const { return static_cast<const F&>(*this); }
};

struct OffscreenScreen {
  // The frame as it stands, drawn into `target`.
  void draw() {
    list.build(engine, engine.time().unscaled_time);
    renderer.draw(list, target.mapping());
  }

  TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  // The renderer's textures go before the target that owns the renderer.
  OffscreenTarget target;
  ArtTextures textures;
  SceneRenderer renderer{target.renderer(), textures};
  DrawList list;
};

// A language to draw in, and the face its labels must be drawn in.
struct LanguageCase {
  const char* name;
  const char* language;
  const char* font;
};

inline constexpr LanguageCase kLanguageCases[] = {
    {"English", "English", "Noto Sans"},
    {"Hindi", "Hindi", "Noto Sans Devanagari"},
    {"Gujarati", "Gujarati", "Noto Sans Gujarati"},
};

// The name of a language's case in the test's name.
inline std::string language_case_name(const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; }

}  // namespace zorvi::sdl
