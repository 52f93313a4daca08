#include "app/zorvi_scenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "ads/ad_manager.h"
#include "art/picture_cache.h"
#include "platform/mobile_services_desktop.h"
#include "scenes/ad_panels.h"
#include "text/toast_message.h"
#include "engine/log.h"
#include "profile/user_profile_manager.h"
#include "profile/wallet.h"
#include "profile/user_prefs.h"
#include "platform/audio_out.h"
#include "scenes/game_scene.h"
#include "online/more_games.h"
#include "online/storage_handler.h"
#include "online/store_links.h"
#include "online/player_records.h"
#include "online/web_requests.h"
#include "menu/game_settings.h"
#include "menu/menu_behavior.h"
#include "rewards/daily_reward_calendar.h"
#include "text/notification_manager.h"
#include "shop/theme_manager.h"
#include "rewards/fortune_wheel_manager.h"
#include "scenes/last_trick_view.h"
#include "seats/player.h"
#include "scenes/menu_scene.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_flow.h"
#include "scenes/statistics_panel.h"
#include "stats/game_statistics.h"
#include "scenes/profile_panels.h"
#include "platform/file_chooser.h"
#include "platform/picture_loader.h"
#include "sdl/audio_out.h"
#include "sdl/picture_files.h"
#include "table/board_manager.h"
#include "table/deal_number.h"
#include "table/saved_round.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"
#include "text/text_table.h"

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

std::string built_pictures_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (exe.parent_path() / "pictures").string();
}

bool MomentWatch::now() {
  using namespace zorvi::game;
  auto active = [](engine::GameObject* g) { return g && g->active_in_hierarchy(); };
  if (name_ == "trump")
    return HakamManager::instance && active(HakamManager::instance->hakamDisplay) && BoardManager::instance &&
           BoardManager::instance->Hakam != 0;
  if (name_ == "trick" || name_ == "last-trick") {
    BoardManager* board = BoardManager::instance;
    if (board && subscribed_to_ != board) {
      subscribed_to_ = board;
      board->onTrickEvaluated.subscribe([this](const Trick&, int) { trick_decided_ = true; });
    }
    if (name_ == "trick" || !trick_decided_) return trick_decided_;
    // The first trick has ended: open its view once, and shoot it.
    engine::GameObject* game = engine::Engine::current() ? engine::Engine::current()->find("Game") : nullptr;
    engine::GameObject* view = game ? game->find_child("LastTrick") : nullptr;
    auto* last = view ? view->get_component<LastTrickView>() : nullptr;
    if (!last) return false;
    if (!last->isOpen()) last->Show();
    return true;
  }
  if (name_ == "quit" || name_ == "coins") return tablePanelShown();
  // The panels below are up for a moment while the table is built.
  ScoreBoard* sb = ScoreBoard::instance;
  if (!sb || !BoardManager::instance || BoardManager::instance->handsPlayed == 0) return false;
  if (name_ == "flash") return active(sb->zorviTakenAnimation);
  if (name_ == "result") return active(sb->winnerAnimationPopup);
  if (name_ == "scoreboard") return active(sb->scoreBoardPopup);
  return false;
}

// The table's own panels: the quit question by the back key once the deal
// is done, as a player asks it; the coins warning over the score board, as
// Next Round shows it when the balance is short of the boot. Either counts
// from the frame after it was asked for, so the shot shows its first picture.
bool MomentWatch::tablePanelShown() {
  using namespace zorvi::game;
  engine::Engine* e = engine::Engine::current();
  engine::GameObject* game = e ? e->find("Game") : nullptr;
  const BoardManager* board = BoardManager::instance;
  if (!game || !board || !board->round()) return false;
  if (name_ == "quit" && (Player::instance == nullptr || Player::instance->handCards.size() < 13)) return false;
  const ScoreBoard* sb = ScoreBoard::instance;
  if (name_ == "coins" && (!sb || board->handsPlayed == 0 || !sb->scoreBoardPopup || !sb->scoreBoardPopup->active_in_hierarchy()))
    return false;
  const auto menus = game->get_components_in_children<GameSettings>(true);
  if (menus.empty()) return false;
  engine::GameObject* panel = name_ == "quit" ? menus.front()->exit.get() : menus.front()->warningPopup.get();
  if (!panel) return false;
  if (!asked_) {
    asked_ = true;
    if (name_ == "quit")
      e->push_input(engine::InputEvent::back());
    else
      panel->set_active(true);
    return false;
  }
  return panel->active_in_hierarchy();
}

