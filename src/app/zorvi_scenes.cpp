#include "app/zorvi_scenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "art/picture_cache.h"
#include "engine/log.h"
#include "profile/user_profile_manager.h"
#include "profile/wallet.h"
#include "profile/user_prefs.h"
#include "platform/audio_out.h"
#include "scenes/game_scene.h"
#include "scenes/profile_panels.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_flow.h"
#include "platform/file_chooser.h"
#include "platform/picture_loader.h"
#include "sdl/audio_out.h"
#include "sdl/picture_files.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"

namespace zorvi::app {
namespace {

std::chrono::steady_clock::time_point g_main_start;

// Seconds from the start of the process to now, from the kernel's record of
// when the process began (so the loading before main counts too).
double seconds_since_process_start() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) {
      double ticks = std::strtod(field.c_str(), nullptr);
      timespec boot{};
      clock_gettime(CLOCK_BOOTTIME, &boot);
      double now = boot.tv_sec + boot.tv_nsec / 1e9;
      return now - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  return -1;
}

}  // namespace

std::string picture_cache_folder() {
  if (std::getenv("ZORVI_NO_CACHE")) return {};
  // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask.
  return art::PictureCache::default_folder();
}

std::string build_stamp() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "0";
  auto size = std::filesystem::file_size(exe, ec);
  auto when = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%llx%llx", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(when));
  return buf;
}

bool MomentWatch::now() {
  using namespace zorvi::game;
  auto active = [](engine::GameObject* g) { return g && g->active_in_hierarchy(); };
  if (name_ == "trump")
    return HakamManager::instance && active(HakamManager::instance->hakamDisplay) && BoardManager::instance &&
           BoardManager::instance->Hakam != 0;
  if (name_ == "trick") {
    BoardManager* board = BoardManager::instance;
    if (board && subscribed_to_ != board) {
      subscribed_to_ = board;
      board->onTrickEvaluated.subscribe([this](const Trick&, int) { trick_decided_ = true; });
    }
    return trick_decided_;
  }
  // The panels below are up for a moment while the table is built.
  ScoreBoard* sb = ScoreBoard::instance;
  if (!sb || !BoardManager::instance || BoardManager::instance->handsPlayed == 0) return false;
  if (name_ == "flash") return active(sb->zorviTakenAnimation);
  if (name_ == "result") return active(sb->winnerAnimationPopup);
  if (name_ == "scoreboard") return active(sb->scoreBoardPopup);
  return false;
}

void mark_process_start() { g_main_start = std::chrono::steady_clock::now(); }

void report_first_frame() {
  double since_main = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_main_start).count();
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &real);
  std::fprintf(stderr, "zorvi: first frame presented %.1f ms after main (%.0f ms after process start; at %lld.%09ld)\n",
               since_main * 1000, seconds_since_process_start() * 1000, static_cast<long long>(real.tv_sec),
               real.tv_nsec);
}

std::string table_refusal(std::int64_t boot) {
  if (Wallet::can_play(boot)) return {};
  return "not enough coins for a table with a boot of " + std::to_string(boot) + " (the balance is " +
         std::to_string(Wallet::balance()) + ")";
}

namespace {

// The main menu with one reward panel open, on sample progress (written only
// into the screenshot's own store): rows counting, done and claimed.
void build_menu_with_panel(engine::Engine& e, const std::string& panel) {
  using namespace zorvi::game;
  platform::SettingsStore& store = UserPrefs::store();
  store.set_string("welcome", AchievementInterface::record(1, true));
  store.set_string("won10", AchievementInterface::record(10, false));
  store.set_string("won50", AchievementInterface::record(23, false));
  store.set_string("spinner", AchievementInterface::record(4, false));
  store.set_int("LastDayQuest", engine::clock().now().day);
  store.set_string("QuestList", "3,0,7");
  store.set_string("questWin1", AchievementInterface::record(1, false));
  store.set_string("questPlay3", AchievementInterface::record(2, false));
  store.set_int(MagicChest::kStepKey, 2);
  UserPrefs::set_GamesPlayed(42);
  UserPrefs::set_GamesWon(23);
  build_MainMenu(e);
  if (show_profile_panel(e.find("MainMenu"), panel)) return;
  const RewardPanels panels = build_reward_panels(e.find("MainMenu"));
  if (panel == "achievements") panel_object(panels.achievements)->set_active(true);
  if (panel == "quests") panel_object(panels.quests)->set_active(true);
  if (panel == "daily") panels.daily->OnClaimPrize(3);
  if (panel == "chest") panel_object(panels.chest)->set_active(true);
}

}  // namespace

