// What drawing the table costs in software at 1920 x 1080: a whole frame
// (the most the renderer has to do; its rate is the frame rate it could
// sustain), a card's worth of damage, and building the draw list alone.
// The Window cases draw the same list into the layout of a window's surface
// on an X display (SDL_PIXELFORMAT_RGB888, no alpha), as the game's window
// does.
#include <benchmark/benchmark.h>

#include "engine/headless_driver.h"
#include "engine/random.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/game_scene.h"
#include "sdl/art_textures.h"
#include "sdl/damage.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace {

using namespace zorvi;

// A four-seat table in the middle of its first trick, textures made.
struct Table {
  Table() {
    UserPrefs::set_store(&store);
    Wallet::change(10000 - Wallet::balance());
    engine::Random::seed(3);
    game::Dealer::deckCount = 2;
    game::BoardManager::betAmount = 100;
    game::GameSceneOptions options;
    options.autoplayHuman = true;
    game::registerGameScene(engine, options);
    engine.scenes().load_scene("Game");
    driver.run_until([] { return game::BoardManager::instance && game::BoardManager::instance->currentTrick.size() >= 3; },
                     120);
    list.build(engine, 0);
    offscreen.renderer.draw(list, offscreen.target.mapping());
    window.renderer.draw(list, window.target.mapping());
  }
  ~Table() { UserPrefs::set_store(nullptr); }
  // A target and what draws into it (textures serve one renderer).
  struct Target {
    explicit Target(Uint32 format) : target(1920, 1080, format) {
      textures.set_target_format(format);
      renderer.set_target_format(format);
    }
    sdl::OffscreenTarget target;
    sdl::ArtTextures textures;
    sdl::SceneRenderer renderer{target.renderer(), textures};
  };
  sdl::TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  Target offscreen{SDL_PIXELFORMAT_ARGB8888};
  Target window{SDL_PIXELFORMAT_RGB888};
  sdl::DrawList list;
};

Table& table() {
  static Table t;
  return t;
}

void full_frame(benchmark::State& state, Table::Target& on) {
  Table& t = table();
  for (auto _ : state) {
    on.renderer.draw(t.list, on.target.mapping());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_FullFrame(benchmark::State& state) { full_frame(state, table().offscreen); }
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);
void BM_WindowFullFrame(benchmark::State& state) { full_frame(state, table().window); }
BENCHMARK(BM_WindowFullFrame)->Unit(benchmark::kMillisecond);

void card_damage(benchmark::State& state, Table::Target& on) {
  Table& t = table();
  // A trick card's size around the middle of the felt, as a flight leaves it.
  std::vector<sdl::PixelRect> rects{{880, 420, 160, 240}};
  for (auto _ : state) {
    on.renderer.draw_region(t.list, on.target.mapping(), rects);
    benchmark::ClobberMemory();
  }
}
void BM_CardDamage(benchmark::State& state) { card_damage(state, table().offscreen); }
BENCHMARK(BM_CardDamage)->Unit(benchmark::kMicrosecond);
void BM_WindowCardDamage(benchmark::State& state) { card_damage(state, table().window); }
BENCHMARK(BM_WindowCardDamage)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
  Table& t = table();
  for (auto _ : state) {
    t.list.build(t.engine, 0);
    benchmark::DoNotOptimize(t.list.fingerprint());
  }
  state.counters["items"] = static_cast<double>(t.list.items().size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