void mark_process_start() { g_main_start = std::chrono::steady_clock::now(); }

void report_first_frame() {
  double since_main = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_main_start).count();
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &real);
  // The processor time of all the process's threads so far: a figure a busy
  // machine changes less than the time on the clock.
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  std::fprintf(stderr,
               "zorvi: first frame presented %.1f ms after main (%.0f ms after process start; at %lld.%09ld; "
               "%.0f ms of processor time)\n",
               since_main * 1000, seconds_since_process_start() * 1000, static_cast<long long>(real.tv_sec),
               real.tv_nsec, (cpu.tv_sec + cpu.tv_nsec / 1e9) * 1000);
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
  write_panel_samples(store);
  UserPrefs::set_GamesPlayed(42);
  UserPrefs::set_GamesWon(23);
  // A game left after its first trick: the menu asks about it.
  if (panel == "resume")
    store.set_string(RoundSave::kKey, "Z1;1;2;1;K;100;954527547;1;N;16,4,7;p1.41,p2.43,p3.45,p4.41,e");
  build_MainMenu(e);
  engine::GameObject* menu = e.find("MainMenu");
  // The menu's own panels; the profile's and the reward panels are shown
  // over the menu.
  if (open_menu_panel(menu, panel)) return;
  open_menu_panel(menu, "menu");
  if (show_profile_panel(menu, panel)) return;
  if (panel == "achievements") menu->find_child("AchievementsPanel")->set_active(true);
  if (panel == "quests") menu->find_child("QuestsPanel")->set_active(true);
  if (panel == "daily" && DailyRewardsInterface::instance) DailyRewardsInterface::instance->OnClaimPrize(3);
  if (panel == "chest") menu->find_child("ChestPanel")->set_active(true);
  if (panel == "statistics") {
    // Five weeks of games, two or three a day, the balance wandering up.
    GameStatistics s;
    const engine::DateTime today = engine::clock().now();
    std::int64_t balance = 3000;
    for (int day = -34, n = 0; day <= 0; ++day)
      for (int g = 0; g < 2 + (day & 1); ++g, ++n) {
        FinishedGame game;
        game.config = TableConfig::make(1 + n % 3, n % 4 != 0, n % 5 == 0 ? GameMode::Hide : GameMode::Katte);
        game.won = (n * 7) % 10 < 6;
        game.zorvikot = game.won && n % 17 == 0;
        game.tensTaken = game.won ? 5 : 2;
        balance += game.won ? 200 : -100;
        game.balanceAfter = balance;
        game.when = today.add_days(day);
        s = s.with(game);
      }
    store.set_string(StatisticsStore::kKey, s.to_json());
    menu->find_child("StatisticsPanel")->set_active(true);
  }
  if (panel == "more-games") {
    // The exit popup with two sample rows (no sheet asked for).
    MoreGames::startLoading = false;
    engine::GameObject* rows = menu->find_child("TryMoreApps/panel/Rows");
    MoreGames* games = rows ? rows->get_component<MoreGames>() : nullptr;
    if (!games && rows) games = fill_more_games(rows);
    const char* sample[][2] = {{"Tens Rush", "org.zorvi.tensrush"}, {"हकम पहेली", "org.zorvi.hakam"}};
    for (int i = 0; games && i < 2; ++i) {
      engine::GameObject* row = games->appPrefab(rows);
      row->transform().set_local_position({0, 160 - MoreGames::kRowHeight * (i + 0.5f), 0});
      row->get_component<AppData>()->SetupApp(i, sample[i][0], sample[i][1], "");
    }
    // Shown once the menu has started (its start hides the popup).
    if (auto* behaviour = menu->find_child("MenuBehavior"))
      if (auto* m = behaviour->get_component<MenuBehavior>())
        e.invoke(m, "sample more games", 0.01, [m] { m->showTryMoreAppPopUp(true); });
  }
  RewardPanels panels;
  if (panel == "wheel") panels.wheel = open_wheel_panel(menu);
  if (panel == "shop") panels.shop = open_shop_panel(menu);
  if (panel == "calendar") panels.calendar = open_calendar_panel(menu);
  open_sample_panel(panels, panel);
}

