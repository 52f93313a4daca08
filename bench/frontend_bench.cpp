// What drawing the table costs in software at 1920 x 1080: a whole frame
// (the most the renderer has to do; its rate is the frame rate it could
// sustain), a card's worth of damage, and building the draw list alone.
// The Window cases draw the same list into the layout of a window's surface
// on an X display (SDL_PIXELFORMAT_RGB888, no alpha), as the game's window
// does. The SdlAlone cases draw the same into the same layout by SDL's
// blending alone (no fill of our own, no opaque inside copied): what the
// renderer's own software drawing saves. Shade: the table under the dimming
// behind the trump badge. TurnedCard: a card turned as a won trick's card
// turns while it flies, drawn by our own triangles and by SDL's.
// BlendedRing: a translucent picture at its own size, blended by our own
// loop and by SDL's blit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/headless_driver.h"
#include "engine/random.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/game_scene.h"
#include "sdl/art_textures.h"
#include "sdl/damage.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/soft_draw.h"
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
    engine::GameObject* dim = engine.create("Dim");
    dim->transform().set_size({1920, 1080});
    auto* img = dim->add_component<engine::Image>();
    img->picture = sdl::kSolidPicture;
    img->tint = engine::Color{0, 0, 0, 0.55f};
    shaded.build(engine, 0);
    dim->set_active(false);
    for (Target* t : {&offscreen, &window, &sdl_alone}) {
      t->renderer.draw(list, t->target.mapping());
      t->renderer.draw(list, t->target.mapping());  // the base layer and the stretched copies made
    }
  }
  ~Table() { UserPrefs::set_store(nullptr); }
  // A target and what draws into it (textures serve one renderer).
  // The same textures with no opaque inside known.
  struct WithoutInside : sdl::TextureProvider {
    SDL_Texture* picture(SDL_Renderer* r, const std::string& id, int w, int h, bool* stand_in) override {
      return art.picture(r, id, w, h, stand_in);
    }
    sdl::TextTexture text(SDL_Renderer* r, const engine::Label& l, float px, int max_width) override {
      return art.text(r, l, px, max_width);
    }
    void end_frame() override { art.end_frame(); }
    bool opaque(SDL_Texture* t) const override { return art.opaque(t); }
    SDL_Texture* stretched(SDL_Renderer* r, SDL_Texture* t, int w, int h) override { return art.stretched(r, t, w, h); }
    void set_target_format(Uint32 f) override { art.set_target_format(f); }
    sdl::ArtTextures art;
  };
  struct Target {
    explicit Target(Uint32 format, bool ours = true)
        : target(1920, 1080, format), provider(ours ? static_cast<sdl::TextureProvider&>(textures) : plain) {
      provider.set_target_format(format);
      renderer.set_target_format(format);
      if (ours) renderer.set_target_surface(target.surface());
    }
    sdl::OffscreenTarget target;
    sdl::ArtTextures textures;
    WithoutInside plain;
    sdl::TextureProvider& provider;
    sdl::SceneRenderer renderer{target.renderer(), provider};
  };
  sdl::TtfLibrary ttf;
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  Target offscreen{SDL_PIXELFORMAT_ARGB8888};
  Target window{SDL_PIXELFORMAT_RGB888};
  Target sdl_alone{SDL_PIXELFORMAT_RGB888, false};
  sdl::DrawList list;
  sdl::DrawList shaded;
};

Table& table() {
  static Table t;
  return t;
}

void full_frame(benchmark::State& state, Table::Target& on, bool shade = false) {
  Table& t = table();
  for (auto _ : state) {
    on.renderer.draw(shade ? t.shaded : t.list, on.target.mapping());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_FullFrame(benchmark::State& state) { full_frame(state, table().offscreen); }
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);
void BM_WindowFullFrame(benchmark::State& state) { full_frame(state, table().window); }
BENCHMARK(BM_WindowFullFrame)->Unit(benchmark::kMillisecond);
void BM_WindowFullFrameSdlAlone(benchmark::State& state) { full_frame(state, table().sdl_alone); }
BENCHMARK(BM_WindowFullFrameSdlAlone)->Unit(benchmark::kMillisecond);
void BM_WindowShadeFrame(benchmark::State& state) { full_frame(state, table().window, true); }
BENCHMARK(BM_WindowShadeFrame)->Unit(benchmark::kMillisecond);
void BM_WindowShadeFrameSdlAlone(benchmark::State& state) { full_frame(state, table().sdl_alone, true); }
BENCHMARK(BM_WindowShadeFrameSdlAlone)->Unit(benchmark::kMillisecond);

void card_damage(benchmark::State& state, Table::Target& on, bool shade = false) {
  Table& t = table();
  // A trick card's size around the middle of the felt, as a flight leaves it.
  std::vector<sdl::PixelRect> rects{{880, 420, 160, 240}};
  for (auto _ : state) {
    on.renderer.draw_region(shade ? t.shaded : t.list, on.target.mapping(), rects);
    benchmark::ClobberMemory();
  }
}
void BM_CardDamage(benchmark::State& state) { card_damage(state, table().offscreen); }
BENCHMARK(BM_CardDamage)->Unit(benchmark::kMicrosecond);
void BM_WindowCardDamage(benchmark::State& state) { card_damage(state, table().window); }
BENCHMARK(BM_WindowCardDamage)->Unit(benchmark::kMicrosecond);
void BM_WindowCardDamageSdlAlone(benchmark::State& state) { card_damage(state, table().sdl_alone); }
BENCHMARK(BM_WindowCardDamageSdlAlone)->Unit(benchmark::kMicrosecond);
void BM_WindowShadeCardDamage(benchmark::State& state) { card_damage(state, table().window, true); }
BENCHMARK(BM_WindowShadeCardDamage)->Unit(benchmark::kMicrosecond);
void BM_WindowShadeCardDamageSdlAlone(benchmark::State& state) { card_damage(state, table().sdl_alone, true); }
BENCHMARK(BM_WindowShadeCardDamageSdlAlone)->Unit(benchmark::kMicrosecond);

// A card's texture (126 x 193, clear corners) turned by 40 degrees in the
// middle of a window's RGB888 pixels.
struct TurnedCard {
  TurnedCard() {
    std::vector<Uint32> px(static_cast<std::size_t>(kW) * kH, 0xFF3050A0u);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (std::min(x, kW - 1 - x) + std::min(y, kH - 1 - y) < 6) px[y * kW + x] = 0x40FFFFFFu;
    SDL_UpdateTexture(texture.get(), nullptr, px.data(), kW * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const float r = 40 * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    const float corner[4][2] = {{-63, 96.5f}, {63, 96.5f}, {63, -96.5f}, {-63, -96.5f}};
    static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
      v[i] = {{960.3f + corner[i][0] * c - corner[i][1] * s, 540.6f + corner[i][0] * s + corner[i][1] * c},
              {255, 255, 255, 255},
              {kU[i], kV[i]}};
  }
  static constexpr int kW = 126, kH = 193;
  sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888)};
  sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  sdl::TexturePtr texture{
      SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH)};
  std::array<SDL_Vertex, 4> v{};
};

void BM_TurnedCard(benchmark::State& state) {
  TurnedCard t;
  void* pixels = nullptr;
  sdl::PicturePixels src{nullptr, 0, TurnedCard::kW, TurnedCard::kH, SDL_PIXELFORMAT_ARGB8888};
  SDL_LockTexture(t.texture.get(), nullptr, &pixels, &src.pitch);
  src.pixels = pixels;
  const SDL_Rect clip{0, 0, 1920, 1080};
  const SDL_Vertex first[3] = {t.v[0], t.v[1], t.v[2]}, second[3] = {t.v[0], t.v[2], t.v[3]};
  for (auto _ : state) {
    sdl::blend_triangle(t.surface.get(), clip, src, first);
    sdl::blend_triangle(t.surface.get(), clip, src, second);
    benchmark::ClobberMemory();
  }
  SDL_UnlockTexture(t.texture.get());
}
BENCHMARK(BM_TurnedCard)->Unit(benchmark::kMicrosecond);

void BM_TurnedCardSdlAlone(benchmark::State& state) {
  TurnedCard t;
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    SDL_RenderGeometry(t.renderer.get(), t.texture.get(), t.v.data(), 4, kIndices, 6);
    SDL_RenderFlush(t.renderer.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TurnedCardSdlAlone)->Unit(benchmark::kMicrosecond);

// A ring of 150 x 150 (clear inside and outside, soft edges, an opaque
// band), as the seats' team rings are, blended into a window's RGB888
// pixels: by our own loop and by SDL's blit.
struct Ring {
  Ring() {
    std::vector<Uint32> px(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float d = std::hypot(x - kSide / 2.0f + 0.5f, y - kSide / 2.0f + 0.5f);
        const float a = std::clamp(6 - std::abs(d - 68) * 1.5f, 0.0f, 1.0f);
        px[y * kSide + x] = static_cast<Uint32>(a * 255) << 24 | 0x3070C0u;
      }
    SDL_UpdateTexture(texture.get(), nullptr, px.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  }
  static constexpr int kSide = 150;
  sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888)};
  sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  sdl::TexturePtr texture{
      SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kSide, kSide)};
};

void BM_BlendedRing(benchmark::State& state) {
  Ring t;
  void* pixels = nullptr;
  sdl::PicturePixels src{nullptr, 0, Ring::kSide, Ring::kSide, SDL_PIXELFORMAT_ARGB8888};
  SDL_LockTexture(t.texture.get(), nullptr, &pixels, &src.pitch);
  src.pixels = pixels;
  const SDL_Rect clip{0, 0, 1920, 1080}, from{0, 0, Ring::kSide, Ring::kSide};
  for (auto _ : state) {
    sdl::blend_copy(t.surface.get(), clip, src, from, 901, 433);
    benchmark::ClobberMemory();
  }
  SDL_UnlockTexture(t.texture.get());
}
BENCHMARK(BM_BlendedRing)->Unit(benchmark::kMicrosecond);

void BM_BlendedRingSdlAlone(benchmark::State& state) {
  Ring t;
  const SDL_Rect to{901, 433, Ring::kSide, Ring::kSide};
  for (auto _ : state) {
    SDL_RenderCopy(t.renderer.get(), t.texture.get(), nullptr, &to);
    SDL_RenderFlush(t.renderer.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendedRingSdlAlone)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
  Table& t = table();
  for (auto _ : state) {
    t.list.build(t.engine, 0);
    benchmark::DoNotOptimize(t.list.fingerprint());
  }
  state.counters["items"] = static_cast<double>(t.list.items().size());
  state.counters["shaded_items"] = static_cast<double>(t.shaded.items().size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
