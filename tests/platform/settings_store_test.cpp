// The contract every settings store keeps, run against each implementation.

#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/settings_test_support.h"
#include "platform/sqlite_settings_store.h"

namespace zorvi::platform {
namespace {

using testing::LogCapture;
using testing::TempDir;

// A maker is a type with a static make(folder), which lets the typed suite choose the store at
// compile time. This one has no use for the folder.
struct MemoryMaker {
  static std::unique_ptr<SettingsStore> make(const TempDir&) { return std::make_unique<MemorySettingsStore>(); }
};

struct SqliteMaker {
  static std::unique_ptr<SettingsStore> make(const TempDir& dir) {
    auto store = SqliteSettingsStore::open(dir / "settings.db");
    // Without this check a store that fell back to memory could pass the whole contract with
    // SQLite never tried.
    EXPECT_TRUE(store->persistent());
    return store;
  }
};

// The order of the members matters: the folder is made before the store that is opened in it, and
// members are destroyed in reverse, so the store closes before the folder is deleted.
template <class Maker>
class SettingsStoreContract : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<SettingsStore> store_ = Maker::make(dir_);
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
class MakerNames {
 public:
  template <class T>
  static std::string GetName(int) {
    // Anything that is not MemoryMaker is named "Sqlite", so a third maker needs its own branch
    // here.
    return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(SettingsStoreContract, Makers, MakerNames);

TYPED_TEST(SettingsStoreContract, NeverWrittenKeysReadAsDefaults) {
  // `this->` is required because the fixture is a base that depends on the template parameter; a
  // bare `store_` would not be found.
  SettingsStore& store = *this->store_;
  EXPECT_EQ(store.get_int("coin"), 0);
  EXPECT_EQ(store.get_float("coin"), 0.0f);
  EXPECT_EQ(store.get_string("coin"), "");
  // The reads above cannot tell a missing key from a stored 0 or empty text; has_key and form_of
  // can.
  EXPECT_FALSE(store.has_key("coin"));
  EXPECT_EQ(store.form_of("coin"), std::nullopt);
}

TYPED_TEST(SettingsStoreContract, EachFormReadsBackExactly) {
  SettingsStore& store = *this->store_;
  const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t value : ints) {
    store.set_int("i", value);
    EXPECT_EQ(store.get_int("i"), value);
  }
  const float floats[] = {0.0f, -0.0f, 12.9f, -300.5f, 16777216.0f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()};
  for (float value : floats) {
    store.set_float("f", value);
    EXPECT_EQ(store.get_float("f"), value);
    // -0.0f compares equal to 0.0f, so a lost sign would slip past the comparison above.
    EXPECT_EQ(std::signbit(store.get_float("f")), std::signbit(value));
  }
  // NaN is unequal to itself and so cannot go through the loop.
  store.set_float("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.get_float("f")));

  // The explicit length 3 keeps the zero byte inside "a\0b"; built from the literal alone the
  // string would end after "a".
  const std::string texts[] = {"", "Guest", "2,5,", "{\"progress\":\"0\",\"isClaimed\":\"False\"}",
                               "ગુજરાતી हिन्दी", std::string("a\0b", 3), "'); DROP TABLE settings; --"};
  for (const std::string& value : texts) {
    store.set_string("t", value);
    EXPECT_EQ(store.get_string("t"), value);
  }
  EXPECT_EQ(store.form_of("i"), ValueForm::Int);
  EXPECT_EQ(store.form_of("f"), ValueForm::Float);
  EXPECT_EQ(store.form_of("t"), ValueForm::Text);
}

TYPED_TEST(SettingsStoreContract, WrittenDefaultsCountAsPresent) {
  SettingsStore& store = *this->store_;
  store.set_int("zero", 0);
  store.set_string("empty", "");
  EXPECT_TRUE(store.has_key("zero"));
  EXPECT_TRUE(store.has_key("empty"));
  EXPECT_EQ(store.form_of("empty"), ValueForm::Text);
}

TYPED_TEST(SettingsStoreContract, KeysCompareExactly) {
  SettingsStore& store = *this->store_;
  store.set_int("CardFace", 3);
  // If keys were compared without regard to case, this write would replace the 3 stored under
  // "CardFace".
  store.set_string("cardface", "x");
  EXPECT_EQ(store.get_int("CardFace"), 3);
  EXPECT_EQ(store.get_string("cardface"), "x");
  EXPECT_FALSE(store.has_key("CardFace "));
  EXPECT_FALSE(store.has_key("card_Face"));
  // A key that looks like SQL is only a key.
  store.set_int("x' OR '1'='1", 7);
  EXPECT_EQ(store.get_int("CardFace"), 3);
  EXPECT_EQ(store.get_int("x' OR '1'='1"), 7);
}

TYPED_TEST(SettingsStoreContract, AWriteReplacesValueAndForm) {
  SettingsStore& store = *this->store_;
  store.set_string("coin", "lots");
  store.set_float("coin", 250.0f);
  EXPECT_EQ(store.form_of("coin"), ValueForm::Float);
  EXPECT_EQ(store.get_float("coin"), 250.0f);
  // The earlier text is gone and the float is not turned into text, so the read gives the default
  // and not "250".
  EXPECT_EQ(store.get_string("coin"), "");
}

TYPED_TEST(SettingsStoreContract, ListsEveryKeyInOrder) {
  SettingsStore& store = *this->store_;
  store.set_string("name", "Guest");
  store.set_float("coin", 10000.0f);
  store.set_int("bg", 2);
  std::vector<std::string> keys;
  store.for_each([&](const std::string& key, const SettingValue&) { keys.push_back(key); });
  // Written as name, coin, bg and listed as bg, coin, name: the order is that of the keys, not of
  // the writes.
  EXPECT_EQ(keys, (std::vector<std::string>{"bg", "coin", "name"}));
}

// `write` stores key "k" in one form and `read_as` names the form it is then read in. A plain
// function pointer is enough because the lambdas capture nothing.
struct Mismatch {
  const char* name;
  void (*write)(SettingsStore&);
  ValueForm read_as;
  const char* found;  // what the log line must name
};

// Even an int read as a float counts as a mismatch: the stored 42 is not widened to 42.0 but reads
// as 0.
const Mismatch kMismatches[] = {
    {"TextReadAsFloat", [](SettingsStore& s) { s.set_string("k", "abc"); }, ValueForm::Float, "a text (\"abc\")"},
    {"FloatReadAsInt", [](SettingsStore& s) { s.set_float("k", 1.5f); }, ValueForm::Int, "a float (1.5)"},
    {"IntReadAsText", [](SettingsStore& s) { s.set_int("k", 42); }, ValueForm::Text, "an int (42)"},
    {"IntReadAsFloat", [](SettingsStore& s) { s.set_int("k", 42); }, ValueForm::Float, "an int (42)"},
};

// Reads `key` in `form`; returns true when the read gave the form's default.
bool reads_default(SettingsStore& store, ValueForm form) {
  switch (form) {
    case ValueForm::Int: return store.get_int("k") == 0;
    case ValueForm::Float: return store.get_float("k") == 0.0f;
    case ValueForm::Text: return store.get_string("k").empty();
  }
  // Reached just for a value outside the enum, and then reported as a failed expectation by the
  // callers that check it.
  return false;
}

TYPED_TEST(SettingsStoreContract, AnotherFormReadsAsDefaultWithOneLogLine) {
  for (const Mismatch& mismatch : kMismatches) {
    SCOPED_TRACE(mismatch.name);
    SettingsStore& store = *this->store_;
    // A new capture for each row starts the count at zero, while the store and the key "k" are
    // shared by all rows.
    LogCapture log;
    mismatch.write(store);
    EXPECT_TRUE(reads_default(store, mismatch.read_as));
    EXPECT_TRUE(reads_default(store, mismatch.read_as));  // read every frame: still one line
    ASSERT_EQ(log.size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].text.find("\"k\""), std::string::npos) << log.all();
    EXPECT_NE(log.lines()[0].text.find(mismatch.found), std::string::npos) << log.all();
    EXPECT_NE(log.lines()[0].text.find(std::string(form_name(mismatch.read_as))), std::string::npos);
    // A new write of the key is reported afresh.
    mismatch.write(store);
    reads_default(store, mismatch.read_as);
    // One line from before the second write and one after it, although the same value was written
    // again.
    EXPECT_EQ(log.size(), 2u) << log.all();
  }
}

// update(): the change sees what is stored, its answer is stored (or nothing
// when it gives none), and the call says whether that is on the disk.
TYPED_TEST(SettingsStoreContract, UpdateChangesWhatIsStoredInOneStep) {
  SettingsStore& store = *this->store_;
  using Current = std::optional<SettingValue>;
  std::vector<Current> seen;
  // Counts from what it is handed: nothing stored, or a value that is not an int, gives 1. It also
  // notes each value it saw, so the size of `seen` tells how often it was run.
  auto add_one = [&](const Current& current) -> Current {
    seen.push_back(current);
    const std::int32_t* value = current ? std::get_if<std::int32_t>(&*current) : nullptr;
    return SettingValue(value ? *value + 1 : 1);
  };
  // Measured against persistent() so that one test fits both stores, whether or not they reach a
  // disk.
  EXPECT_EQ(store.update("games_played", add_one).durable, store.persistent());
  SettingsStore::Updated second = store.update("games_played", add_one);
  EXPECT_EQ(second.durable, store.persistent());
  // The first call saw nothing and stored 1; the second saw 1 and stored 2, and the answer carries
  // the new value.
  EXPECT_EQ(second.value, Current(SettingValue(2)));
  EXPECT_EQ(store.get_int("games_played"), 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::nullopt);
  EXPECT_EQ(seen[1], Current(SettingValue(1)));

  // An empty answer leaves the stored 2 alone, and the returned value is what remains stored.
  EXPECT_EQ(store.update("games_played", [](const Current&) { return Current(); }).value, Current(SettingValue(2)));
  EXPECT_EQ(store.get_int("games_played"), 2);
  store.update("games_played", [](const Current&) { return Current(SettingValue(std::string("two"))); });
  EXPECT_EQ(store.form_of("games_played"), ValueForm::Text);
}

}  // namespace
}  // namespace zorvi::platform
