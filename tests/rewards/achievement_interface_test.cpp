#include "rewards/achievement_interface.h"

#include <gtest/gtest.h>

#include "profile/prefs_fixture.h"

namespace zorvi::game {
namespace {

class AchievementTest : public testing_support::PrefsStoreTest {};

TEST_F(AchievementTest, IncrementRaisesAnExistingRecordAndKeepsItsClaim) {
  store.set_string("won10", R"({"progress":"9","isClaimed":"True"})");
  AchievementInterface::Increment("won10");
  EXPECT_EQ(store.get_string("won10"), R"({"progress":"10","isClaimed":"True"})");
}

TEST_F(AchievementTest, ACounterWithoutItsRecordDoesNotCount) {
  AchievementInterface::Increment("welcome");
  EXPECT_FALSE(store.has_key("welcome"));
}

TEST_F(AchievementTest, ARecordThatDoesNotParseIsLeftAlone) {
  for (const char* bad : {"not json", R"({"progress":"x","isClaimed":"False"})", R"({"progress":3})", "[]"}) {
    store.set_string("won50", bad);
    AchievementInterface::Increment("won50");
    EXPECT_EQ(store.get_string("won50"), bad);
  }
}

TEST_F(AchievementTest, DecrementLowersByTenNotBelowZeroAndUnclaims) {
  store.set_string("a", R"({"progress":"23","isClaimed":"True"})");
  store.set_string("b", R"({"progress":"7","isClaimed":"True"})");
  AchievementInterface::Decrement("a");
  AchievementInterface::Decrement("b");
  EXPECT_EQ(store.get_string("a"), R"({"progress":"13","isClaimed":"False"})");
  EXPECT_EQ(store.get_string("b"), R"({"progress":"0","isClaimed":"False"})");
}

}  // namespace
}  // namespace zorvi::game
