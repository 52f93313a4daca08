// killtest: kills a game process at random moments while it changes coins,
// and checks after each restart that no acknowledged change was lost and none
// was applied twice.
//
// Each round forks a child that does what the game does on one data folder:
// takes the folder's lock, opens the stored settings and makes coin changes
// through the wallet (a boot, a payout), telling the parent on a pipe what it
// is about to change and, once the wallet has returned, the new balance. The
// parent kills it with SIGKILL after a random wait, reopens the store as the
// next start would, and finds the balance either at the last acknowledged
// value or one change further (the change in flight when the kill came).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/data_folder_lock.h"
#include "platform/log.h"
#include "platform/sqlite_settings_store.h"
#include "profile/user_profile_manager.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/daily_reward_calendar.h"
#include "rewards/daily_rewards_interface.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/progress_record.h"
#include "shop/theme_catalogue.h"
#include "shop/theme_manager.h"

namespace {

namespace fs = std::filesystem;
using zorvi::UserPrefs;
using zorvi::Wallet;

constexpr const char* kUsage =
    "usage: killtest [--kills N] [--seed S] [--dir FOLDER] [--max-wait-us U] [--json]\n"
    "\n"
    "Kills a process that changes coins through the wallet (boots, payouts, achievement\n"
    "claims and daily rewards each tapped twice, magic chests, wheel spins, the daily\n"
    "calendar's claims and theme purchases, each tapped twice) with\n"
    "SIGKILL N times (default 100) at random moments, reopening the stored settings\n"
    "after each kill. The balance found must be the last acknowledged one or the one\n"
    "after the change in flight. Ends with the line 'N kills, M lost', M counting the\n"
    "acknowledged changes not found plus the changes applied twice.\n"
    "  --dir FOLDER     the data folder to use (default: a new temporary folder, removed after)\n"
    "  --max-wait-us U  the longest wait before a kill, in microseconds (default 3000)\n"
    "  --json           print one JSON object instead\n"
    "Exit status: 0 nothing lost, 1 something lost, 2 bad usage.\n";

// The coin-changing actions of the game, each as the wallet change it makes.
// A claim (an achievement's or a daily quest's, the daily reward, the magic
// chest) pays with its record in one transaction; the first two are tapped
// twice and the second tap must pay nothing. After a kill the record must
// say claimed (the chest: its next step) exactly when the coins were paid.
// The wheel, the calendar and a purchase run the game's own code: the
// wheel's two stored steps (the spin taken, its prize paid), the calendar's
// claim through the daily reward's handler on a clock moved a day a claim,
// and the shop's purchase.
enum class Kind { Change, Claim, Daily, Chest, Wheel, Calendar, Purchase };
struct Action {
  const char* name;
  Kind kind;
  std::int64_t (*delta)(std::int64_t bet);
};
const Action kActions[] = {
    {"boot", Kind::Change, [](std::int64_t bet) { return -bet; }},
    {"payout", Kind::Change, [](std::int64_t bet) { return 2 * bet; }},
    {"claim", Kind::Claim, [](std::int64_t bet) { return bet / 2; }},
    {"daily", Kind::Daily, [](std::int64_t bet) { return bet / 5; }},
    {"chest", Kind::Chest, [](std::int64_t) { return std::int64_t{0}; }},  // the step's reward
    {"wheel", Kind::Wheel, [](std::int64_t) { return std::int64_t{0}; }},  // the sector's prize
    {"calendar", Kind::Calendar, [](std::int64_t) { return std::int64_t{0}; }},  // the day's coins
    {"purchase", Kind::Purchase, [](std::int64_t bet) { return -bet / 10; }},
};
using zorvi::game::DailyRewardCalendar;
using zorvi::game::FortuneWheelManager;
using ThemeKind = zorvi::Enums::ThemeItem;

// A calendar claim's day and date in one number, and back.
std::int64_t calendar_claim(int day, std::int32_t date) { return std::int64_t{day} * 100000000 + date; }
int claim_day(std::int64_t c) { return static_cast<int>(c / 100000000); }
std::int32_t claim_date(std::int64_t c) { return static_cast<std::int32_t>(c % 100000000); }

// The day after the calendar's last claim, and after any date the daily
// reward's handler has paid (the "daily" action counts that key up by one).
zorvi::engine::DateTime next_calendar_date(zorvi::platform::SettingsStore& store) {
  zorvi::engine::DateTime d{2026, 1, 1, 12, 0, 0};
  const std::int32_t last = store.get_int(DailyRewardCalendar::kDateKey);
  if (last > 0) d = zorvi::engine::DateTime{last / 10000, last / 100 % 100, last % 100, 12, 0, 0}.add_days(1);
  const std::int32_t paid = store.get_int(zorvi::game::DailyRewardsInterface::kPaidDateKey);
  while (DailyRewardCalendar::date_number(d) <= paid) d = d.add_days(1);
  return d;
}
constexpr const char* kChestStepKey = "lastTimerCollect";
constexpr std::int64_t kChestRewards[] = {50, 100, 150, 200, 400, 800};
std::int32_t next_step(std::int32_t step) { return step >= 5 ? 5 : step + 1; }
constexpr std::int32_t kPayout = 1;
constexpr std::int32_t kBoot = 0;
constexpr const char* kPaidDateKey = "DailyRewardPaidDate";
constexpr int kClaimGoal = 10;

std::string claim_key(std::int64_t serial) { return "killtest_claim_" + std::to_string(serial); }

// The claim of an achievement record: paid only while it is unclaimed at its goal.
zorvi::WalletClaim claim_record(std::int64_t reward, const std::string& key) {
  using Values = zorvi::platform::SettingsStore::Values;
  return Wallet::claim(reward, {key}, [](const Values& now) -> std::optional<Values> {
    const std::string* text = now[0] ? std::get_if<std::string>(&*now[0]) : nullptr;
    const auto record = text ? zorvi::game::read_record(*text) : std::nullopt;
    if (!record || record->isClaimed || record->progress < kClaimGoal) return std::nullopt;
    return Values{zorvi::platform::SettingValue{zorvi::game::record_text(kClaimGoal, true)}};
  });
}

// The magic chest at `step`: paid with the next step stored, while the stored step is `step`.
zorvi::WalletClaim collect_chest(std::int32_t step) {
  using Values = zorvi::platform::SettingsStore::Values;
  return Wallet::claim(kChestRewards[step], {kChestStepKey}, [step](const Values& now) -> std::optional<Values> {
    const std::int32_t* stored = now[0] ? std::get_if<std::int32_t>(&*now[0]) : nullptr;
    if ((stored ? *stored : 0) != step) return std::nullopt;
    return Values{zorvi::platform::SettingValue{next_step(step)}};
  });
}

// The daily reward of day `today`: paid only while the last paid day is earlier.
zorvi::WalletClaim claim_daily(std::int64_t reward, std::int32_t today) {
  using Values = zorvi::platform::SettingsStore::Values;
  return Wallet::claim(reward, {kPaidDateKey}, [today](const Values& now) -> std::optional<Values> {
    const std::int32_t* paid = now[0] ? std::get_if<std::int32_t>(&*now[0]) : nullptr;
    if (paid && *paid >= today) return std::nullopt;
    return Values{zorvi::platform::SettingValue{today}};
  });
}
constexpr std::int64_t kBets[] = {100, 200, 500, 1000, 2500, 5000};
// Balances stay where every value is exact in the stored float and no boot
// is cut to 0, so every state is told apart.
constexpr std::int64_t kLowBalance = 20000;
constexpr std::int64_t kHighBalance = 2000000;

struct Message {
  enum Kind : std::int32_t { Opened, Intent, Ack } kind;
  std::int32_t action;
  std::int64_t value;  // Opened, Ack: the balance; Intent: the delta
  std::int64_t claim;  // a claim's serial, a daily reward's day; -1 for other changes
};

struct Options {
  long kills = 100;
  std::uint64_t seed = 1;
  fs::path dir;
  long max_wait_us = 3000;
  bool json = false;
  bool help = false;
};

template <typename T>
bool whole(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

std::optional<std::string> parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--kills" || a == "--seed" || a == "--dir" || a == "--max-wait-us") {
      std::optional<std::string_view> v = value();
      if (!v) return std::string(a) + " needs a value";
      if (a == "--kills" && (!whole(*v, o.kills) || o.kills < 1 || o.kills > 10000000))
        return "--kills takes a whole number from 1, not '" + std::string(*v) + "'";
      if (a == "--seed" && !whole(*v, o.seed)) return "--seed takes a whole number, not '" + std::string(*v) + "'";
      if (a == "--max-wait-us" && (!whole(*v, o.max_wait_us) || o.max_wait_us < 0 || o.max_wait_us > 10000000))
        return "--max-wait-us takes a whole number of microseconds, not '" + std::string(*v) + "'";
      if (a == "--dir") {
        if (v->empty()) return std::string("--dir needs a folder");
        o.dir = std::string(*v);
      }
    } else {
      return "unknown option '" + std::string(a) + "' (see --help)";
    }
  }
  return std::nullopt;
}

