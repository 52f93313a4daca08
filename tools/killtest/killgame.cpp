// killgame: kills a process playing whole games (the table on the headless
// runtime, its games saved as they are played) at random moments, and checks
// after each restart that the game came back where it was left, its boot
// taken once and its payout made once.
//
// Each round forks a child that does what the game does on one data folder:
// takes the folder's lock, opens the stored settings, takes up the saved game
// if there is one (else opens a new table), and plays; its human clicks the
// first card it may, so the games are the same however often they are cut.
// It tells the parent on a pipe the balance before each new game's boot,
// the steps saved so far after each frame that saved one, the payout the game
// came to when it is decided, and after a game taken up has caught up,
// whether it went the recorded way. The parent kills it with SIGKILL after a
// random wait and reads the stored settings as the next start would.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless_driver.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "platform/data_folder_lock.h"
#include "platform/log.h"
#include "platform/sqlite_settings_store.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "scenes/first_card_clicker.h"
#include "scenes/game_scene.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/deal_number.h"
#include "table/dealer.h"
#include "table/saved_round.h"

namespace {

namespace fs = std::filesystem;
using namespace zorvi;
using namespace zorvi::game;

constexpr const char* kUsage =
    "usage: killgame [--kills N] [--seed S] [--max-wait-ms M]\n"
    "\n"
    "Kills a process playing saved games of the table with SIGKILL N times (default 40)\n"
    "at random moments up to M milliseconds after it started (default 400), and checks\n"
    "after each kill that the stored game holds every step the process had saved, that\n"
    "the boot of a game was taken once and its payout made once, and that a game taken\n"
    "up again went the recorded way. Ends with 'N kills, M faults'.\n"
    "Exit status: 0 no fault, 1 a fault, 2 bad usage.\n";

constexpr std::int64_t kStartCoins = 100000;
constexpr std::int64_t kBoot = 100;

struct Message {
  enum Kind : std::int32_t { Game, Steps, Decided, CaughtUp, WentAnotherWay } kind;
  std::int64_t value;
};

void send(int fd, Message m) {
  if (write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
}

// The tables the games are played at, in turn.
struct Table {
  int decks;
  bool jokers;
  GameMode mode;
};
constexpr Table kTables[] = {{2, true, GameMode::Katte}, {1, true, GameMode::Hide}, {3, false, GameMode::Hide},
                             {4, true, GameMode::Katte}};

[[noreturn]] void play(const fs::path& folder, int report) {
  platform::set_log_sink([](platform::LogLevel, std::string_view) {});
  engine::Log::set_enabled(false);
  platform::DataFolderLock lock = platform::DataFolderLock::take(folder);
  if (lock.state() != platform::DataFolderLock::State::Held) _exit(3);
  auto store = platform::open_settings_store(folder);
  UserPrefs::set_store(store.get());
  if (!store->has_key("coin")) Wallet::change(kStartCoins);
  DealNumber::enabled = true;
  RoundSave::enabled = true;
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  for (int game = store->get_int("killgameGames");; ++game) {
    const std::optional<SavedRound> saved = RoundSave::pending();
    if (saved) {
      RoundSave::takeUp(*saved);
    } else {
      store->set_int("killgameGames", game);
      const Table& t = kTables[static_cast<std::size_t>(game) % std::size(kTables)];
      Dealer::deckCount = t.decks;
      Dealer::hasJoker = t.jokers;
      BoardManager::gameMode = t.mode;
      BoardManager::betAmount = static_cast<int>(kBoot);
      Dealer::dealerPlyayerId = 0;
      engine::Random::seed(static_cast<std::uint64_t>(game) + 1);
      send(report, {Message::Game, Wallet::balance()});
    }
    if (engine::GameObject* old = engine.find("Game")) {
      engine.destroy(old);
      engine.finish_destruction();
    }
    buildGameScene(engine, GameSceneOptions{false});
    engine.find("Game")->add_component<zorvi::game::testing::FirstCardClicker>();
    bool decided = false;
    bool caughtUp = !saved;
    std::size_t told = 0;
    const auto token = BoardManager::OnGameOver.subscribe([&](const GameOutcome& o, AfterGame moment) {
      if (moment == AfterGame::Decided) {
        send(report, {Message::Decided, o.payout});
        decided = true;
      }
    });
    while (!(BoardManager::instance && BoardManager::instance->isGameOver)) {
      driver.frame();
      const std::optional<SavedRound>& live = RoundSave::live();
      if (!caughtUp && live && !RoundSave::catchingUp()) {
        caughtUp = true;
        const bool same = live->steps.size() >= saved->steps.size() &&
                          std::equal(saved->steps.begin(), saved->steps.end(), live->steps.begin());
        send(report, {same ? Message::CaughtUp : Message::WentAnotherWay, static_cast<std::int64_t>(saved->steps.size())});
      }
      if (live && live->steps.size() != told && !decided) {
        told = live->steps.size();
        send(report, {Message::Steps, static_cast<std::int64_t>(told)});
      }
      if (engine.time().unscaled_time > 1e6) _exit(5);  // a game that does not end
    }
    BoardManager::OnGameOver.unsubscribe(token);
  }
}

struct Options {
  long kills = 40;
  std::uint64_t seed = 1;
  long max_wait_ms = 400;
};

template <class T>
bool whole(std::string_view s, T& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// What the parent knows of the game being played.
struct Watch {
  std::int64_t before = -1;  // the balance before the current game's boot
  std::int64_t steps = 0;    // steps the child had saved
  std::optional<std::int64_t> payout;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = v != nullptr;
    if (a == "--kills" && ok) ok = whole(std::string_view(v), o.kills) && o.kills > 0;
    else if (a == "--seed" && ok) ok = whole(std::string_view(v), o.seed);
    else if (a == "--max-wait-ms" && ok) ok = whole(std::string_view(v), o.max_wait_ms) && o.max_wait_ms > 0;
    else ok = false;
    if (!ok) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    ++i;
  }
  const fs::path folder = fs::temp_directory_path() / ("killgame-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::mt19937_64 random(o.seed);
  Watch w;
  long faults = 0, resumed = 0, settled = 0;
  auto fault = [&faults](long round, const std::string& what) {
    ++faults;
    std::fprintf(stderr, "killgame: kill %ld: %s\n", round, what.c_str());
  };
  for (long round = 1; round <= o.kills; ++round) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      play(folder, fds[1]);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(1 + static_cast<long>(random() % static_cast<std::uint64_t>(o.max_wait_ms)));
    auto read_all = [&] {
      Message m;
      while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
        switch (m.kind) {
          case Message::Game:
            if (w.before >= 0 && !w.payout) fault(round, "a new game began before the last one was paid");
            w = Watch{m.value, 0, std::nullopt};
            break;
          case Message::Steps:
            if (m.value < w.steps) fault(round, "saved steps went back from " + std::to_string(w.steps));
            w.steps = m.value;
            break;
          case Message::Decided:
            w.payout = m.value;
            ++settled;
            break;
          case Message::CaughtUp: ++resumed; break;
          case Message::WentAnotherWay: fault(round, "the game taken up went another way"); break;
        }
      }
    };
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      poll(&p, 1, 5);
      read_all();
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        fault(round, "the game process ended by itself (status " + std::to_string(status) + ")");
        break;
      }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    read_all();
    close(fds[0]);

    // What the next start finds.
    platform::set_log_sink([](platform::LogLevel, std::string_view) {});
    engine::Log::set_enabled(false);
    auto store = platform::open_settings_store(folder);
    UserPrefs::set_store(store.get());
    const std::int64_t balance = Wallet::balance();
    const std::string text = store->has_key(RoundSave::kKey) ? store->get_string(RoundSave::kKey) : "";
    const std::optional<SavedRound> saved = text.empty() ? std::nullopt : SavedRound::read(text);
    UserPrefs::set_store(nullptr);
    if (w.before < 0) continue;  // killed before the first game began
    if (!text.empty() && !saved) fault(round, "the stored game cannot be read");
    if (saved) {
      if (static_cast<std::int64_t>(saved->steps.size()) < w.steps)
        fault(round, "the stored game has " + std::to_string(saved->steps.size()) + " steps of the " +
                         std::to_string(w.steps) + " saved");
      if (balance != w.before - kBoot)
        fault(round, "a game under way with " + std::to_string(balance) + " coins, " + std::to_string(w.before) +
                         " before its boot");
    } else if (w.payout) {
      // Paid and cleared together: the payout is there.
      if (balance != w.before - kBoot + *w.payout)
        fault(round, "a decided game's record cleared with " + std::to_string(balance) + " coins, " +
                         std::to_string(w.before - kBoot + *w.payout) + " due");
      w = Watch{};  // the next game is a new one
    } else if (balance != w.before) {
      fault(round, "no stored game and " + std::to_string(balance) + " coins, " + std::to_string(w.before) +
                       " before a boot");
    } else {
      w = Watch{};  // killed before the boot: the game begins again
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  std::printf("%ld kills, %ld faults (%ld games taken up, %ld games decided)\n", o.kills, faults, resumed, settled);
  return faults == 0 ? 0 : 1;
}
