/*
 * Checks how the manager turns a key and the stored language into a text, and how it tells
 * listeners that the language changed. The lookup tests read the fixture's table, change it
 * through dataDictionary and ask again. The others cover the single static instance, the static
 * listener list and a manager that loads its table by itself.
 */
#include "text/localization_manager.h"

#include <gtest/gtest.h>

#include "text/localization_fixture.h"

namespace zorvi::game {
namespace {

using testing_support::LocalizationTest;

struct LookupCase {
  const char* name;
  const char* language;
  const char* key;
  const char* expected;
};

class LookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, Answers) {
  set_language(GetParam().language);
  EXPECT_EQ(manager->GetStringFromKey(GetParam().key), GetParam().expected);
}

// The key and the language name must both match exactly, letter case included. Any miss gives the
// same "No string Found" text rather than an empty one. "play" stands twice in the table, and the
// Hindi answer comes from the first row.
INSTANTIATE_TEST_SUITE_P(
    Localization, LookupTest,
    ::testing::Values(LookupCase{"English", "English", "zorvi", "Zorvi"},
                      LookupCase{"Hindi", "Hindi", "zorvi", "ज़ोरवी"},
                      LookupCase{"Gujarati", "Gujarati", "zorvi", "ઝોરવી"},
                      LookupCase{"FirstEntryWins", "Hindi", "play", "खेलें"},
                      LookupCase{"KeyCaseMatters", "English", "Play", "No string Found"},
                      LookupCase{"UnknownKey", "English", "nothing", "No string Found"},
                      LookupCase{"EmptyKeyIsNotAnEntry", "English", "", "No string Found"},
                      LookupCase{"NoLanguageYet", "", "play", "No string Found"},
                      LookupCase{"LanguageNameCaseMatters", "hindi", "play", "No string Found"},
                      LookupCase{"OtherLanguage", "French", "play", "No string Found"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup keeps an index of the table; a table changed between lookups is
// answered as it now stands.
TEST_F(LocalizationTest, ATableChangedBetweenLookupsIsReadAsItNowIs) {
  set_language("English");
  ASSERT_EQ(manager->GetStringFromKey("zorvi"), "Zorvi");
  auto& table = manager->dataDictionary;

  table.push_back({"added", "Added", "", ""});
  EXPECT_EQ(manager->GetStringFromKey("added"), "Added");

  // The new front row hides the older "zorvi" row and moves every other row down by one, so
  // positions remembered from the lookup before would now point at the wrong rows.
  table.insert(table.begin(), {"zorvi", "First now", "", ""});
  EXPECT_EQ(manager->GetStringFromKey("zorvi"), "First now");

  table.front().Key = "renamed";  // in place: the size is the same
  EXPECT_EQ(manager->GetStringFromKey("renamed"), "First now");
  // With the front row renamed, the key is found again in the fixture's own row further down.
  EXPECT_EQ(manager->GetStringFromKey("zorvi"), "Zorvi");

  table.erase(table.begin());
  EXPECT_EQ(manager->GetStringFromKey("renamed"), "No string Found");
  table.clear();
  EXPECT_EQ(manager->GetStringFromKey("zorvi"), "No string Found");
}

// The second manager does not take over the instance, and its whole game object is marked
// destroyed at once, without a frame being run.
TEST_F(LocalizationTest, LaterManagerIsDestroyedAndTheFirstStays) {
  auto* second = engine.create("second")->add_component<LocalizationManager>();
  EXPECT_EQ(LocalizationManager::instance, manager);
  EXPECT_TRUE(second->game_object()->is_destroyed());
}

// The first change with listeners runs a and then b, giving "ab"; after a has left, the second
// adds one more "b", hence "abb". Both must be unsubscribed before the test ends, because the list
// is static and the lambdas refer to the local string.
TEST_F(LocalizationTest, OnFontsChangedRunsListenersInOrderAndIsHarmlessWithoutThem) {
  manager->OnFontsChanged();  // nobody listens
  std::string order;
  auto a = LocalizationManager::OnChangeFonts.subscribe([&] { order += "a"; });
  auto b = LocalizationManager::OnChangeFonts.subscribe([&] { order += "b"; });
  manager->OnFontsChanged();
  LocalizationManager::OnChangeFonts.unsubscribe(a);
  manager->OnFontsChanged();
  LocalizationManager::OnChangeFonts.unsubscribe(b);
  EXPECT_EQ(order, "abb");
}

TEST(LocalizationAuthoredTest, AManagerWithoutATableReadsTheAuthoredFile) {
  platform::MemorySettingsStore store;
  UserPrefs::set_store(&store);
  UserPrefs::set_Language("Gujarati");
  set_text_table_path({});
  // The path and the reload come before the manager is created, so the table it takes up is the
  // one just read and not one left from an earlier test.
  reload_text_table();
  engine::Engine engine;
  auto* m = engine.create("localization")->add_component<LocalizationManager>();
  EXPECT_TRUE(m->table_loaded);
  EXPECT_EQ(m->GetStringFromKey("hakam"), "હકમ");
  // The store is a local of this test, so UserPrefs must let go of it before it is destroyed.
  UserPrefs::set_store(nullptr);
}

}  // namespace
}  // namespace zorvi::game
