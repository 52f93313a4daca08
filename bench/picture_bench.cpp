// The player's own pictures: what a refusal from the header costs, and how
// long a photo takes on the decoder's thread (the frame loop never waits for
// it; these figures say how soon the picture appears).
//
//   build/default/bench/picture_bench
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdl/picture_files.h"
#include "sdl/sdl_handles.h"

namespace {

namespace fs = std::filesystem;
using zorvi::sdl::PictureFiles;

fs::path folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("zorvi-picture-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// A photo-like picture: a gradient with noise, so that JPEG and PNG work.
fs::path photo(int w, int h, bool jpeg) {
  const fs::path p = folder() / ("photo-" + std::to_string(w) + "x" + std::to_string(h) + (jpeg ? ".jpg" : ".png"));
  if (fs::exists(p)) return p;
  zorvi::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  std::uint32_t seed = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* q = px + y * s->pitch + x * 4;
      q[0] = static_cast<std::uint8_t>(x * 255 / w);
      q[1] = static_cast<std::uint8_t>(y * 255 / h);
      q[2] = static_cast<std::uint8_t>(seed >> 24);
      q[3] = 255;
    }
  if (jpeg) IMG_SaveJPG(s.get(), p.c_str(), 85);
  else IMG_SavePNG(s.get(), p.c_str());
  return p;
}

void BM_RefusedFromTheHeader(benchmark::State& state) {
  const fs::path p = folder() / "huge.png";
  std::string b("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x75\x30\x00\x00\x75\x30\x08\x06\x00\x00\x00\x00\x00\x00\x00", 33);
  std::ofstream(p, std::ios::binary) << b;  // 30000 x 30000
  PictureFiles files;
  for (auto _ : state) benchmark::DoNotOptimize(files.load_now(p.string(), 512));
}
BENCHMARK(BM_RefusedFromTheHeader)->Unit(benchmark::kMicrosecond);

// Decoded, cut, scaled and rounded: a fresh decoder each time (the same file
// asked again is not decoded again).
void BM_Photo(benchmark::State& state) {
  const fs::path p = photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) {
    PictureFiles files;
    PictureFiles::Result r = files.load_now(p.string(), 512);
    if (r.outcome != PictureFiles::Result::Outcome::Loaded) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_Photo)
    ->ArgNames({"w", "h", "jpeg"})
    ->Args({1600, 1200, 1})
    ->Args({4000, 3000, 1})
    ->Args({4000, 3000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
