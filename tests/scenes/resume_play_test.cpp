// A game left at any card comes back exactly where it was: the table is
// thrown away mid-game (as a closed window or a kill would leave it), the
// saved game is taken up on a fresh generator, and the game goes on to the
// same end as the game played without a break, its boot taken once and its
// payout made once.
#include "scenes/resume_play.h"

#include <gtest/gtest.h>

#include "scenes/first_card_clicker.h"
#include "scenes/saved_game_fixture.h"

namespace zorvi::game::testing {
namespace {

struct ResumeCase {
  const char* name;
  TableSetup table;
};

class ResumePlayTest : public SavedGameFixture, public ::testing::WithParamInterface<ResumeCase> {
 protected:
  void dropTable() {
    if (engine::GameObject* old = engine.find("Game")) {
      engine.destroy(old);
      engine.finish_destruction();
    }
  }

  // A table on the generator seeded with `seed`, its human clicked by
  // FirstCardClicker.
  void open(std::uint64_t seed) {
    dropTable();
    engine::Random::seed(seed);
    build(false);
    engine.find("Game")->add_component<FirstCardClicker>();
  }

  struct Ended {
    std::vector<int> winners;
    std::vector<RoundStep> steps;
    std::int64_t balance = 0;
  };

  Ended finish() {
    Ended e;
    EXPECT_TRUE(driver.run_until(
        [&e] {
          if (RoundSave::live()) e.steps = RoundSave::live()->steps;
          return BoardManager::instance && BoardManager::instance->isGameOver;
        },
        600));
    e.winners = winners;
    e.balance = Wallet::balance();
    return e;
  }
};

TEST_P(ResumePlayTest, AGameLeftAtAnyStepGoesOnToTheSameEnd) {
  const ResumeCase c = GetParam();
  configure(c.table);
  open(2026);
  const Ended whole = finish();
  ASSERT_GT(whole.steps.size(), 20u);
  EXPECT_EQ(store.get_string(RoundSave::kKey), "");

  const std::size_t n = whole.steps.size();
  for (const std::size_t leaveAt : {std::size_t{1}, n / 3, n / 2 + 1, n - 2}) {
    SCOPED_TRACE("left after step " + std::to_string(leaveAt));
    Wallet::change(kStartCoins - Wallet::balance());
    configure(c.table);
    open(2026);
    ASSERT_TRUE(driver.run_until([leaveAt] { return RoundSave::live() && RoundSave::live()->steps.size() >= leaveAt; }, 600));
    const std::vector<RoundStep> left = RoundSave::live()->steps;
    dropTable();  // the window closed, or the game was killed
    EXPECT_EQ(Wallet::balance(), kStartCoins - c.table.bet);

    const std::optional<SavedRound> saved = RoundSave::pending();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->steps, left);
    RoundSave::takeUp(*saved);
    open(99);  // another process, another stream
    ASSERT_TRUE(engine.find("ResumeReplay"));
    driver.frame();
    EXPECT_TRUE(engine.application().catching_up);
    ASSERT_TRUE(driver.run_until([] { return RoundSave::live() && !RoundSave::catchingUp(); }, 600));
    driver.frames(2);
    EXPECT_FALSE(engine.application().catching_up);
    // Caught up without going another way, and no second boot.
    const std::vector<RoundStep> now = RoundSave::live()->steps;
    ASSERT_GE(now.size(), left.size());
    EXPECT_TRUE(std::equal(left.begin(), left.end(), now.begin()));
    EXPECT_EQ(Wallet::balance(), kStartCoins - c.table.bet);

    const Ended resumed = finish();
    EXPECT_EQ(resumed.steps, whole.steps);
    EXPECT_EQ(resumed.balance, whole.balance);  // paid once
    EXPECT_EQ(store.get_string(RoundSave::kKey), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ResumePlayTest,
                         ::testing::Values(ResumeCase{"FourSeatsKatte", {2, true, GameMode::Katte, 100, 0}},
                                           ResumeCase{"FourSeatsHide", {1, true, GameMode::Hide, 100, 0}},
                                           ResumeCase{"SixSeatsHideNoJokers", {3, false, GameMode::Hide, 100, 0}},
                                           ResumeCase{"EightSeatsKatte", {4, true, GameMode::Katte, 100, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class ResumeOfferTest : public ResumePlayTest {};

TEST_F(ResumeOfferTest, LeavingThroughTheQuitQuestionGivesTheGameUp) {
  configure({2, true, GameMode::Katte, 100, 0});
  open(7);
  ASSERT_TRUE(driver.run_until([] { return RoundSave::live() && RoundSave::live()->steps.size() >= 5; }, 600));
  RoundSave::giveUp();  // what "Yes" of the quit question does first
  dropTable();
  EXPECT_FALSE(RoundSave::pending());
  EXPECT_EQ(Wallet::balance(), kStartCoins - 100);
}

}  // namespace
}  // namespace zorvi::game::testing
