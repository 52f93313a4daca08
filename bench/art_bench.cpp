// Costs of making the game's media: a card face at the size a 1080p table
// shows it, the pictures drawn by code, and synthesizing every sound.
//   build/default/bench/art_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "art/card_decks.h"
#include "art/picture_cache.h"
#include "art/picture_workers.h"
#include "art/pictures.h"
#include "art/sound_synth.h"

using namespace zorvi::art;

namespace {

// A card on a 1080p table is about 224 pixels tall.
constexpr int kCardHeight = 224;

// Renders a different face each iteration, so nothing is reused but the
// parsed deck (parsing is measured apart, in BM_LoadDeck).
void BM_RenderCardFace(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  CardArt art(find_deck_root());
  const int w = static_cast<int>(std::lround(kCardHeight * art.face_aspect(set)));
  int face = 0;
  for (auto _ : state) {
    Pixels p = art.render_face(set, face, w, kCardHeight);
    benchmark::DoNotOptimize(p.rgba.data());
    face = (face + 7) % kFacesPerSet;
  }
  state.SetLabel(face_sets()[static_cast<std::size_t>(set)].name);
}
BENCHMARK(BM_RenderCardFace)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A whole face set drawn by the workers, as a table's loading screen does:
// wall time from the first request to the last picture, decks parsed anew.
void BM_PrefetchFaceSet(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  const double aspect = CardArt(find_deck_root()).face_aspect(set);
  const int w = static_cast<int>(std::lround(kCardHeight * aspect));
  for (auto _ : state) {
    PictureWorkers workers(find_deck_root(), threads);
    for (int i = 0; i < kFacesPerSet; ++i) workers.request({card_face_id(set, i), w, kCardHeight});
    std::size_t done = 0;
    while (done < kFacesPerSet) {
      done += workers.take_finished().size();
      if (done < kFacesPerSet) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  state.SetLabel(face_sets()[static_cast<std::size_t>(set)].name + ", " + std::to_string(threads) + " threads");
}
BENCHMARK(BM_PrefetchFaceSet)
    ->ArgsProduct({{0, 4}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_LoadDeck(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CardArt art(find_deck_root());
    benchmark::DoNotOptimize(art.measured_aspect(set));
  }
  state.SetLabel(face_sets()[static_cast<std::size_t>(set)].name);
}
BENCHMARK(BM_LoadDeck)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_RenderPicture(benchmark::State& state, const char* id, int w, int h) {
  PictureSource source;
  for (auto _ : state) {
    Pixels p = source.render(id, w, h);
    benchmark::DoNotOptimize(p.rgba.data());
  }
}
BENCHMARK_CAPTURE(BM_RenderPicture, table_1080p, "table/0", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderPicture, background_1080p, "bg/0", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderPicture, avatar_128, "avatar/5", 128, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderPicture, badge_160, "badge/3", 160, 160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderPicture, button_360x96, "ui/button_green", 360, 96)->Unit(benchmark::kMillisecond);

// The same pictures read back from the picture cache, as a second run does.
void BM_CachedPicture(benchmark::State& state, const char* id, int w, int h) {
  const std::string folder = "/tmp/zorvi-art-bench-cache";
  PictureSource source("", folder);
  source.render(id, w, h);
  for (auto _ : state) {
    Pixels p = source.render(id, w, h);
    benchmark::DoNotOptimize(p.rgba.data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_CachedPicture, table_1080p, "table/0", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CachedPicture, silhouettes_king, "card/face/4/37", 158, 224)->Unit(benchmark::kMillisecond);

// Opening the kept pictures' folder at start: the listing, with the files
// of another build removed and the size cap applied (nothing to remove here).
void BM_OpenKeptFolder(benchmark::State& state) {
  const std::string folder = "/tmp/zorvi-art-bench-folder";
  std::filesystem::remove_all(folder);
  {
    PictureFolder f(folder, "bench");
    PictureFileHead head;
    head.width = head.height = 8;
    const std::vector<std::uint8_t> px(8 * 8 * 4, 1);
    for (int i = 0; i < state.range(0); ++i) f.write(kept_name("bench", "p" + std::to_string(i), 8, 8), head, px.data(), 32);
  }
  for (auto _ : state) {
    PictureFolder f(folder, "bench");
    benchmark::DoNotOptimize(f.bytes());
  }
  std::filesystem::remove_all(folder);
  state.SetLabel(std::to_string(state.range(0)) + " files");
}
BENCHMARK(BM_OpenKeptFolder)->Arg(300)->Unit(benchmark::kMicrosecond);

// Reading one kept 1080p texture file, its checksum checked, as the game's
// textures do at a warm start.
void BM_ReadKeptFile(benchmark::State& state) {
  const std::string folder = "/tmp/zorvi-art-bench-read";
  std::filesystem::remove_all(folder);
  PictureFolder f(folder, "bench");
  PictureFileHead head;
  head.width = 1920;
  head.height = 1080;
  std::vector<std::uint8_t> px(1920 * 1080 * 4, 3);
  const std::string name = kept_name("bench", "table_0", 1920, 1080);
  f.write(name, head, px.data(), 1920 * 4);
  for (auto _ : state) {
    auto r = f.open(name, 1920, 1080);
    if (!r || !r->read_rows(px.data(), 1920 * 4)) state.SkipWithError("not read");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadKeptFile)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    auto all = synthesize_all();
    benchmark::DoNotOptimize(all[0].samples.data());
  }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace
