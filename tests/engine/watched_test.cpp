// A watched field wakes its followers at a change of its value, not at a
// write of the same value; a copy is the value alone.
#include "engine/watched.h"

#include <gtest/gtest.h>

#include "engine/counting_sleeper.h"
#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

TEST(Watched, WakesItsFollowersWhenTheValueChanges) {
  Engine engine;
  HeadlessDriver driver(engine);
  auto* follower = engine.create("f")->add_component<CountingSleeper>();
  Watched<int> turn{2};
  turn.wake_on_change(follower);
  turn.wake_on_change(follower);  // once is enough
  driver.frame();
  ASSERT_EQ(follower->updates, 1);
  turn = 2;  // the same value
  driver.frame();
  EXPECT_EQ(follower->updates, 1);
  turn = 3;
  EXPECT_FALSE(follower->asleep());
  driver.frame();
  EXPECT_EQ(follower->updates, 2);
  Watched<int> copy = turn;  // the value, not the followers
  copy = 5;
  driver.frame();
  EXPECT_EQ(follower->updates, 2);
  EXPECT_EQ(copy, 5);
  EXPECT_EQ(turn, 3);
}

}  // namespace
}  // namespace zorvi::engine
