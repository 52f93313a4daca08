// The last trick on demand: it shows the trick as it ended and who took it,
// opens and closes, and never changes the game.
#include "scenes/last_trick_view.h"

#include <gtest/gtest.h>

#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

LastTrickView* view() {
  engine::GameObject* game = engine::Engine::current()->find("Game");
  engine::GameObject* v = game ? game->find_child("LastTrick") : nullptr;
  return v ? v->get_component<LastTrickView>() : nullptr;
}

TEST_F(TableFixture, TheLastTrickViewShowsTheTrickAsItEndedAndChangesNothing) {
  // The game once without looking.
  configure({2, true, GameMode::Katte, 100, 2});
  build(true);
  ASSERT_TRUE(runGame());
  const std::vector<int> unseen = winners;

  // The same game, the view opened and closed at every trick.
  engine.destroy(engine.find("Game"));
  engine.finish_destruction();
  engine::Random::seed(12345);
  Wallet::change(kStartCoins - Wallet::balance());
  configure({2, true, GameMode::Katte, 100, 2});
  build(true);
  LastTrickView* v = view();
  ASSERT_NE(v, nullptr);
  driver.frame();
  EXPECT_EQ(v->winner(), 0);
  v->Show();
  EXPECT_TRUE(v->isOpen());  // "No trick has been played yet"
  v->Hide();

  std::size_t checked = 0;
  ASSERT_TRUE(driver.run_until(
      [&] {
        if (tricks.size() > checked) {
          const Trick& t = tricks[checked];
          const auto& shown = v->cards();
          EXPECT_EQ(shown.size(), t.moves().size());
          for (std::size_t i = 0; i < shown.size() && i < t.moves().size(); ++i) {
            EXPECT_EQ(shown[i].seat, t.moves()[i].playerID);
            EXPECT_EQ(shown[i].card, t.moves()[i].CV);
          }
          EXPECT_EQ(v->winner(), winners[checked]);
          // Opened at one trick, left open over the next, closed at the one after.
          const bool wasOpen = v->isOpen();
          v->Toggle();
          EXPECT_NE(v->isOpen(), wasOpen);
          ++checked;
        }
        return BoardManager::instance->isGameOver;
      },
      400));
  EXPECT_GT(checked, 0u);
  EXPECT_EQ(winners, unseen);
}

}  // namespace
}  // namespace zorvi::game::testing
