// The game: a window on the table (or the main menu), or one frame of a
// game at a given moment written as a PNG without a display.
#include <fontconfig/fontconfig.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online_wiring.h"
#include "app/zorvi_options.h"
#include "app/zorvi_scenes.h"
#include "art/svg_library.h"
#include "engine/application.h"
#include "engine/canvas_size.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/toast.h"
#include "platform/data_dir.h"
#include "platform/data_folder_lock.h"
#include "platform/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "platform/main_loop_wake.h"
#include "platform/web_client.h"
#include "profile/user_prefs.h"
#include "sdl/art_textures.h"
#include "sdl/event_wait.h"
#include "sdl/frontend.h"
#include "sdl/sdl_library.h"
#include "sdl/window.h"

namespace {

using namespace zorvi;

// SDL's video is started by main, before any thread (see there).
int run_window(engine::Engine& engine, const app::Options& o) {
  sdl::TtfLibrary ttf;
  // Sound starts once the first frame is up: opening the device and making
  // the effects must not hold the window back.
  std::optional<app::AudioGuard> audio;
  // SDL2_image is loaded when a picture from disk is first decoded (or a PNG
  // written), off the path to the first frame (sdl/image_library.h).
  sdl::Window window("Zorvi", o.width, o.height);
  if (o.fullscreen) window.toggle_fullscreen();
  app::PictureGuard pictures(true);
  sdl::ArtTextures textures;
  textures.set_own_pictures(pictures.files());
  textures.set_disk_cache(app::picture_cache_folder(), app::build_stamp());
  textures.set_built_pictures(app::built_pictures_folder());
  app::OnlineWiring online(textures, /*clipboard=*/true);
  // Backgrounds, table tops and cards not kept from an earlier run are drawn
  // behind the frames, not before them.
  textures.draw_slow_pictures_behind(1);
  textures.hold_behind();  // the first frame has the processor to itself
  sdl::WindowedLoop loop(engine, window, textures);
  // Workers that leave answers for the main thread wake its sleep.
  platform::set_main_loop_waker(&sdl::wake_loop);
  bool report = std::getenv("ZORVI_FIRST_FRAME") != nullptr;
  // The SVG library is loaded beside the frames once the first is up, so the
  // first picture drawn from SVG does not wait for the dynamic loader.
  std::jthread svg_loader;
  loop.on_first_present = [&] {
    if (report) app::report_first_frame();
    platform::web_client().release();
    textures.go_behind();
    audio.emplace();
    if (!svg_loader.joinable()) svg_loader = std::jthread([] { art::svg_library(); });
  };
  loop.run();
  platform::set_main_loop_waker(nullptr);
  textures.clear();
  return 0;
}

int run_screenshot(engine::Engine& engine, const app::Options& o) {
  sdl::SdlLibrary sdl_library(SDL_INIT_EVENTS);
  sdl::TtfLibrary ttf;
  sdl::ImageLibrary image;
  app::PictureGuard pictures(false);
  sdl::ArtTextures textures;
  textures.set_own_pictures(pictures.files());
  app::OnlineWiring online(textures, /*clipboard=*/false);
  sdl::OffscreenRun run(engine, textures, 1.0 / 24.0, o.size_given ? o.width : 1920, o.size_given ? o.height : 1080);
  app::MomentWatch watch(o.moment);  // lives as long as the frames it listens to
  if (!o.moment.empty()) {
    if (!run.run_until([&] { return watch.now(); }, 900)) {
      std::fprintf(stderr, "zorvi: the moment '%s' did not come within 900 s of play\n", o.moment.c_str());
      return 1;
    }
  }
  if (o.toast.empty()) {
    run.run_for(o.seconds);
  } else {
    // Shown a second before the shot, so the toast is at full strength in it.
    const double before = std::min(o.seconds, 1.0);
    run.run_for(o.seconds - before);
    engine::Toast::show(o.toast);
    run.run_for(before);
  }
  run.draw();
  run.save_png(o.screenshot);
  textures.clear();
  return 0;
}

// Whether a box can be shown. Without a display named, a box would be put on
// whatever display the desktop's defaults lead to (or on none, and never
// closed), so it is shown only when one is named.
bool has_display() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A second start on a data folder another game process holds: said in a box
// (when there is a display to show it on) and on stderr. The box may be drawn
// by a process of its own, so nothing else may be running beside it: the
// caller has the font thread finished first.
void say_already_running(const std::filesystem::path& folder, const std::string& holder) {
  const std::string who = holder.empty() ? std::string() : " (process " + holder + ")";
  std::fprintf(stderr, "zorvi: the game is already running%s with the data folder %s; not starting a second one\n",
               who.c_str(), folder.c_str());
  if (!has_display()) return;
  const std::string text = "Zorvi is already running" + who + ".\n\nOnly one game at a time can use its data folder:\n" +
                           folder.string();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Zorvi", text.c_str(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  app::mark_process_start();
  std::thread fonts;
  struct Join {
    std::thread& t;
    void now() {
      if (t.joinable()) t.join();
    }
    ~Join() { now(); }
  } join_fonts{fonts};
  app::ParseResult parsed = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "zorvi: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& o = parsed.options;
  if (o.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  bool screenshot = !o.screenshot.empty();
  try {
    // The window's SDL outlives the engine and the scenes.
    std::optional<sdl::SdlLibrary> video;
    // A screenshot plays on a store of its own, so it never touches the
    // player's coins and needs no lock; the window plays on the player's
    // stored settings, in the one game process its data folder allows.
    std::optional<platform::DataFolderLock> lock;
    std::unique_ptr<platform::SettingsStore> store;
    std::filesystem::path folder;
    if (screenshot) {
      store = std::make_unique<platform::MemorySettingsStore>();
    } else {
      folder = platform::data_dir();
      lock.emplace(platform::DataFolderLock::take(folder));
      if (lock->state() == platform::DataFolderLock::State::HeldElsewhere) {
        join_fonts.now();
        say_already_running(folder, lock->why());
        return 0;
      }
      if (lock->state() == platform::DataFolderLock::State::Unavailable) {
        std::fprintf(stderr, "zorvi: %s; playing on without the one-game lock\n", lock->why().c_str());
      }
      // SDL's video starts before the process has a second thread. It opens
      // X's input method, which reads the locale's compose table (half a
      // megabyte) a character at a time through stdio, and stdio locks the
      // file for every character once a second thread has ever run: alone,
      // that takes half the time.
      const std::string pictures = app::picture_cache_folder();
      const bool compose_kept =
          !pictures.empty() && sdl::keep_compose_cache((std::filesystem::path(pictures).parent_path() / "compose").string());
      // Nor does it fork to launch a session bus where none runs.
      const bool bus_unlaunched = sdl::keep_session_bus_unlaunched();
      video.emplace(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (compose_kept) sdl::forget_compose_cache();  // not handed on to the programs the game starts
      if (bus_unlaunched) sdl::forget_session_bus();
      sdl::require_display();
    }
    // Reading the font configuration takes a while; it is done beside the
    // rest of the start instead of before the first label.
    fonts = std::thread([] { FcInit(); });
    if (!screenshot) store = platform::open_settings_store(folder);
    UserPrefs::set_store(store.get());
    // Only into the screenshot's own store. A picture is taken in English
    // unless told otherwise, but for the language panel: it shows a first
    // start, before any language is chosen.
    const std::string language =
        !o.language.empty() ? o.language : screenshot && o.panel != "language" ? std::string("English") : std::string();
    if (!language.empty()) UserPrefs::set_Language(language);
    // A table opened straight from the command line skips the menu, where a
    // fresh install chooses its language: it plays in English until then.
    else if (o.table()) UserPrefs::set_Language_until_chosen("English");
    if (o.seed) engine::Random::seed(*o.seed);
    // The web requests the scenes make as they open (the connectivity probe
    // first) wait for the first frame: loading libcurl and setting up TLS on
    // the client's thread would compete with the start for the processor
    // and the memory map.
    if (!screenshot) platform::web_client().hold();
    app::MobileServicesGuard services(o);  // outlives the engine
    // The scenes are laid out for the window's shape (a tall window gets a
    // taller canvas); a screenshot is 1920 x 1080 unless sized.
    if (!screenshot || o.size_given) engine::set_canvas_size(engine::canvas_for_window(o.width, o.height));
    engine::Engine engine;
    if (!app::set_up_scenes(engine, o)) {
      UserPrefs::set_store(nullptr);
      return 1;
    }
    int rc = screenshot ? run_screenshot(engine, o) : run_window(engine, o);
    UserPrefs::set_store(nullptr);
    return rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvi: %s\n", e.what());
    return 1;
  }
}
