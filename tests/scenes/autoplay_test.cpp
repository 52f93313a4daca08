// Whole games at the table with the human seat auto-played: every behaviour
// asleep at any moment of a frame (after the updates, and after the frame)
// has nothing to do, so none misses the frame it would have reacted in had
// it looked in every frame: the hands' rows, the turn glows, the clips, the
// hint and the auto-player itself, which must click on the very frame the
// human's turn lets it.
#include "scenes/autoplay.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/hint_control.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

using engine::Behaviour;
using engine::GameObject;

// Counts the behaviours of the scene asleep now and fails for any that is
// asleep with something to do.
struct SleepCheck {
  std::string when;
  int asleep = 0;
  int mistakes = 0;

  void check(const GameObject& g) {
    for (const auto& c : g.components()) {
      if (c->is_destroyed()) continue;
      auto* b = engine::detail::component_cast<Behaviour>(c.get());
      if (!b || !b->asleep() || !b->is_active_and_enabled()) continue;
      ++asleep;
      if (!b->says_idle() && ++mistakes <= 5)
        ADD_FAILURE() << g.name() << " asleep with work to do, " << when << " of frame " << engine::Time::frame_count();
    }
    for (const auto& ch : g.children())
      if (!ch->is_destroyed()) check(*ch);
  }
};

// Looks after every other behaviour has updated (it is added last).
class AfterTheUpdates : public Behaviour {
 public:
  SleepCheck* sleep = nullptr;

 protected:
  void update() override {
    sleep->when = "after the updates";
    for (const auto& root : engine().root_list())
      if (!root->is_destroyed()) sleep->check(*root);
  }
};

struct SleepCase {
  const char* name;
  GameMode mode;
  bool skip;
};

class AsleepOnlyWhenIdle : public TableFixture, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(AsleepOnlyWhenIdle, WholeGame) {
  configure({.decks = 1, .jokers = false, .mode = GetParam().mode});
  build(true);
  driver.set_skip_idle_frames(GetParam().skip);
  SleepCheck sleep;
  engine.create("Check")->add_component<AfterTheUpdates>()->sleep = &sleep;
  const bool done = driver.run_until(
      [&] {
        sleep.when = "after";
        for (const auto& root : engine.root_list())
          if (!root->is_destroyed()) sleep.check(*root);
        return BoardManager::instance && BoardManager::instance->isGameOver;
      },
      400);
  ASSERT_TRUE(done);
  EXPECT_EQ(sleep.mistakes, 0);
  EXPECT_GT(sleep.asleep, 0);  // the check saw sleepers
  auto* autoPlayer = engine.find("AutoPlayer")->get_component<AutoPlayer>();
  EXPECT_GT(autoPlayer->clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AsleepOnlyWhenIdle,
                         ::testing::Values(SleepCase{"KatteEveryFrame", GameMode::Katte, false},
                                           SleepCase{"KatteIdleFramesPassed", GameMode::Katte, true},
                                           SleepCase{"HideEveryFrame", GameMode::Hide, false},
                                           SleepCase{"HideIdleFramesPassed", GameMode::Hide, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