void send(int fd, const Message& m) {
  if (write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
}

// The game process: changes coins until it is killed.
[[noreturn]] void play(const fs::path& folder, int report, std::uint64_t seed) {
  zorvi::platform::set_log_sink([](zorvi::platform::LogLevel, std::string_view) {});
  zorvi::platform::DataFolderLock lock = zorvi::platform::DataFolderLock::take(folder);
  if (lock.state() != zorvi::platform::DataFolderLock::State::Held) _exit(3);
  auto store = zorvi::platform::open_settings_store(folder);
  UserPrefs::set_store(store.get());
  std::int64_t balance = Wallet::balance();
  send(report, {Message::Opened, -1, balance, -1});
  std::mt19937_64 random(seed);
  // The calendar and its handler, on a clock that the claims move.
  zorvi::engine::Log::set_enabled(false);
  zorvi::engine::Engine engine;
  auto clock = std::make_shared<zorvi::engine::FakeClock>();
  engine.set_clock(clock);
  zorvi::engine::GameObject* rewards = engine.create("rewards");
  auto* handler = rewards->add_component<zorvi::game::DailyRewardsInterface>();
  handler->calendar.clear();
  for (int day = 1; day <= 7; ++day) handler->calendar.push_back({day, 100 * day, "ui/coin"});
  auto* calendar = rewards->add_component<DailyRewardCalendar>();
  for (;;) {
    std::int32_t action = static_cast<std::int32_t>(random() % std::size(kActions));
    if (balance < kLowBalance && kActions[action].kind == Kind::Change) action = kPayout;
    if (balance > kHighBalance) action = kBoot;
    std::int64_t delta = kActions[action].delta(kBets[random() % std::size(kBets)]);
    switch (kActions[action].kind) {
      case Kind::Change: {
        send(report, {Message::Intent, action, delta, -1});
        const zorvi::WalletChange done = Wallet::change(delta);
        if (!done.durable) _exit(5);
        balance = done.balance;
        break;
      }
      case Kind::Claim: {
        // A fresh achievement at its goal, then its claim tapped twice.
        const std::int64_t serial = static_cast<std::int64_t>(random() >> 1);
        UserPrefs::store().set_string(claim_key(serial), zorvi::game::record_text(kClaimGoal, false));
        send(report, {Message::Intent, action, delta, serial});
        const zorvi::WalletClaim first = claim_record(delta, claim_key(serial));
        if (!first.paid || !first.coins.durable) _exit(5);
        balance = claim_record(delta, claim_key(serial)).coins.balance;
        break;
      }
      case Kind::Chest: {
        // A full chest collected (a new day's reset once the top step is reached).
        std::int32_t step = UserPrefs::store().get_int(kChestStepKey);
        if (step >= 5) UserPrefs::store().set_int(kChestStepKey, step = 0);
        delta = kChestRewards[step];
        send(report, {Message::Intent, action, delta, step});
        const zorvi::WalletClaim paid = collect_chest(step);
        if (!paid.paid || !paid.coins.durable) _exit(5);
        balance = paid.coins.balance;
        break;
      }
      case Kind::Wheel: {
        // A spin earned, taken (the sector stored) and paid; the pay tapped twice.
        FortuneWheelManager::EarnSpin();
        const int sector = static_cast<int>(random() % FortuneWheelManager::kSectors);
        delta = zorvi::game::kDefaultWheelPrizes[sector];
        send(report, {Message::Intent, action, delta, sector});
        if (!FortuneWheelManager::take_spin(sector)) _exit(5);
        const zorvi::WalletClaim paid = FortuneWheelManager::pay_spin(sector, static_cast<int>(delta));
        if (!paid.paid || !paid.coins.durable) _exit(5);
        if (FortuneWheelManager::pay_spin(sector, static_cast<int>(delta)).paid) _exit(6);
        balance = paid.coins.balance;
        break;
      }
      case Kind::Calendar: {
        // The next day's calendar claim, tapped twice.
        const zorvi::engine::DateTime today = next_calendar_date(UserPrefs::store());
        clock->set(today);
        const int day = calendar->claimable_day();
        if (day < 1) _exit(5);
        delta = handler->reward_of(day).coins;
        send(report, {Message::Intent, action, delta, calendar_claim(day, DailyRewardCalendar::date_number(today))});
        if (!calendar->Claim()) _exit(5);
        if (calendar->Claim()) _exit(6);
        balance = Wallet::balance();
        break;
      }
      case Kind::Purchase: {
        // A theme not bought yet (a kind's list emptied once every entry is
        // bought), bought with the buy control tapped twice.
        const ThemeKind kind = zorvi::game::kThemeKinds[random() % 4];
        const int size = zorvi::game::catalogue_size(kind);
        const std::string list = UserPrefs::store().get_string(zorvi::game::bought_list_key(kind));
        if (static_cast<int>(zorvi::game::read_bought_list(list, size).size()) >= size - 1)
          UserPrefs::store().set_string(zorvi::game::bought_list_key(kind), "");
        int id = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(size - 1));
        while (zorvi::game::is_bought_in(UserPrefs::store().get_string(zorvi::game::bought_list_key(kind)), id, size))
          id = id % (size - 1) + 1;
        send(report, {Message::Intent, action, delta, static_cast<std::int64_t>(kind) * 100 + id});
        if (zorvi::game::buy_theme(kind, id, static_cast<int>(-delta)) != zorvi::game::Purchase::Bought) _exit(5);
        if (zorvi::game::buy_theme(kind, id, static_cast<int>(-delta)) != zorvi::game::Purchase::AlreadyBought) _exit(6);
        balance = Wallet::balance();
        break;
      }
      case Kind::Daily: {
        // The next day's reward, its claim tapped twice.
        const std::int32_t today = UserPrefs::store().get_int(kPaidDateKey) + 1;
        send(report, {Message::Intent, action, delta, today});
        const zorvi::WalletClaim first = claim_daily(delta, today);
        if (!first.paid || !first.coins.durable) _exit(5);
        balance = claim_daily(delta, today).coins.balance;
        break;
      }
    }
    send(report, {Message::Ack, action, balance, -1});
  }
}

