// What drawing the table costs in software at 1920 x 1080: a whole frame
// (the most the renderer has to do; its rate is the frame rate it could
// sustain), a card's worth of damage, and building the draw list alone.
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
    renderer.draw(list, target.mapping());
  }
  ~Table() { UserPrefs::set_store(nullptr); }
  sdl::TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  sdl::ArtTextures textures;
  sdl::OffscreenTarget target;
  sdl::SceneRenderer renderer{target.renderer(), textures};
  sdl::DrawList list;
};

Table& table() {
  static Table t;
  return t;
}

void BM_FullFrame(benchmark::State& state) {
  Table& t = table();
  for (auto _ : state) {
    t.renderer.draw(t.list, t.target.mapping());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_CardDamage(benchmark::State& state) {
  Table& t = table();
  // A trick card's size around the middle of the felt, as a flight leaves it.
  std::vector<sdl::PixelRect> rects{{880, 420, 160, 240}};
  for (auto _ : state) {
    t.renderer.draw_region(t.list, t.target.mapping(), rects);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CardDamage)->Unit(benchmark::kMicrosecond);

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
