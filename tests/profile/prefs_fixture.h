#pragma once
// A test whose settings live in memory: UserPrefs reads and writes `store`
// while the test runs, and has no store once it ends.

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "profile/user_prefs.h"

namespace zorvi::testing_support {

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { UserPrefs::set_store(&store); }
  void TearDown() override { UserPrefs::set_store(nullptr); }
  platform::MemorySettingsStore store;
};

}  // namespace zorvi::testing_support
