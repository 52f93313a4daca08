// The turn glow lights the frame after the seat's marker shows and goes out
// the frame after it hides (by itself or with the seat), also when the
// frames in between are passed over: it sleeps until the marker changes.
#include "table/turn_glow.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

TEST(TurnGlow, LightsAndGoesOutTheFrameAfterTheMarker) {
  for (bool skip : {false, true}) {
    engine::Engine e;
    engine::HeadlessDriver driver(e);
    driver.set_skip_idle_frames(skip);
    GameObject* table = e.create("table");
    GameObject* seat = e.create("seat", table);
    GameObject* glow = e.create("glow", seat);
    GameObject* marker = e.create("marker", seat);
    auto* name = seat->add_component<engine::Label>();
    auto* lit = seat->add_component<TurnGlow>();
    lit->marker = marker;
    lit->glow = glow;
    lit->name = name;
    marker->set_active(false);
    // The marker's moments, as a seat's turn shows and hides it: the frame
    // each falls in at 1/24 s, and what the glow must show after each frame.
    std::uint64_t shown = 0, hidden = 0, tableOff = 0;
    table->start_sequence(engine::make_sequence([&]() -> engine::Sequence {
      co_await engine::wait_seconds(1);
      marker->set_active(true);
      shown = e.time().frame_count;
      co_await engine::wait_seconds(0.5);
      marker->set_active(false);
      hidden = e.time().frame_count;
      co_await engine::wait_seconds(0.5);
      marker->set_active(true);
      co_await engine::wait_seconds(0.5);
      seat->set_active(false);  // the seat, marker and glow with it
      seat->set_active(true);
      marker->set_active(false);
      tableOff = e.time().frame_count;
    }));
    std::vector<std::pair<std::uint64_t, bool>> changes;  // frame, lit
    bool was = false;
    driver.run_until(
        [&] {
          if (lit->lit() != was) changes.emplace_back(e.time().frame_count, was = lit->lit());
          return tableOff != 0 && e.time().frame_count > tableOff + 2;
        },
        10);
    ASSERT_EQ(changes.size(), 4u) << "skip " << skip;
    EXPECT_EQ(changes[0], std::make_pair(shown + 1, true)) << "skip " << skip;
    EXPECT_EQ(changes[1], std::make_pair(hidden + 1, false)) << "skip " << skip;
    EXPECT_EQ(changes[3], std::make_pair(tableOff + 1, false)) << "skip " << skip;
    EXPECT_FALSE(glow->active_self());
    EXPECT_TRUE(lit->asleep());
  }
}

}  // namespace
}  // namespace zorvi::game