// Shows one house ad over the menu as soon as it has loaded (--panel
// interstitial|video).
class AdPanelShot : public engine::Behaviour {
 public:
  explicit AdPanelShot(bool video) : video_(video) {}

 protected:
  void update() override {
    platform::AdService& ads = platform::mobile_services().ads();
    if (shown_) return;
    if (video_) {
      if (ads.rewarded_ready(platform::AdPlacement::Default)) {
        ads.show_rewarded(platform::AdPlacement::Default);
        shown_ = true;
      } else {
        ads.load_rewarded(platform::AdPlacement::Default);
      }
    } else if (ads.interstitial_ready(platform::AdNetwork::AdMob)) {
      ads.show_interstitial(platform::AdNetwork::AdMob);
      shown_ = true;
    } else {
      ads.load_interstitial(platform::AdNetwork::AdMob);
    }
  }

 private:
  bool video_;
  bool shown_ = false;
};

}  // namespace

struct MobileServicesGuard::Impl {
  std::unique_ptr<platform::DesktopMobileServices> services;
};

MobileServicesGuard::MobileServicesGuard(const Options& o) : impl_(new Impl) {
  const bool screenshot = !o.screenshot.empty();
  const char* ads = std::getenv("ZORVI_SCREENSHOT_ADS");
  if (screenshot && o.panel != "interstitial" && o.panel != "video" && !(ads && std::string(ads) == "1")) return;
  std::unique_ptr<platform::DesktopNotifier> notifier;
  if (!screenshot) notifier = platform::make_libnotify_notifier("Zorvi");
  impl_->services = std::make_unique<platform::DesktopMobileServices>(
      UserPrefs::store(), [] { return engine::clock().now().to_seconds(); }, std::move(notifier),
      platform::DesktopMobileServices::config_from_environment());
  impl_->services->toast_sink = [](const std::string& text) { game::showShortToast(text); };
  platform::set_mobile_services(impl_->services.get());
  // The house ads need no network. Until the web client's probe is wired
  // here, the ads take the device to be online.
  if (!game::AdManager::probe) game::AdManager::probe = [](std::function<void(bool)> done) { done(true); };
}

MobileServicesGuard::~MobileServicesGuard() {
  if (impl_->services) {
    platform::set_mobile_services(nullptr);
    game::AdManager::probe = nullptr;
  }
  delete impl_;
}

