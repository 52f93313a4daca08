// A hand's row is laid out the frame after its cards change and its raised
// cards stand up the frame after the turn that raises them begins, also
// when the frames in between are passed over: it sleeps until then.
#include "scenes/hand_layout.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace zorvi::game {
namespace {

using engine::GameObject;

struct Row {
  engine::Engine e;
  engine::HeadlessDriver driver{e};
  GameObject* hand = e.create("hand");
  HandLayout* row = hand->add_component<HandLayout>();
  engine::Watched<bool> waits{false};  // the turn's wait, as the human seat's
  GameObject* raisedCard = nullptr;

  explicit Row(bool skip) {
    driver.set_skip_idle_frames(skip);
    row->spacing = 10;
    row->legalRise = 5;
    row->raised = [this](const GameObject* g) { return waits && g == raisedCard; };
    row->mayRaise = [this] { return waits.get(); };
    row->followRaise = [this](engine::Behaviour* b) {
      waits.wake_on_change(b);
      return true;
    };
  }
  float x(GameObject* g) const { return g->transform().local_position().x; }
  float y(GameObject* g) const { return g->transform().local_position().y; }
};

TEST(HandLayout, LaysOutAndRaisesTheFrameAfterTheChange) {
  for (bool skip : {false, true}) {
    Row r(skip);
    GameObject* first = r.e.create("a", r.hand);
    r.driver.frame();
    ASSERT_EQ(r.x(first), 0) << "skip " << skip;
    std::uint64_t dealt = 0, turn = 0, played = 0;
    GameObject* second = nullptr;
    r.hand->start_sequence(engine::make_sequence([&]() -> engine::Sequence {
      co_await engine::wait_seconds(1);
      second = r.e.create("b", r.hand);  // a card dealt
      dealt = r.e.time().frame_count;
      co_await engine::wait_seconds(1);
      r.raisedCard = second;
      r.waits = true;  // the turn begins
      turn = r.e.time().frame_count;
      co_await engine::wait_seconds(1);
      r.waits = false;  // the card played
      played = r.e.time().frame_count;
    }));
    r.driver.run_until([&] { return dealt != 0; }, 5);
    EXPECT_EQ(r.x(first), 0) << "skip " << skip << ": not before the layout's update";
    r.driver.frame();
    EXPECT_EQ(r.x(first), -5) << "skip " << skip;
    EXPECT_EQ(r.x(second), 5) << "skip " << skip;
    r.driver.run_until([&] { return turn != 0; }, 5);
    EXPECT_EQ(r.y(second), 0) << "skip " << skip;
    r.driver.frame();
    EXPECT_EQ(r.y(second), 5) << "skip " << skip;
    r.driver.run_until([&] { return played != 0; }, 5);
    r.driver.frame();
    EXPECT_EQ(r.y(second), 0) << "skip " << skip;
    EXPECT_TRUE(r.row->asleep()) << "skip " << skip;
  }
}

// With followRaised the row sleeps with a card raised too, and a change of
// which card stands raised (the hand's looks, which wake it) shows the
// frame after it, as it did when the row looked in every frame.
TEST(HandLayout, AsleepWithACardRaisedRaisesTheNextTheFrameAfterTheHandChanges) {
  for (bool skip : {false, true}) {
    Row r(skip);
    engine::Watched<int> looks{0};  // the hand's looks, as the human seat's
    r.row->followRaised = [&looks](engine::Behaviour* b) {
      looks.wake_on_change(b);
      return true;
    };
    GameObject* first = r.e.create("a", r.hand);
    GameObject* second = r.e.create("b", r.hand);
    r.raisedCard = first;
    r.waits = true;
    r.driver.frame();
    ASSERT_EQ(r.y(first), 5) << "skip " << skip;
    EXPECT_TRUE(r.row->asleep()) << "skip " << skip << ": asleep with a card raised";
    std::uint64_t changed = 0;
    r.hand->start_sequence(engine::make_sequence([&]() -> engine::Sequence {
      co_await engine::wait_seconds(1);
      r.raisedCard = second;  // the looks change: the other card may be played
      looks = 1;
      changed = r.e.time().frame_count;
    }));
    r.driver.run_until([&] { return changed != 0; }, 5);
    EXPECT_EQ(r.y(first), 5) << "skip " << skip << ": not before the layout's update";
    r.driver.frame();
    EXPECT_EQ(r.y(first), 0) << "skip " << skip;
    EXPECT_EQ(r.y(second), 5) << "skip " << skip;
    EXPECT_TRUE(r.row->asleep()) << "skip " << skip;
  }
}

}  // namespace
}  // namespace zorvi::game
