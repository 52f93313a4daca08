// Cost of the runtime's frame loop, and of whole games through scene Game.
#include <benchmark/benchmark.h>

#include "animation/animation_manager.h"
#include "app/sim/engine_path.h"
#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

struct Spinner : Behaviour {
  float speed = 1;
  void update() override { transform().rotate({0, 0, speed * static_cast<float>(Time::delta_time())}); }
};

struct Quiet : Behaviour {};  // no update: must cost nothing per frame

Sequence every_frame(int* counter) {
  for (;;) {
    co_await next_frame();
    ++*counter;
  }
}

Sequence every_half_second(int* counter) {
  for (;;) {
    co_await wait_seconds(0.5);
    ++*counter;
  }
}

// `scale` x (2,000 objects, 500 with a per-frame behaviour, 1,000 sequences:
// half resumed every frame, half waiting half a second).
void BM_Frame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Engine engine;
  HeadlessDriver driver(engine);
  int counter = 0;
  for (int s = 0; s < scale; ++s) {
    GameObject* root = engine.create("root");
    for (int i = 0; i < 2000; ++i) {
      GameObject* parent = i < 100 ? root : root->child(static_cast<std::size_t>(i % 100));
      GameObject* go = engine.create("obj", parent);
      if (i % 4 == 0)
        go->add_component<Spinner>();
      else if (i % 4 == 1)
        go->add_component<Quiet>();
      if (i % 2 == 0)
        go->start_sequence(i % 4 == 0 ? every_frame(&counter) : every_half_second(&counter));
    }
  }
  driver.frames(2);
  for (auto _ : state) {
    driver.frame();
    benchmark::DoNotOptimize(counter);
  }
  state.counters["objects"] = 2000.0 * scale;
  state.counters["sequences"] = static_cast<double>(engine.running_sequence_count());
  state.SetComplexityN(scale);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// Starting a sequence that nests another and ends after one frame.
Sequence child_step() { co_await next_frame(); }
Sequence parent_step() { co_await child_step(); }

void BM_StartAndFinishNestedSequence(benchmark::State& state) {
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* go = engine.create("owner");
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) go->start_sequence(parent_step());
    driver.frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StartAndFinishNestedSequence)->Unit(benchmark::kMicrosecond);

// A game-sized scene (60 objects, a few sequences) run for 2,000 frames,
// the unit the simulator repeats thousands of times.
void BM_GameSizedRun(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine;
    HeadlessDriver driver(engine);
    int counter = 0;
    GameObject* root = engine.create("table");
    for (int i = 0; i < 60; ++i) {
      GameObject* go = engine.create("card", root);
      if (i % 6 == 0) go->add_component<Spinner>();
    }
    for (int i = 0; i < 4; ++i) root->child(static_cast<std::size_t>(i))->start_sequence(every_half_second(&counter));
    driver.frames(2000);
    benchmark::DoNotOptimize(counter);
  }
}
BENCHMARK(BM_GameSizedRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvi::engine

namespace zorvi::game {
namespace {

using engine::GameObject;
using engine::Sequence;
using engine::Vec3;

// A played card's flight as the table makes it: from the pile to a trick
// slot under a turned, scaled parent, moving for 0.5 s and turning beside it
// for 0.3 s, at the headless step with the idle frames passed over (the
// frames the flights leave to run, and their catch-ups). Items are flights.
Sequence flyOnce(GameObject* card, GameObject* owner, Vec3 to) {
  owner->start_sequence(AnimationManager::Rotation(card, {0, 0, 180}, 0.3f));
  co_await AnimationManager::TranslateDealerCardTo(card, to, 0.5f, AnimationManager::MoveType::Time);
}

void BM_CardFlight(benchmark::State& state) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  driver.set_skip_idle_frames(true);
  GameObject* table = engine.create("Table");
  table->transform().set_local_scale({1.1f, 1.1f, 1});
  GameObject* slot = engine.create("Slot", table);
  slot->transform().set_local_position({-265, 30, 0});
  slot->transform().set_local_euler_angles({0, 0, 12});
  GameObject* card = engine.create("Card", slot);
  bool landed = false;
  for (auto _ : state) {
    card->transform().set_position({0, 40, 0});
    landed = false;
    card->start_sequence(engine::make_sequence([card, slot, &landed]() -> Sequence {
      co_await flyOnce(card, slot, {-265, 30, 0});
      landed = true;
    }));
    if (!driver.run_until([&landed] { return landed; }, 5)) {
      state.SkipWithError("the card did not land");
      break;
    }
  }
  if (card->transform().position() != Vec3(-265, 30, 0)) state.SkipWithError("the card landed elsewhere");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CardFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorvi::game

namespace zorvi::sim {
namespace {

// Whole games through scene Game on the headless runtime, as zorvi-sim play
// --engine plays them (20 games an iteration, seeds from the iteration):
// items per second is games per second. Arguments: decks (2: 4 seats, 3: 6,
// 4: 8), Hide (1) or Katte (0), jokers (1) or not (0).
void BM_SceneGame(benchmark::State& state) {
  constexpr std::int64_t kGames = 20;
  PlayOptions o;
  o.games = kGames;
  o.decks = static_cast<int>(state.range(0));
  o.hide = state.range(1) != 0;
  o.jokers = state.range(2) != 0;
  std::int64_t tricks = 0;
  for (auto _ : state) {
    o.seed = static_cast<std::uint64_t>(state.iterations());
    const PlayTotals t = playEngineGames(o);
    tricks += t.tricksPlayed;
    if (t.fallbacks != 0) state.SkipWithError("a game did not end or a bot fell back");
  }
  state.SetItemsProcessed(state.iterations() * kGames);
  state.counters["tricks/game"] =
      benchmark::Counter(static_cast<double>(tricks) / static_cast<double>(state.iterations() * kGames));
}
BENCHMARK(BM_SceneGame)
    ->ArgNames({"decks", "hide", "jokers"})
    ->ArgsProduct({{2, 3, 4}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same games with the card objects made anew for each game, as the
// window makes them (BM_SceneGame keeps them from one game to the next):
// the two side by side in one run show what keeping them saves. Katte
// without jokers at 4, 6 and 8 seats.
struct NewCards final : EngineGameWatch {
  bool keepsCards() const override { return false; }
};

void BM_SceneGameNewCards(benchmark::State& state) {
  constexpr std::int64_t kGames = 20;
  PlayOptions o;
  o.games = kGames;
  o.decks = static_cast<int>(state.range(0));
  NewCards watch;
  for (auto _ : state) {
    o.seed = static_cast<std::uint64_t>(state.iterations());
    const PlayTotals t = playEngineGames(o, &watch);
    if (t.fallbacks != 0) state.SkipWithError("a game did not end or a bot fell back");
  }
  state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_SceneGameNewCards)->ArgName("decks")->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvi::sim