namespace {

// What one subsystem asks of another, joined here so that none of them
// includes the other: the videos the wheel and the shop offer, the spin a
// video earns, the profile's refresh after a reward, the calendar's next
// reward for the notifications, the menu's free coins when online.
void join_subsystems() {
  using namespace zorvi::game;
  FortuneWheelManager::requestSpinVideo = [] {
    if (AdManager::instance) AdManager::instance->ShowAd(1);
  };
  BuyItemManager::requestCoinVideo = [] {
    if (AdManager::instance) AdManager::instance->ShowAd(2);
  };
  AdManager::spinEarned = [] { FortuneWheelManager::EarnSpin(); };
  MagicChest::showInterstitial = [] {
    if (AdManager::instance) AdManager::instance->ShowInterstitialAd();
  };
  AdManager::updateProfile = [] {
    if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
  };
  NotificationManager::timeUntilNextReward = [] { return static_cast<double>(DailyRewardCalendar::seconds_until_next()); };
  MenuBehavior::isInternetAvailabel = [] { return AdManager::instance && AdManager::instance->isInternetAvailabel(); };
  // The web: the ad manager's probe, the store pages it opens, the more-games
  // list in the exit popup (loading from the start of the menu, once).
  AdManager::probe = [](std::function<void(bool)> done) { probe_internet(std::move(done)); };
  AdManager::openLink = [](const std::string& link) { open_store_link(link); };
  MenuBehavior::loadSavedMoreGames = [] { return StorageHandler().Exists("App_Data"); };
  // The player's record on the record server, sent when a name is saved:
  // the name, and an id of this installation made once.
  UserProfileManager::nameSaved = [] {
    platform::SettingsStore& store = UserPrefs::store();
    store.set_string("playerName", UserPrefs::UserName());
    if (store.get_string("fbID").empty()) {
      std::random_device device;
      char id[17];
      std::snprintf(id, sizeof id, "%08x%08x", device(), device());
      store.set_string("fbID", id);
    }
    if (AddDataHelper::instance) AddDataHelper::instance->AddNewPlayer();
  };
  MenuBehavior::fillMoreGames = [](engine::GameObject* rows) {
    if (rows && !rows->get_component<MoreGames>()) fill_more_games(rows);
  };
}

}  // namespace

bool set_up_scenes(engine::Engine& engine, const Options& o) {
  using namespace zorvi::game;
  join_subsystems();
  const bool ad_panel = o.panel == "interstitial" || o.panel == "video";
  if (o.panel.empty() || ad_panel) {
    engine.scenes().register_scene(SceneController::MAINMENU, [](engine::Engine& e) { build_MainMenu(e); });
  } else {
    engine.scenes().register_scene(SceneController::MAINMENU,
                                   [panel = o.panel](engine::Engine& e) { build_menu_with_panel(e, panel); });
  }
  GameSceneOptions table;
  table.autoplayHuman = o.autoplay;
  registerGameScene(engine, table);
  if (o.table()) run_first_launch();  // the menu's profile manager runs it otherwise
  // Read before the first frame; a table that cannot be used is said once,
  // whatever the log switch.
  if (const TextTable& texts = authored_text_table(); !texts.loaded)
    std::fprintf(stderr, "zorvi: the text table could not be used (%s); the game is shown in English\n",
                 texts.error.c_str());
  build_scene_controller(engine);
  DealNumber::enabled = true;
  // The window's games are saved as they are played and offered back after
  // a close, a crash or a kill; a picture saves nothing (its store is its own).
  RoundSave::enabled = o.screenshot.empty() || o.panel == "resume";
  build_mobile_services(engine, dynamic_cast<platform::DesktopMobileServices*>(&platform::mobile_services()));
  if (ad_panel) {
    engine::GameObject* shot = engine.create("AdPanelShot");
    shot->set_dont_destroy_on_load(true);
    shot->add_component<AdPanelShot>(o.panel == "video");
  }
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
    if (o.deal) {
      const int seats = TableConfig::make(Dealer::deckCount, Dealer::hasJoker, BoardManager::gameMode).noOfPlayer;
      if (std::string refusal = DealNumber::refusal(*o.deal, seats); !refusal.empty()) {
        std::fprintf(stderr, "zorvi: %s\n", refusal.c_str());
        return false;
      }
      DealNumber::next = *o.deal;
      // The set-up passes the deal on to the next seat: start from the seat before.
      const int dealer = DealNumber::dealerOf(*o.deal);
      Dealer::dealerPlyayerId = dealer == 1 ? seats : dealer - 1;
    }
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
