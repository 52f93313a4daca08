/*
 * Checks UserPrefs against stores held in memory, usually writing on one side and reading on the
 * other, so that a setter and getter with the same mistake cannot hide it. The coin balance gets
 * the closest look: its conversion to a float on the way in, to a 64-bit integer on the way out,
 * and the number of store writes behind one change. UserPrefs keeps one store pointer for the
 * whole program, so a test attaches its store first and detaches it before the store is destroyed.
 */
#include "profile/user_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/settings_test_support.h"
#include "profile/constants.h"
#include "profile/prefs_fixture.h"

namespace zorvi {
namespace {

using platform::ValueForm;

class UserPrefsTest : public testing_support::PrefsStoreTest {};

TEST_F(UserPrefsTest, AFreshInstallReadsDefaults) {
  EXPECT_EQ(UserPrefs::Coins(), 0);
  EXPECT_EQ(UserPrefs::Language(), "");
  EXPECT_EQ(UserPrefs::UserName(), "");
  EXPECT_EQ(UserPrefs::CardFace(), 0);
  EXPECT_EQ(UserPrefs::CardBack(), 0);
  EXPECT_EQ(UserPrefs::Background(), 0);
  EXPECT_EQ(UserPrefs::Tabel(), 0);
  EXPECT_EQ(UserPrefs::Sound(), 0);
  EXPECT_EQ(UserPrefs::Notification(), 0);
}

struct CoinWrite {
  // Doubles as the suffix of the generated test name, so GoogleTest needs it unique and made of
  // letters, digits or underscores.
  const char* name;
  std::int64_t written;
  float stored;
};
void PrintTo(const CoinWrite& c, std::ostream* out) { *out << c.name; }

class CoinsWrite : public UserPrefsTest, public ::testing::WithParamInterface<CoinWrite> {};

// A balance is cut to its low 32 bits, read as signed, raised to zero if negative, and stored as a
// float: 2^32 + 100 becomes 100, while 2^32 - 1 becomes -1 and so 0.
TEST_P(CoinsWrite, StoresTheFloatFormOfTheLow32Bits) {
  // The old balance differs from every expected result, so a write that is skipped cannot pass,
  // even in the cases that expect zero.
  store.set_float(Constants::coin, 5000.0f);
  UserPrefs::set_Coins(GetParam().written);
  EXPECT_EQ(store.form_of(Constants::coin), ValueForm::Float);
  EXPECT_EQ(store.get_float(Constants::coin), GetParam().stored);
  EXPECT_EQ(UserPrefs::Coins(), static_cast<std::int64_t>(GetParam().stored));
}

// A float has 24 bits of precision: 16777217 is halfway between two floats and goes to the even
// one, 16777216, and 2147483647 goes up to 2147483648, which the getter can return because its
// result is 64 bits wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinsWrite,
    ::testing::Values(CoinWrite{"MinusOneStoresZero", -1, 0.0f},
                      CoinWrite{"LargeNegativeStoresZero", -2000000000, 0.0f},
                      CoinWrite{"Zero", 0, 0.0f},
                      CoinWrite{"ThreeHundred", 300, 300.0f},
                      CoinWrite{"AboveFloatPrecisionRounds", 16777217, 16777216.0f},
                      CoinWrite{"TwoPow32Plus100KeepsLowBits", (std::int64_t{1} << 32) + 100, 100.0f},
                      CoinWrite{"TwoPow31WrapsNegativeStoresZero", std::int64_t{1} << 31, 0.0f},
                      CoinWrite{"Int32MaxRoundsUpInFloat", 2147483647, 2147483648.0f},
                      CoinWrite{"TwoPow32MinusOneWrapsToMinusOne", (std::int64_t{1} << 32) - 1, 0.0f},
                      CoinWrite{"NegativeWithPositiveLowBits", -(std::int64_t{1} << 32) + 7, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoinRead {
  const char* name;
  float stored;
  std::int64_t read;
};
void PrintTo(const CoinRead& c, std::ostream* out) { *out << c.name; }

class CoinsRead : public UserPrefsTest, public ::testing::WithParamInterface<CoinRead> {};

// The fraction is cut, so -12.9 gives -12 and not -13. The 64-bit result holds 3000000000, but
// converting 1e30, infinity or NaN to an integer is undefined in C++, so the getter has to answer
// zero for these without the conversion.
TEST_P(CoinsRead, TruncatesTowardZero) {
  store.set_float(Constants::coin, GetParam().stored);
  EXPECT_EQ(UserPrefs::Coins(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoinsRead,
    ::testing::Values(CoinRead{"TwelvePointNine", 12.9f, 12}, CoinRead{"MinusTwelvePointNine", -12.9f, -12},
                      CoinRead{"BelowOne", 0.99f, 0}, CoinRead{"AboveInt32", 3e9f, 3000000000},
                      CoinRead{"BeyondInt64ReadsZero", 1e30f, 0},
                      CoinRead{"InfinityReadsZero", std::numeric_limits<float>::infinity(), 0},
                      CoinRead{"NanReadsZero", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every store write that a balance write makes, in order: a kill between two
// of them must not leave a state the game never stores.
class WriteLogStore final : public platform::SettingsStore {
 public:
  bool persistent() const override { return true; }
  void for_each(const std::function<void(const std::string&, const platform::SettingValue&)>&) override {}
  std::vector<platform::SettingValue> writes;

 protected:
  // Ignores the key and answers with the latest write, so code that reads the balance back sees
  // its own value.
  std::optional<platform::SettingValue> load(std::string_view) override {
    if (writes.empty()) return std::nullopt;
    return writes.back();
  }
  // Appends instead of replacing, so a raw value followed by its correction would show as two
  // entries.
  void save(std::string_view, const platform::SettingValue& value) override { writes.push_back(value); }
};

TEST(CoinsWriteOnce, EveryBalanceIsStoredByOneWriteOfItsFinalForm) {
  for (std::int64_t written : {std::int64_t{-1}, std::int64_t{1} << 31, std::int64_t{-2000000000}, std::int64_t{300},
                               (std::int64_t{1} << 32) - 1}) {
    SCOPED_TRACE(written);
    WriteLogStore log;
    UserPrefs::set_store(&log);
    UserPrefs::set_Coins(written);
    UserPrefs::set_store(nullptr);
    ASSERT_EQ(log.writes.size(), 1u);
    const float* stored = std::get_if<float>(&log.writes[0]);
    ASSERT_NE(stored, nullptr);
    EXPECT_GE(*stored, 0.0f);
    EXPECT_EQ(*stored, UserPrefs::coin_form(written));
  }
}

// Each property reads and writes its own key, in its own form.
struct IntProperty {
  const char* key;
  std::int32_t (*get)();
  void (*set)(std::int32_t);
};

TEST_F(UserPrefsTest, IntPropertiesUseTheirKeys) {
  const IntProperty properties[] = {
      {"games_played", UserPrefs::GamesPlayed, UserPrefs::set_GamesPlayed},
      {"games_won", UserPrefs::GamesWon, UserPrefs::set_GamesWon},
      {"rate", UserPrefs::RateUs, UserPrefs::set_RateUs},
      {"LastRewardedDay", UserPrefs::LastRewardedDay, UserPrefs::set_LastRewardedDay},
      {"sound", UserPrefs::Sound, UserPrefs::set_Sound},
      {"notification", UserPrefs::Notification, UserPrefs::set_Notification},
      {"card_Face", UserPrefs::CardFace, UserPrefs::set_CardFace},
      {"card_Back", UserPrefs::CardBack, UserPrefs::set_CardBack},
      {"bg", UserPrefs::Background, UserPrefs::set_Background},
      {"table", UserPrefs::Tabel, UserPrefs::set_Tabel},
  };
  // Each property gets a different number, from 101 for games_played to 110 for table, so a value
  // sent to another property's key does not match.
  std::int32_t value = 100;
  for (const IntProperty& property : properties) {
    SCOPED_TRACE(property.key);
    property.set(++value);
    EXPECT_EQ(store.form_of(property.key), ValueForm::Int);
    EXPECT_EQ(store.get_int(property.key), value);
    // The sign is flipped through the store, not the setter: a getter that returned a remembered
    // 101 instead of the stored -101 would fail.
    store.set_int(property.key, -value);
    EXPECT_EQ(property.get(), -value);
  }
  std::size_t keys = 0;
  store.for_each([&](const std::string&, const platform::SettingValue&) { ++keys; });
  EXPECT_EQ(keys, std::size(properties));  // no two properties share a key
}

TEST_F(UserPrefsTest, TextPropertiesUseTheirKeys) {
  UserPrefs::set_UserName("Asha");
  UserPrefs::set_Language("Gujarati");
  EXPECT_EQ(store.get_string("name"), "Asha");
  EXPECT_EQ(store.get_string("language"), "Gujarati");
  EXPECT_EQ(store.form_of("name"), ValueForm::Text);
  store.set_string("language", "Hindi");
  EXPECT_EQ(UserPrefs::Language(), "Hindi");
}

TEST_F(UserPrefsTest, TheRunsLanguageIsReadOnlyUntilOneIsChosenAndNeverStored) {
  UserPrefs::set_Language_until_chosen("English");
  EXPECT_EQ(UserPrefs::Language(), "English");
  EXPECT_FALSE(store.has_key("language"));
  UserPrefs::set_Language("Hindi");  // the player's choice wins
  EXPECT_EQ(UserPrefs::Language(), "Hindi");
  UserPrefs::set_Language_until_chosen("");
  store.set_string("language", "");
  EXPECT_EQ(UserPrefs::Language(), "");
}

// Neither value is converted, though both look usable: the text 10000 does not become coins and
// the float 1.0 does not turn sound on. Each read logs one line, in the order of the reads.
TEST_F(UserPrefsTest, AValueOfAnotherFormReadsAsTheDefault) {
  platform::testing::LogCapture log;
  store.set_string(Constants::coin, "10000");
  store.set_float(Constants::sound, 1.0f);
  EXPECT_EQ(UserPrefs::Coins(), 0);
  EXPECT_EQ(UserPrefs::Sound(), 0);
  ASSERT_EQ(log.size(), 2u) << log.all();
  EXPECT_NE(log.lines()[0].text.find("\"coin\" holds a text"), std::string::npos) << log.all();
  EXPECT_NE(log.lines()[1].text.find("\"sound\" holds a float"), std::string::npos) << log.all();
}

TEST(UserPrefsWithoutStore, UsesMemoryAndNeverCrashes) {
  UserPrefs::set_store(nullptr);
  // The change is worked out from the current balance, so the test ends on 42 even if coins are
  // already held in memory: from 10 the change is 32.
  Wallet::change(42 - Wallet::balance());
  EXPECT_EQ(UserPrefs::Coins(), 42);
}

}  // namespace
}  // namespace zorvi
