// The coins at the table follow the wallet: the boot, a payout, a reward.
#include "scenes/table_balance.h"

#include <gtest/gtest.h>

#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

std::string shown() {
  engine::GameObject* game = engine::Engine::current()->find("Game");
  engine::GameObject* amount = game ? game->find_child("Balance/amount") : nullptr;
  return amount ? amount->get_component<engine::Label>()->text : "(none)";
}

TEST_F(TableFixture, TheBalanceAtTheTableFollowsTheWallet) {
  configure({2, true, GameMode::Katte, 100, 2});
  build(true);
  driver.frame();
  EXPECT_EQ(shown(), std::to_string(Wallet::balance()));
  Wallet::change(500);
  EXPECT_EQ(shown(), std::to_string(Wallet::balance()));
  ASSERT_TRUE(runGame());
  EXPECT_EQ(shown(), std::to_string(Wallet::balance()));  // after the payout
}

}  // namespace
}  // namespace zorvi::game::testing
