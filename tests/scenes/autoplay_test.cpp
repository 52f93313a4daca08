// Whole games at the table with the human seat auto-played: every behaviour
// asleep at any moment of a frame (after the updates, and after the frame)
// has nothing to do, so none misses the frame it would have reacted in had
// it looked in every frame: the hands' rows, the turn glows, the clips, the
// hint and the auto-player itself, which must click on the very frame the
// human's turn lets it.
#include "scenes/autoplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/hand_layout.h"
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

// The hint, the auto-player and the human's row asleep through the human's
// turn react in the very frames they did when they looked in every frame:
// the same game played twice, once with a behaviour that wakes them before
// they update in every frame, is the same frame for frame (the hint button
// shown, the mark, the clicks, every card of the human's hand where it
// stands).
class KeepAwake : public Behaviour {
 protected:
  void update() override {
    if (HintControl* hint = HintControl::instance) hint->wake();
    if (GameObject* a = engine().find("AutoPlayer"))
      if (auto* p = a->get_component<AutoPlayer>()) p->wake();
    if (Player* human = Player::instance; human && human->handTransform)
      if (auto* row = human->handTransform->get_component<HandLayout>()) row->wake();
  }
  // Frames pass over as they would without it.
  bool idle() const override { return true; }
};

struct Moment {
  std::uint64_t frame = 0;
  bool button = false;
  bool mark = false;
  std::int64_t clicks = 0;
  std::vector<engine::Vec3> hand;  // the human's cards where they stand

  bool operator==(const Moment&) const = default;
};

std::string describe(const Moment& m) {
  std::string s = "frame " + std::to_string(m.frame) + " button " + std::to_string(m.button) + " mark " +
                  std::to_string(m.mark) + " clicks " + std::to_string(m.clicks) + " hand";
  for (const engine::Vec3& v : m.hand) s += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + ")";
  return s;
}

std::vector<Moment> playRecorded(const SleepCase& c, bool keepAwake, std::uint64_t seed) {
  platform::MemorySettingsStore store;
  UserPrefs::set_store(&store);
  Wallet::change(10000 - Wallet::balance());
  engine::Random::seed(seed);
  Dealer::deckCount = 1;
  Dealer::hasJoker = true;
  Dealer::setSeatsFromDecks();
  Dealer::dealerPlyayerId = 0;
  BoardManager::gameMode = c.mode;
  BoardManager::betAmount = 1000;
  std::vector<Moment> moments;
  {
    engine::Engine engine;
    engine::HeadlessDriver driver(engine);
    driver.set_skip_idle_frames(c.skip);
    if (keepAwake) engine.create("KeepAwake")->add_component<KeepAwake>();  // before the table: it updates first
    buildGameScene(engine, GameSceneOptions{true});
    auto* autoPlayer = engine.find("AutoPlayer")->get_component<AutoPlayer>();
    const bool done = driver.run_until(
        [&] {
          Moment m;
          m.frame = engine::Time::frame_count();
          const HintControl* hint = HintControl::instance;
          m.button = hint && hint->button && hint->button->active_self();
          m.mark = hint && hint->mark && hint->mark->active_self();
          m.clicks = autoPlayer->clicks;
          if (const Player* human = Player::instance)
            for (const auto& card : human->handTransform->children())
              if (!card->is_destroyed()) m.hand.push_back(card->transform().local_position());
          moments.push_back(std::move(m));
          return BoardManager::instance && BoardManager::instance->isGameOver;
        },
        400);
    EXPECT_TRUE(done);
  }
  Dealer::OnCardDealt.clear();
  engine::Log::set_enabled(true);
  UserPrefs::set_store(nullptr);
  Dealer::deckCount = 2;
  Dealer::setSeatsFromDecks();
  BoardManager::gameMode = GameMode::Katte;
  BoardManager::betAmount = 0;
  return moments;
}

class AsleepReactsAsAwake : public ::testing::TestWithParam<SleepCase> {};

TEST_P(AsleepReactsAsAwake, FrameForFrame) {
  for (std::uint64_t seed : {3u, 11u}) {
    const std::vector<Moment> awake = playRecorded(GetParam(), true, seed);
    const std::vector<Moment> asleep = playRecorded(GetParam(), false, seed);
    ASSERT_GT(awake.size(), 100u);
    const std::size_t n = std::min(awake.size(), asleep.size());
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(awake[i], asleep[i]) << "seed " << seed << ": looking every frame " << describe(awake[i])
                                     << "; asleep " << describe(asleep[i]);
    EXPECT_EQ(awake.size(), asleep.size()) << "seed " << seed;
    EXPECT_GT(asleep.back().clicks, 0) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AsleepReactsAsAwake,
                         ::testing::Values(SleepCase{"KatteEveryFrame", GameMode::Katte, false},
                                           SleepCase{"KatteIdleFramesPassed", GameMode::Katte, true},
                                           SleepCase{"HideEveryFrame", GameMode::Hide, false},
                                           SleepCase{"HideIdleFramesPassed", GameMode::Hide, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
