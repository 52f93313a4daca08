// The table's pace: the same game at every pace, its waits shortened by the
// pace's factor, and a stored value we do not know read as the authored pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/table_pace.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

struct PaceCase {
  const char* name;
  const char* stored;  // nullptr: no key at all
  double factor;
};

class TablePaceTest : public TableFixture, public ::testing::WithParamInterface<PaceCase> {
 protected:
  // Plays one whole game through the registered scene; the real seconds it took.
  double playGame() {
    registerGameScene(engine, GameSceneOptions{true});
    engine.scenes().load_scene("Game");
    driver.frame();
    watch();
    const double start = engine::Time::unscaled_time();
    EXPECT_TRUE(runGame(2000));
    return engine::Time::unscaled_time() - start;
  }
};

TEST_P(TablePaceTest, PlaysTheSameGameWithItsWaitsScaled) {
  configure({2, true, GameMode::Katte, 100, 2});
  const double normal = playGame();
  const std::vector<int> normalWinners = winners;
  ASSERT_FALSE(normalWinners.empty());

  // The same game again, at the pace under test.
  engine::Random::seed(12345);
  Wallet::change(kStartCoins - Wallet::balance());
  configure({2, true, GameMode::Katte, 100, 2});
  if (GetParam().stored) store.set_string(TablePaceSetting::kKey, GetParam().stored);
  const double paced = playGame();
  EXPECT_EQ(engine::Time::pace(), GetParam().factor);
  EXPECT_EQ(winners, normalWinners);
  // Frames of 1/24 s round the shortest waits up, so a fast pace saves a
  // little less than its factor.
  const double expected = normal / GetParam().factor;
  EXPECT_GE(paced, expected * 0.9) << "normal " << normal << " s, paced " << paced << " s";
  EXPECT_LE(paced, expected * 1.6 + 0.1) << "normal " << normal << " s, paced " << paced << " s";

  // The menu, or any other scene, runs at the authored timings again.
  engine.scenes().register_scene("Other", [](engine::Engine& e) { e.create("Other"); });
  ASSERT_TRUE(engine.scenes().load_scene("Other"));
  driver.frame();
  EXPECT_EQ(engine.scenes().active_scene_name(), "Other");
  EXPECT_EQ(engine::Time::pace(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Paces, TablePaceTest,
                         ::testing::Values(PaceCase{"NoKey", nullptr, 1.0}, PaceCase{"Normal", "Normal", 1.0},
                                           PaceCase{"Fast", "Fast", 2.0}, PaceCase{"Instant", "Instant", 12.0},
                                           PaceCase{"Unknown", "Turbo", 1.0}, PaceCase{"WrongCase", "fast", 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
