// Passing over the frames in which nothing would run must not change what
// any frame shows: whole games through scene Game, every frame at the fixed
// step against the simulator's skipping, compared frame by frame on every
// object drawn (place, turn, size, picture, tint, text, opacity).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/sim/engine_path.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::sim {
namespace {

using game::BoardManager;
using game::Dealer;

// What the frame leaves on the table, keyed by game and frame.
class FrameLook final : public EngineGameWatch {
 public:
  explicit FrameLook(bool skip, bool keep = true) : skip_(skip), keep_(keep) {}
  std::map<std::string, std::string> frames;
  std::int64_t game = 0;

  void gameStarted(std::int64_t index) override { game = index; }
  bool skipsIdleFrames() const override { return skip_; }
  bool keepsCards() const override { return keep_; }
  void frameRan() override {
    engine::Engine& engine = *engine::Engine::current();
    drawn_.clear();
    engine::collect_draw_order(engine, drawn_);
    std::string look;
    char buf[160];
    for (const engine::GameObject* g : drawn_) {
      const engine::Transform& t = g->transform();
      const engine::Vec3 p = t.position(), s = t.local_scale();
      const engine::Quat q = t.rotation();
      std::snprintf(buf, sizeof buf, "%s %a %a %a %a %a %a %a %a %a", g->name().c_str(), p.x, p.y, p.z, q.x, q.y,
                    q.z, q.w, s.x, s.y);
      look += buf;
      if (const auto* i = g->get_component<engine::Image>()) {
        std::snprintf(buf, sizeof buf, " img %s %a %a", i->picture.c_str(), i->tint.a, i->tint.r);
        look += buf;
      }
      if (const auto* l = g->get_component<engine::Label>()) look += " text " + l->text;
      if (const auto* c = g->get_component<engine::CanvasGroup>()) {
        std::snprintf(buf, sizeof buf, " alpha %a", c->alpha);
        look += buf;
      }
      look += '\n';
    }
    frames[std::to_string(game) + "@" + std::to_string(engine.time().frame_count)] = std::move(look);
  }

 private:
  bool skip_;
  bool keep_;
  std::vector<engine::GameObject*> drawn_;
};

struct FramesCase {
  const char* name;
  int decks;
  bool jokers;
  bool hide;
};

class EnginePathFrames : public ::testing::TestWithParam<FramesCase> {
 protected:
  void TearDown() override {
    Dealer::deckCount = 2;
    Dealer::hasJoker = true;
    Dealer::dealerPlyayerId = 0;
    Dealer::setSeatsFromDecks();
    BoardManager::gameMode = GameMode::Katte;
    BoardManager::betAmount = 0;
  }
};

TEST_P(EnginePathFrames, EveryFrameThatRunsShowsWhatTheFixedStepShowed) {
  const FramesCase c = GetParam();
  PlayOptions o;
  o.games = 2;
  o.decks = c.decks;
  o.jokers = c.jokers;
  o.hide = c.hide;
  o.seed = 7;
  FrameLook fixed(false), skipping(true);
  const PlayTotals a = playEngineGames(o, &fixed);
  const PlayTotals b = playEngineGames(o, &skipping);
  EXPECT_EQ(a.fallbacks, 0);
  EXPECT_EQ(b.tricksPlayed, a.tricksPlayed);
  ASSERT_FALSE(skipping.frames.empty());
  EXPECT_LT(skipping.frames.size() * 2, fixed.frames.size()) << "most frames are passed over";
  int differing = 0;
  for (const auto& [at, look] : skipping.frames) {
    const auto it = fixed.frames.find(at);
    ASSERT_NE(it, fixed.frames.end()) << "frame " << at << " ran only with skipping";
    if (it->second != look && ++differing <= 3) ADD_FAILURE() << "frame " << at << " shows otherwise";
  }
  EXPECT_EQ(differing, 0);
}

// The card objects kept from one game to the next show in every frame what
// cards made anew for each game showed. A new card's first start() keeps
// the frame after it from being passed over; a kept card started long ago,
// so a frame of a later game may run only with new cards (nothing in it is
// due).
class EnginePathFramesKept : public EnginePathFrames {};

TEST_P(EnginePathFramesKept, KeptCardsShowWhatNewCardsShowed) {
  const FramesCase c = GetParam();
  PlayOptions o;
  o.games = 2;
  o.decks = c.decks;
  o.jokers = c.jokers;
  o.hide = c.hide;
  o.seed = 9;
  FrameLook made(true, false), kept(true, true);
  playEngineGames(o, &made);
  playEngineGames(o, &kept);
  ASSERT_FALSE(kept.frames.empty());
  std::size_t onlyMade = 0;
  for (const auto& [at, look] : made.frames) onlyMade += kept.frames.count(at) == 0 ? 1 : 0;
  EXPECT_LE(onlyMade, static_cast<std::size_t>(o.games - 1));
  int differing = 0;
  for (const auto& [at, look] : kept.frames) {
    const auto it = made.frames.find(at);
    ASSERT_NE(it, made.frames.end()) << "frame " << at << " ran only on kept cards";
    if (it->second != look && ++differing <= 3) ADD_FAILURE() << "frame " << at << " shows otherwise";
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, EnginePathFrames,
                         ::testing::Values(FramesCase{"FourSeatsKatteJokers", 2, true, false},
                                           FramesCase{"FourSeatsHide", 2, false, true},
                                           FramesCase{"SixSeatsHideJokers", 3, true, true},
                                           FramesCase{"EightSeatsKatte", 4, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Tables, EnginePathFramesKept,
                         ::testing::Values(FramesCase{"FourSeatsHide", 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sim
