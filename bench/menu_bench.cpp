// The main menu without a display: building it and running its first frame
// in each language, and a language change as the settings panel makes it
// (store, the change announced to every keyed label, MainMenu loaded again
// and its first frame).
//
//   build/default/bench/menu_bench

#include <benchmark/benchmark.h>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "menu/settings.h"
#include "platform/settings_store.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"
#include "scenes/scene_flow.h"
#include "sdl/art_textures.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"
#include "text/text_table.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace zorvi;

const char* kLanguages[] = {"English", "Hindi", "Gujarati"};

struct Menu {
  explicit Menu(const char* language) {
    UserPrefs::set_store(&store);
    store.set_float(Constants::coin, 10000);
    UserPrefs::set_Language(language);
    engine.scenes().register_scene(game::SceneController::MAINMENU, [](engine::Engine& e) { game::build_MainMenu(e); });
    game::build_scene_controller(engine);
  }
  ~Menu() {
    UserPrefs::set_store(nullptr);
    engine::Log::set_enabled(true);
  }
  // Loads MainMenu and runs until its behaviours have started.
  void load() {
    engine.scenes().load_scene(game::SceneController::MAINMENU);
    driver.frame();
    driver.frame();
  }
  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
};

void BM_MainMenuFirstFrame(benchmark::State& state) {
  game::authored_text_table();  // read once at start, as the game does
  Menu menu(kLanguages[state.range(0)]);
  for (auto _ : state) menu.load();
  state.SetLabel(kLanguages[state.range(0)]);
}
BENCHMARK(BM_MainMenuFirstFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_LanguageChange(benchmark::State& state) {
  Menu menu("English");
  menu.load();
  int i = 0;
  for (auto _ : state) {
    engine::ObjectRef<engine::GameObject> old = menu.engine.find("MainMenu");
    auto* settings = old->find_child("SettingsPanel")->get_component<game::Settings>();
    settings->setFonts(i++ % 3 + 1);  // store, announce, ask for MainMenu
    // The loading screen's 1.5 s before the load pass in virtual time, at
    // the cost of the idle frames only.
    state.PauseTiming();
    menu.driver.run_for(game::SceneController::kBeforeLoad - 2 * menu.driver.step());
    state.ResumeTiming();
    menu.driver.run_until([&] { return !old && menu.engine.find("MainMenu"); }, 5);
    menu.driver.frame();
    if (old || !menu.engine.find("MainMenu")) state.SkipWithError("MainMenu was not loaded again");
  }
}
BENCHMARK(BM_LanguageChange)->Unit(benchmark::kMillisecond);

// The first frame's drawing of the menu at 1280 x 720 in software, as a
// window's first frame draws it: every label's text laid out and drawn for
// the first time, the pictures read from the picture cache (filled before
// the first iteration).
void BM_MainMenuFirstDraw(benchmark::State& state) {
  sdl::TtfLibrary ttf;
  game::authored_text_table();
  Menu menu(kLanguages[state.range(0)]);
  menu.load();
  const std::string cache = (std::filesystem::temp_directory_path() / ("zorvi-menu-bench-" + std::to_string(getpid()))).string();
  sdl::DrawList list;
  list.build(menu.engine, 0);
  auto draw_once = [&](bool timed) {
    auto target = std::make_unique<sdl::OffscreenTarget>(1280, 720);
    auto textures = std::make_unique<sdl::ArtTextures>();
    textures->set_disk_cache(cache, "bench");
    {
      sdl::SceneRenderer renderer(target->renderer(), *textures);
      renderer.draw(list, target->mapping());
    }
    if (timed) state.PauseTiming();
    textures.reset();
    target.reset();
    if (timed) state.ResumeTiming();
  };
  draw_once(false);  // fills the picture cache
  for (auto _ : state) draw_once(true);
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
  state.SetLabel(kLanguages[state.range(0)]);
}
BENCHMARK(BM_MainMenuFirstDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
