// The wallet: the stored form of each change, the event, the durability it
// reports, and no change lost or doubled between two processes or under a
// lock held by another program.

#include "profile/wallet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/settings_test_support.h"
#include "platform/sqlite_settings_store.h"
#include "profile/constants.h"
#include "profile/prefs_fixture.h"
#include "profile/user_prefs.h"

namespace zorvi {
namespace {

using platform::testing::LogCapture;
using platform::testing::TempDir;

class WalletTest : public testing_support::PrefsStoreTest {};

struct Change {
  const char* name;
  float stored_before;
  std::int64_t delta;
  float stored_after;
};
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class WalletChanges : public WalletTest, public ::testing::WithParamInterface<Change> {};

TEST_P(WalletChanges, StoreTheBalancesOwnForm) {
  store.set_float(Constants::coin, GetParam().stored_before);
  WalletChange result = Wallet::change(GetParam().delta);
  EXPECT_EQ(store.get_float(Constants::coin), GetParam().stored_after);
  // The result carries the balance as stored, after rounding and the floor at zero, not the plain
  // sum: 50 - 100 reports 0.
  EXPECT_EQ(result.balance, static_cast<std::int64_t>(GetParam().stored_after));
  EXPECT_EQ(Wallet::balance(), result.balance);
  EXPECT_FALSE(result.durable);  // a memory store
}

// The sum goes through 32 bits and then a float. 2147483520 + 200 passes 2^31 - 1 and wraps to
// -2147483576, which is stored as 0; 16777216 + 1 has no float of its own and falls back to
// 16777216; 12.9 is cut to 12 before the 1 is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletChanges,
    ::testing::Values(Change{"BootCollected", 10000, -2500, 7500}, Change{"GameWon", 7500, 5000, 12500},
                      Change{"BootBeyondTheBalanceLeavesZero", 50, -100, 0},
                      Change{"FromNothing", 0, 300, 300},
                      Change{"AboveFloatPrecisionRounds", 16777216, 1, 16777216},
                      Change{"Past2Pow31WrapsNegativeAndLeavesZero", 2147483520, 200, 0},
                      Change{"OnlyTheLow32BitsCount", 0, (std::int64_t{1} << 32) + 100, 100},
                      Change{"AFractionWrittenElsewhereIsTruncatedFirst", 12.9f, 1, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalletTest, RaisesTheChangedEventOnceWithTheNewBalanceAfterTheWrite) {
  store.set_float(Constants::coin, 1000);
  std::vector<std::int64_t> heard;
  std::vector<std::int64_t> read_in_handler;
  auto token = Wallet::on_changed.subscribe([&](std::int64_t balance) {
    heard.push_back(balance);
    // Reading the balance inside the handler shows that the write comes before the event; an event
    // raised first would record the old 1000 here.
    read_in_handler.push_back(Wallet::balance());
  });
  Wallet::change(-100);
  Wallet::change(-5000);
  // on_changed outlives the test and the handler refers to local vectors, so it is removed before
  // they go; the change that follows must add nothing to them.
  Wallet::on_changed.unsubscribe(token);
  Wallet::change(1);
  EXPECT_EQ(heard, (std::vector<std::int64_t>{900, 0}));
  EXPECT_EQ(read_in_handler, heard);
}

TEST_F(WalletTest, ABalanceOfAnotherFormCountsAsZeroWithALogLine) {
  store.set_string(Constants::coin, "lots");
  LogCapture log;
  // The text counts as 0, so the result is 0 + 250, and the write replaces the text with a float.
  EXPECT_EQ(Wallet::change(250).balance, 250);
  EXPECT_EQ(store.get_float(Constants::coin), 250.0f);
  EXPECT_NE(log.all().find("not a float"), std::string::npos) << log.all();
}

struct Table {
  const char* name;
  float balance;
  std::int64_t boot;
  bool opens;
};
void PrintTo(const Table& c, std::ostream* out) { *out << c.name; }

class WalletCanPlay : public WalletTest, public ::testing::WithParamInterface<Table> {};

// Covering the boot is not enough alone: 0 coins cover a boot of 0 and are still refused. The
// comparison includes equality, so 100 coins open a table of 100.
TEST_P(WalletCanPlay, WhenTheBalanceIsNotZeroAndCoversTheBoot) {
  store.set_float(Constants::coin, GetParam().balance);
  EXPECT_EQ(Wallet::can_play(GetParam().boot), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalletCanPlay,
                         ::testing::Values(Table{"NoCoins", 0, 0, false}, Table{"FiftyForAHundred", 50, 100, false},
                                           Table{"ExactlyTheBoot", 100, 100, true},
                                           Table{"FirstLaunchDefaultTable", 10000, 100, true},
                                           Table{"ABootOfZeroWithCoins", 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the disk: durable, and the SQLite store's immediate transaction is what
// keeps concurrent changes apart.
class WalletOnDisk : public ::testing::Test {
 protected:
  // Also covers a test that stops at a failed ASSERT, which would leave UserPrefs pointing at a
  // store already destroyed.
  void TearDown() override { UserPrefs::set_store(nullptr); }
  TempDir dir;
  const std::filesystem::path file = dir / "settings.db";
};

TEST_F(WalletOnDisk, AChangeIsDurable) {
  auto store = platform::SqliteSettingsStore::open(file);
  UserPrefs::set_store(store.get());
  EXPECT_TRUE(Wallet::change(10000).durable);
  // UserPrefs does not own the store, so it is detached before the reset. Opening the file again
  // then reads what reached the disk, not what the first store held in memory.
  UserPrefs::set_store(nullptr);
  store.reset();
  EXPECT_EQ(platform::SqliteSettingsStore::open(file)->get_float(Constants::coin), 10000.0f);
}

// Two processes on one data folder, each making 2,000 changes of one coin:
// every one of them is in the balance.
TEST_F(WalletOnDisk, TwoProcessesLoseNoChange) {
  constexpr int kChanges = 2000;
  platform::SqliteSettingsStore::open(file).reset();  // made before either starts
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    // No SQLite connection is open in the parent at this point: SQLite does not allow one to be
    // carried across a fork, so each child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::set_log_sink([](platform::LogLevel, std::string_view) {});
      auto store = platform::SqliteSettingsStore::open(file);
      UserPrefs::set_store(store.get());
      for (int i = 0; i < kChanges; ++i) Wallet::change(1);
      UserPrefs::set_store(nullptr);
      const bool on_disk = store->persistent();
      store.reset();  // stores any change that is still waiting for the lock
      // _exit leaves without running the parent's exit handlers and keeps the child from going on
      // to the remaining tests.
      _exit(on_disk ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first because a child killed by a signal has no exit code to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  LogCapture log;
  auto store = platform::SqliteSettingsStore::open(file);
  // 2 x 2000 gives 4000, and whole numbers this small are exact in a float. Had both processes
  // read 10 and both written 11, a coin would be missing.
  EXPECT_EQ(store->get_float(Constants::coin), 2.0f * kChanges);
  EXPECT_TRUE(log.lines().empty()) << log.all();
}

// Another program holds the write lock for a second: the change waits for
// it and is stored, once.
TEST_F(WalletOnDisk, ALockHeldForASecondLosesNoChange) {
  auto store = platform::SqliteSettingsStore::open(file);
  UserPrefs::set_store(store.get());
  Wallet::change(500);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock now; a plain BEGIN would take none until the first statement
  // that needs it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Rolling back frees the lock and changes nothing, so the balance still comes from the wallet
    // alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  });
  LogCapture log;
  WalletChange paid = Wallet::change(-100);
  release.join();
  sqlite3_close(other);
  // 500 - 100: a change repeated after the wait would give 300, and a lost one 500.
  EXPECT_EQ(paid.balance, 400);
  EXPECT_TRUE(paid.durable);
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(log.lines().empty()) << log.all();
  UserPrefs::set_store(nullptr);
  store.reset();
  EXPECT_EQ(platform::SqliteSettingsStore::open(file)->get_float(Constants::coin), 400.0f);
}

// Two processes on one data folder race to claim the same 300 rewards: each
// reward is paid once, by whichever got there first, and every record says
// so.
TEST_F(WalletOnDisk, TwoProcessesClaimingTheSameRewardsPayEachOnce) {
  using platform::SettingValue;
  using Values = platform::SettingsStore::Values;
  constexpr int kRewards = 300;
  {
    auto store = platform::SqliteSettingsStore::open(file);
    for (int i = 0; i < kRewards; ++i) store->set_string("r" + std::to_string(i), "open");
  }
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::set_log_sink([](platform::LogLevel, std::string_view) {});
      auto store = platform::SqliteSettingsStore::open(file);
      UserPrefs::set_store(store.get());
      int paid = 0;
      for (int i = 0; i < kRewards; ++i) {
        // claim hands the function the current value of the listed key, and the function answers
        // with the new value or with nullopt to refuse. Adding paid, which is true or false,
        // counts the rewards this child won.
        paid += Wallet::claim(10, {"r" + std::to_string(i)}, [c](const Values& now) -> std::optional<Values> {
                  const std::string* record = now[0] ? std::get_if<std::string>(&*now[0]) : nullptr;
                  if (!record || *record != "open") return std::nullopt;
                  return Values{SettingValue{"taken by " + std::to_string(c)}};
                }).paid;
      }
      UserPrefs::set_store(nullptr);
      // How the rewards split between the children is up to timing, so a child can check only its
      // upper limit; the parent checks the total.
      _exit(store->persistent() && paid <= kRewards ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  auto store = platform::SqliteSettingsStore::open(file);
  // 300 rewards of 10 make 3000; one paid to both children would add another 10.
  EXPECT_EQ(store->get_float(Constants::coin), 10.0f * kRewards);
  for (int i = 0; i < kRewards; ++i) EXPECT_TRUE(store->get_string("r" + std::to_string(i)).starts_with("taken by "));
}


// A claim pays its coins and writes its record together, or does nothing:
// the record's own answer decides, so a second claim of one reward pays
// nothing and the labels hear of the payment once.
TEST_F(WalletTest, AClaimPaysOnceWithItsRecord) {
  using platform::SettingValue;
  using Values = platform::SettingsStore::Values;
  store.set_float(Constants::coin, 100.0f);
  store.set_string("won10", "open");
  int heard = 0;
  auto token = Wallet::on_changed.subscribe([&](std::int64_t) { ++heard; });
  auto claim_once = [](const Values& now) -> std::optional<Values> {
    const std::string* record = now[0] ? std::get_if<std::string>(&*now[0]) : nullptr;
    if (!record || *record != "open") return std::nullopt;
    return Values{SettingValue{std::string("taken")}};
  };
  const WalletClaim first = Wallet::claim(250, {"won10"}, claim_once);
  // By now the record says taken, so the function returns nullopt: no coins, no event, and the
  // result still carries the balance of 350.
  const WalletClaim second = Wallet::claim(250, {"won10"}, claim_once);
  Wallet::on_changed.unsubscribe(token);
  EXPECT_TRUE(first.paid);
  EXPECT_EQ(first.coins.balance, 350);
  EXPECT_FALSE(second.paid);
  EXPECT_EQ(second.coins.balance, 350);
  EXPECT_EQ(Wallet::balance(), 350);
  EXPECT_EQ(store.get_string("won10"), "taken");
  EXPECT_EQ(heard, 1);
}

// A purchase is made only while the stored balance covers the price, read
// in the purchase's own transaction.
TEST_F(WalletTest, ASpendTakesOnlyWhatTheBalanceCovers) {
  using platform::SettingValue;
  using Values = platform::SettingsStore::Values;
  // Agrees to every purchase without looking at the record, so a refusal below comes from spend's
  // own checks.
  auto buy = [](const Values&) -> std::optional<Values> { return Values{SettingValue{std::string("3,")}}; };
  store.set_float(Constants::coin, 499.0f);
  EXPECT_FALSE(Wallet::spend(500, {"CardBack"}, buy).paid);
  EXPECT_EQ(store.get_string("CardBack"), "");
  EXPECT_EQ(Wallet::balance(), 499);
  store.set_float(Constants::coin, 500.0f);
  const WalletClaim bought = Wallet::spend(500, {"CardBack"}, buy);
  EXPECT_TRUE(bought.paid);
  EXPECT_EQ(bought.coins.balance, 0);
  EXPECT_EQ(store.get_string("CardBack"), "3,");
  // A balance of 0 covers -10, and taking -10 away would add 10 coins, so the sign needs a check
  // of its own.
  EXPECT_FALSE(Wallet::spend(-10, {"CardBack"}, buy).paid) << "a negative price is no purchase";
  EXPECT_EQ(Wallet::balance(), 0);
}

}  // namespace
}  // namespace zorvi
