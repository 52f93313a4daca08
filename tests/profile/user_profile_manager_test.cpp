/*
 * Runs the first-launch set-up against stores in different states and checks what it leaves
 * behind. A stored flag marks the set-up as done, and the tests cover a new install, a repeated
 * start, a balance whose flag is missing or of another form, and a start cut off after a given
 * number of writes. For the last, what a store kept before it began dropping writes is copied into
 * a fresh one, and the set-up runs again.
 */
#include "profile/user_profile_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/settings_test_support.h"
#include "profile/constants.h"
#include "profile/prefs_fixture.h"
#include "profile/user_prefs.h"

namespace zorvi {
namespace {

using platform::MemorySettingsStore;
using platform::SettingValue;

class FirstLaunch : public testing_support::PrefsStoreTest {};

TEST_F(FirstLaunch, SetsUpANewInstall) {
  EXPECT_TRUE(run_first_launch());
  EXPECT_EQ(store.get_int("isFirstGameLaunch"), 1);
  EXPECT_EQ(UserPrefs::Coins(), Constants::INIT_CHIPS);
  EXPECT_EQ(UserPrefs::UserName(), "Guest");
  EXPECT_EQ(UserPrefs::Background(), 0);
  // Background reads 0 even when nothing is stored, so only the key shows that the set-up wrote
  // it.
  EXPECT_TRUE(store.has_key(Constants::background));
  EXPECT_EQ(UserPrefs::Sound(), 1);
  EXPECT_EQ(UserPrefs::Notification(), 1);
  EXPECT_EQ(UserPrefs::Language(), "");  // chosen by the player later
  EXPECT_FALSE(store.has_key(Constants::language));
}

TEST_F(FirstLaunch, RunsOnceAndLeavesLaterChangesAlone) {
  ASSERT_TRUE(run_first_launch());
  // Brings the balance to exactly zero, which must not be taken for a new install and topped up
  // again.
  Wallet::change(-Wallet::balance());
  UserPrefs::set_UserName("Asha");
  UserPrefs::set_Sound(0);
  UserPrefs::set_Notification(0);
  UserPrefs::set_Background(3);
  EXPECT_FALSE(run_first_launch());
  EXPECT_FALSE(run_first_launch());
  EXPECT_EQ(UserPrefs::Coins(), 0);
  EXPECT_EQ(UserPrefs::UserName(), "Asha");
  EXPECT_EQ(UserPrefs::Sound(), 0);
  EXPECT_EQ(UserPrefs::Notification(), 0);
  EXPECT_EQ(UserPrefs::Background(), 3);
}

// The flag row is gone or holds another form while the player's balance is
// there: the balance stays, and the log says why.
struct LostFlag {
  const char* name;
  void (*damage)(platform::SettingsStore& store);
};
void PrintTo(const LostFlag& c, std::ostream* out) { *out << c.name; }

class FirstLaunchFlagLost : public FirstLaunch, public ::testing::WithParamInterface<LostFlag> {};

TEST_P(FirstLaunchFlagLost, KeepsTheStoredBalance) {
  store.set_float(Constants::coin, 250.0f);
  GetParam().damage(store);
  platform::testing::LogCapture log;
  run_first_launch();
  EXPECT_EQ(UserPrefs::Coins(), 250);
  EXPECT_EQ(store.get_int("isFirstGameLaunch"), 1);
  EXPECT_NE(log.all().find("250"), std::string::npos) << log.all();
}

// The store starts empty, so the Missing case has nothing to damage: the balance alone is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLaunchFlagLost,
    ::testing::Values(LostFlag{"Missing", [](platform::SettingsStore&) {}},
                      LostFlag{"RetypedAsText", [](platform::SettingsStore& s) { s.set_string("isFirstGameLaunch", "1"); }},
                      LostFlag{"RetypedAsFloat", [](platform::SettingsStore& s) { s.set_float("isFirstGameLaunch", 1.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps only the first `budget` writes, as a store would whose process was
// killed after that many setters returned.
class CutOffStore final : public platform::SettingsStore {
 public:
  explicit CutOffStore(int budget) : budget_(budget) {}
  bool persistent() const override { return true; }
  void for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) override {
    for (const auto& [key, value] : kept_) visit(key, value);
  }

 protected:
  std::optional<SettingValue> load(std::string_view key) override {
    auto it = kept_.find(key);
    return it == kept_.end() ? std::nullopt : std::optional<SettingValue>(it->second);
  }
  void save(std::string_view key, const SettingValue& value) override {
    // With a budget of 2, the first two saves see 2 and 1 and are kept; later ones see 0 or less
    // and are dropped without a word to the caller.
    if (budget_-- > 0) kept_.insert_or_assign(std::string(key), value);
  }

 private:
  int budget_;
  std::map<std::string, SettingValue, std::less<>> kept_;
};

TEST(FirstLaunchCutShort, TheNextStartCompletesTheSetUp) {
  // Zero kept writes is the same as a new install. A flag stored ahead of the other values would
  // fail here: some cut would keep the flag without them, and the next start would skip what is
  // missing.
  for (int writes = 0; writes <= 7; ++writes) {
    SCOPED_TRACE("writes kept: " + std::to_string(writes));
    CutOffStore killed(writes);
    UserPrefs::set_store(&killed);
    run_first_launch();

    MemorySettingsStore restarted;
    // The copy goes by each value's own type, so the restarted store holds the same forms and,
    // unlike the first, keeps new writes.
    killed.for_each([&](const std::string& key, const SettingValue& value) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) restarted.set_int(key, v);
            if constexpr (std::is_same_v<T, float>) restarted.set_float(key, v);
            if constexpr (std::is_same_v<T, std::string>) restarted.set_string(key, v);
          },
          value);
    });
    UserPrefs::set_store(&restarted);
    run_first_launch();
    EXPECT_EQ(UserPrefs::Coins(), Constants::INIT_CHIPS);
    EXPECT_EQ(UserPrefs::UserName(), "Guest");
    EXPECT_EQ(UserPrefs::Sound(), 1);
    EXPECT_EQ(UserPrefs::Notification(), 1);
    EXPECT_EQ(restarted.get_int("isFirstGameLaunch"), 1);
    UserPrefs::set_store(nullptr);
  }
}

}  // namespace
}  // namespace zorvi