struct Totals {
  long kills = 0;
  long lost = 0;
  long acknowledged = 0;
  long in_flight_stored = 0;
  long in_flight_not_stored = 0;
  long killed_before_open = 0;
  std::vector<std::string> findings;
};

std::int64_t after(std::int64_t balance, std::int64_t delta) {
  return UserPrefs::coins_from(UserPrefs::coin_form(balance + delta));
}

// Opens the store as the next start of the game would and reads the balance;
// none (with a finding) when the store is not what it was.
std::optional<std::int64_t> restart(const fs::path& folder, Totals& totals, long round, bool first,
                                    const std::function<void(zorvi::platform::SettingsStore&)>& inspect = {}) {
  std::vector<std::string> lines;
  zorvi::platform::set_log_sink(
      [&](zorvi::platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  zorvi::platform::DataFolderLock lock = zorvi::platform::DataFolderLock::take(folder);
  std::optional<std::int64_t> balance;
  if (lock.state() != zorvi::platform::DataFolderLock::State::Held) {
    totals.findings.push_back("kill " + std::to_string(round) + ": the data folder is still locked");
  } else {
    auto store = zorvi::platform::open_settings_store(folder);
    UserPrefs::set_store(store.get());
    if (first) zorvi::run_first_launch();
    if (!store->persistent()) {
      totals.findings.push_back("kill " + std::to_string(round) + ": the store is not on the disk");
    } else {
      balance = Wallet::balance();
      if (inspect) inspect(*store);
    }
    UserPrefs::set_store(nullptr);
  }
  zorvi::platform::set_log_sink(nullptr);
  for (const std::string& line : lines) totals.findings.push_back("kill " + std::to_string(round) + ": " + line);
  return balance;
}

// One round: a child plays, is killed, and the parent reads what it left.
// Returns the balance now stored, or none when the round could not run.
std::optional<std::int64_t> round_trip(const Options& o, long round, std::int64_t before, std::mt19937_64& random,
                                       Totals& totals) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const std::uint64_t child_seed = random();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    play(o.dir, fds[1], child_seed);
  }
  close(fds[1]);
  const long wait_us = o.max_wait_us ? static_cast<long>(random() % static_cast<std::uint64_t>(o.max_wait_us + 1)) : 0;
  std::vector<Message> heard;
  auto take = [&](int timeout_ms) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    Message m{};
    std::size_t got = 0;
    while (got < sizeof m) {
      const ssize_t n = read(fds[0], reinterpret_cast<char*>(&m) + got, sizeof m - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    heard.push_back(m);
    return true;
  };
  // One kill in eight comes while the game is still opening the store; the
  // others come while it changes coins: after a few acknowledged changes
  // (0 to 4), then a random wait, so that the kill lands anywhere in a change
  // however fast the disk is.
  if (random() % 8 != 0) {
    const long acks = static_cast<long>(random() % 5);
    long seen = 0;
    while (seen < acks || heard.empty()) {
      if (!take(1000)) break;
      if (heard.back().kind == Message::Ack) ++seen;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(wait_us);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!take(static_cast<int>(left.count()))) {
      if (std::chrono::steady_clock::now() < deadline) usleep(static_cast<useconds_t>(std::max<long>(1, wait_us / 10)));
    }
  }
  kill(child, SIGKILL);
  while (take(-1)) {
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ++totals.kills;
  if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
    totals.findings.push_back("kill " + std::to_string(round) + ": the game ended by itself (status " +
                              std::to_string(status) + ")");
    ++totals.lost;
  }

  // What the child acknowledged, and the change it was making when killed.
  std::vector<std::int64_t> acknowledged{before};
  bool in_flight = false;
  std::int64_t in_flight_delta = 0;
  Message in_flight_intent{};
  std::vector<std::int64_t> claimed_serials;  // acknowledged claims
  bool opened = false;
  for (const Message& m : heard) {
    if (m.kind == Message::Opened) {
      opened = true;
      if (m.value != before) {
        totals.findings.push_back("kill " + std::to_string(round) + ": the game opened " + std::to_string(m.value) +
                                  " coins, not " + std::to_string(before));
        ++totals.lost;
      }
    } else if (m.kind == Message::Intent) {
      in_flight = true;
      in_flight_delta = m.value;
      in_flight_intent = m;
    } else {
      // Each change (a claim with its second tap) moves the balance by its delta once.
      if (in_flight && m.value != after(acknowledged.back(), in_flight_delta)) {
        totals.findings.push_back("kill " + std::to_string(round) + ": " + kActions[m.action].name + " of " +
                                  std::to_string(in_flight_delta) + " acknowledged " + std::to_string(m.value) +
                                  " coins after " + std::to_string(acknowledged.back()));
        ++totals.lost;
      }
      if (kActions[m.action].kind == Kind::Claim) claimed_serials.push_back(in_flight_intent.claim);
      acknowledged.push_back(m.value);
      in_flight = false;
    }
  }
  if (!opened) ++totals.killed_before_open;
  totals.acknowledged += static_cast<long>(acknowledged.size()) - 1;

  // What the claims left in the store: every acknowledged claim's record is
  // claimed; the claim in flight is claimed exactly when its coins are there.
  std::vector<std::string> unclaimed_acknowledged;
  std::optional<bool> in_flight_claimed;
  std::optional<std::int32_t> paid_date;
  std::optional<std::int32_t> chest_step;
  int wheel_unpaid = -1;
  std::int32_t calendar_day = 0, calendar_date = 0;
  bool theme_bought = false;
  std::optional<std::int64_t> found = restart(o.dir, totals, round, false, [&](zorvi::platform::SettingsStore& store) {
    for (std::int64_t serial : claimed_serials) {
      const auto r = zorvi::game::read_record(store.get_string(claim_key(serial)));
      if (!r || !r->isClaimed) unclaimed_acknowledged.push_back(claim_key(serial));
    }
    if (in_flight && kActions[in_flight_intent.action].kind == Kind::Claim) {
      const auto r = zorvi::game::read_record(store.get_string(claim_key(in_flight_intent.claim)));
      in_flight_claimed = r && r->isClaimed;
    }
    paid_date = store.get_int(kPaidDateKey);
    chest_step = store.get_int(kChestStepKey);
    wheel_unpaid = FortuneWheelManager::unpaid_sector();
    calendar_day = store.get_int(DailyRewardCalendar::kDayKey);
    calendar_date = store.get_int(DailyRewardCalendar::kDateKey);
    if (in_flight && kActions[in_flight_intent.action].kind == Kind::Purchase) {
      const auto kind = static_cast<ThemeKind>(in_flight_intent.claim / 100);
      theme_bought = zorvi::game::is_bought_in(store.get_string(zorvi::game::bought_list_key(kind)),
                                               static_cast<int>(in_flight_intent.claim % 100),
                                               zorvi::game::catalogue_size(kind));
    }
  });
  for (const std::string& key : unclaimed_acknowledged) {
    totals.findings.push_back("kill " + std::to_string(round) + ": claim " + key + " was paid but is not claimed");
    ++totals.lost;
  }
  if (found && in_flight && kActions[in_flight_intent.action].kind != Kind::Change) {
    const bool coins_paid = *found != acknowledged.back() && *found == after(acknowledged.back(), in_flight_delta);
    const Kind kind = kActions[in_flight_intent.action].kind;
    const auto step = static_cast<std::int32_t>(in_flight_intent.claim);
    bool marked = false;
    switch (kind) {
      case Kind::Claim: marked = in_flight_claimed.value_or(false); break;
      case Kind::Daily: marked = paid_date.value_or(0) >= in_flight_intent.claim; break;
      case Kind::Chest: marked = chest_step.value_or(0) == next_step(step); break;
      case Kind::Calendar:
        marked = calendar_day == claim_day(in_flight_intent.claim) && calendar_date == claim_date(in_flight_intent.claim);
        break;
      case Kind::Purchase: marked = theme_bought; break;
      case Kind::Wheel:
        // Paid only with the spin's sector no longer waiting; a spin taken
        // and not paid (still waiting, no coins) is paid by the next menu, below.
        marked = coins_paid && wheel_unpaid != step;
        break;
      case Kind::Change: break;
    }
    if (coins_paid != marked) {
      totals.findings.push_back("kill " + std::to_string(round) + ": " + kActions[in_flight_intent.action].name +
                                (coins_paid ? " paid without its record" : " recorded without its coins"));
      ++totals.lost;
    }
  }
  if (!found) {
    ++totals.lost;
    return std::nullopt;
  }
  const std::int64_t last = acknowledged.back();
  // A spin taken when the kill came: the next menu pays it, once.
  if (wheel_unpaid >= 0) {
    const bool expected = in_flight && kActions[in_flight_intent.action].kind == Kind::Wheel &&
                          wheel_unpaid == in_flight_intent.claim && *found == last;
    bool paid = false, again = true;
    restart(o.dir, totals, round, false, [&](zorvi::platform::SettingsStore&) {
      paid = FortuneWheelManager::pay_spin(wheel_unpaid, static_cast<int>(in_flight_delta)).paid;
      again = FortuneWheelManager::pay_spin(wheel_unpaid, static_cast<int>(in_flight_delta)).paid;
    });
    found = restart(o.dir, totals, round, false);
    if (!expected || !paid || again || !found || *found != after(last, in_flight_delta)) {
      totals.findings.push_back("kill " + std::to_string(round) + ": the spin waiting on sector " +
                                std::to_string(wheel_unpaid) + " was not paid once by the next start");
      ++totals.lost;
    }
    if (!found) return std::nullopt;
  }
  if (*found == last) {
    if (in_flight) ++totals.in_flight_not_stored;
    return found;
  }
  if (in_flight && *found == after(last, in_flight_delta)) {
    ++totals.in_flight_stored;
    return found;
  }
  // Lost: the acknowledged changes after the last value found; anything else
  // (a change applied twice, a value never made) counts once.
  long lost = 1;
  for (std::size_t i = acknowledged.size() - 1; i-- > 0;) {
    if (acknowledged[i] == *found) {
      lost = static_cast<long>(acknowledged.size() - 1 - i);
      break;
    }
  }
  totals.lost += lost;
  totals.findings.push_back("kill " + std::to_string(round) + ": found " + std::to_string(*found) +
                            " coins; last acknowledged " + std::to_string(last) +
                            (in_flight ? ", in flight " + std::to_string(in_flight_delta) : std::string()));
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (std::optional<std::string> error = parse(argc, argv, o)) {
    std::fprintf(stderr, "killtest: %s\n", error->c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bool remove_dir = false;
  if (o.dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "zorvi-killtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "killtest: cannot make a temporary folder\n");
      return 2;
    }
    o.dir = pattern;
    remove_dir = true;
  }

  Totals totals;
  std::mt19937_64 random(o.seed);
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::int64_t> balance = restart(o.dir, totals, 0, true);
  for (long round = 1; balance && round <= o.kills; ++round) {
    balance = round_trip(o, round, *balance, random, totals);
  }
  if (!balance && totals.kills < o.kills) totals.findings.push_back("stopped: the store could not be read back");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (remove_dir) {
    std::error_code ignored;
    fs::remove_all(o.dir, ignored);
  }

  if (o.json) {
    nlohmann::json out = {{"kills", totals.kills},
                          {"lost", totals.lost},
                          {"acknowledged", totals.acknowledged},
                          {"in_flight_stored", totals.in_flight_stored},
                          {"in_flight_not_stored", totals.in_flight_not_stored},
                          {"killed_before_open", totals.killed_before_open},
                          {"seconds", seconds},
                          {"findings", totals.findings}};
    std::puts(out.dump().c_str());
  } else {
    for (const std::string& line : totals.findings) std::printf("%s\n", line.c_str());
    std::printf("acknowledged changes: %ld; changes in flight at the kill: %ld found stored, %ld not stored; "
                "killed before the store was open: %ld; %.1f s\n",
                totals.acknowledged, totals.in_flight_stored, totals.in_flight_not_stored, totals.killed_before_open,
                seconds);
    std::printf("%ld kills, %ld lost\n", totals.kills, totals.lost);
  }
  return totals.lost == 0 && totals.kills == o.kills ? 0 : 1;
}