bool set_up_scenes(engine::Engine& engine, const Options& o) {
  using namespace zorvi::game;
  if (o.panel.empty()) {
    engine.scenes().register_scene(SceneController::MAINMENU, [](engine::Engine& e) { build_MainMenu(e); });
  } else {
    engine.scenes().register_scene(SceneController::MAINMENU,
                                   [panel = o.panel](engine::Engine& e) { build_menu_with_panel(e, panel); });
  }
  GameSceneOptions table;
  table.autoplayHuman = o.autoplay;
  registerGameScene(engine, table);
  if (o.table()) run_first_launch();  // the menu's profile manager runs it otherwise
  build_scene_controller(engine);
  if (std::getenv("ZORVI_LOG")) engine::Log::set_enabled(true);
  if (o.table()) {
    if (std::string refusal = table_refusal(o.boot.value_or(kDefaultBoot)); !refusal.empty()) {
      engine::Log::info("zorvi: ", refusal);
      std::fprintf(stderr, "zorvi: %s\n", refusal.c_str());
      return false;
    }
    set_default_table();
    if (o.decks) Dealer::deckCount = *o.decks;
    if (o.hide_mode) BoardManager::gameMode = *o.hide_mode ? GameMode::Hide : GameMode::Katte;
    if (o.no_jokers) Dealer::hasJoker = false;
    if (o.boot) BoardManager::betAmount = static_cast<int>(*o.boot);
    engine.scenes().load_scene(SceneController::GAME);
  } else {
    engine.scenes().load_scene(SceneController::MAINMENU);
  }
  return true;
}

// The decoder of the player's own pictures, and the desktop's file chooser.
struct PictureGuard::Impl : platform::PictureLoader {
  sdl::PictureFiles files;
  std::optional<platform::DesktopImageChooser> chooser;
  std::shared_ptr<const platform::Pending<platform::PictureAnswer>> load(const std::string& path, int max_side) override {
    auto pending = std::make_shared<platform::Pending<platform::PictureAnswer>>();
    files.load(path, max_side, [pending](sdl::PictureFiles::Result r) {
      using Outcome = platform::PictureAnswer::Outcome;
      const Outcome o = r.outcome == sdl::PictureFiles::Result::Outcome::Loaded    ? Outcome::Loaded
                        : r.outcome == sdl::PictureFiles::Result::Outcome::Missing ? Outcome::Missing
                                                                                   : Outcome::Refused;
      pending->finish({o, std::move(r.picture), std::move(r.error)});
    });
    return pending;
  }
};

PictureGuard::PictureGuard(bool with_chooser) : impl_(std::make_unique<Impl>()) {
  platform::set_picture_loader(impl_.get());
  if (with_chooser) {
    impl_->chooser.emplace();
    platform::set_image_chooser(&*impl_->chooser);
  }
}

PictureGuard::~PictureGuard() {
  platform::set_picture_loader(nullptr);
  if (impl_->chooser) platform::set_image_chooser(nullptr);
}

const sdl::PictureFiles* PictureGuard::files() const { return &impl_->files; }

// The mixer, as the game's sound output.
struct AudioGuard::Impl : platform::AudioOut {
  sdl::AudioOut mixer;
  void play(int effect) override { mixer.play(effect); }
};

AudioGuard::AudioGuard() {
  auto impl = std::make_unique<Impl>();
  try {
    impl->mixer.open();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvi: no sound: %s\n", e.what());
    return;
  }
  impl_ = impl.release();
  platform::set_audio_out(impl_);
}

AudioGuard::~AudioGuard() {
  if (!impl_) return;
  platform::set_audio_out(nullptr);
  impl_->mixer.close();
  delete impl_;
}

}  // namespace zorvi::app
