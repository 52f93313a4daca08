// The table at a glance: the glow under the card taking the trick follows
// the Round's winner at every frame of a game, a dead joker is greyed and
// crossed the frame it dies, the line asking to hide shows only while the
// human must hide, and the tens' flash names the side that took them.
#include "scenes/table_glance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/round.h"
#include "rules/score.h"
#include "scenes/table_fixture.h"
#include "table/hakam_manager.h"
#include "table/trick_helper.h"
#include "text/localization_manager.h"

namespace zorvi::game::testing {
namespace {

TableGlance* glance() {
  engine::GameObject* game = engine::Engine::current()->find("Game");
  engine::GameObject* g = game ? game->find_child("TableGlance") : nullptr;
  return g ? g->get_component<TableGlance>() : nullptr;
}

// The seat whose card takes the trick on show, as the Round answers: the
// trick in play, or the one just ended until it is cleared.
int takerOnShow(const BoardManager& b) {
  if (b.currentTrick.empty() || !b.round()) return 0;
  if (b.round()->trick().empty()) return b.lastTrick().winner;
  return b.round()->trickWinner();
}

engine::GameObject* cardIn(int seat) {
  for (const auto& child : TrickHelper::instance->trickCards[static_cast<std::size_t>(seat - 1)]->children())
    if (!child->is_destroyed() && cardOf(child.get())) return child.get();
  return nullptr;
}

// The card lying at rest in its slot: a card flies in as a child of its
// slot and is laid at the slot's origin at its full size when it lands.
engine::GameObject* restingIn(int seat) {
  engine::GameObject* card = cardIn(seat);
  if (!card) return nullptr;
  const engine::Transform& t = card->transform();
  return t.local_position().x == 0 && t.local_position().y == 0 && t.local_scale().x == 1 ? card : nullptr;
}

struct GlanceCase {
  const char* name;
  TableSetup table;
};

class GlanceGame : public TableFixture, public ::testing::WithParamInterface<GlanceCase> {};

TEST_P(GlanceGame, TheGlowLiesUnderTheCardTakingTheTrickAndDeadJokersAreCrossed) {
  configure(GetParam().table);
  build(true);
  TableGlance* g = glance();
  ASSERT_NE(g, nullptr);
  int moves = 0, lastMarked = 0, frames = 0, deadSeen = 0, landedFor = 0;
  const bool done = driver.run_until(
      [&] {
        BoardManager* b = BoardManager::instance;
        ++frames;
        const int taker = takerOnShow(*b);
        EXPECT_EQ(g->markedSeat(), taker) << "frame " << frames << " hands " << b->handsPlayed;
        // The glow waits for a flying card to land (it looks the frame after).
        const bool landed = taker != 0 && restingIn(taker) != nullptr;
        const bool settled = landed && landedFor == taker;
        landedFor = landed ? taker : 0;
        if (settled) {
          engine::GameObject* glow = TrickHelper::instance->game_object()->find_child("TrickGlow");
          engine::GameObject* slot = TrickHelper::instance->trickCards[static_cast<std::size_t>(taker - 1)];
          EXPECT_NE(glow, nullptr);
          if (glow) {
            EXPECT_TRUE(glow->active_self());
            EXPECT_EQ(glow->sibling_index(), 0u);  // drawn under the cards
            EXPECT_EQ(glow->transform().local_position().x, slot->transform().local_position().x);
            EXPECT_EQ(glow->transform().local_position().y, slot->transform().local_position().y);
          }
        }
        // A lit glow frames a card at rest in its slot, never the slot of a
        // card still flying in.
        if (engine::GameObject* glow = taker != 0 ? TrickHelper::instance->game_object()->find_child("TrickGlow") : nullptr;
            glow && glow->active_self()) {
          EXPECT_NE(restingIn(taker), nullptr) << "frame " << frames << " hands " << b->handsPlayed;
        }
        // A change of hands inside a trick.
        if (taker != 0 && lastMarked != 0 && taker != lastMarked && b->currentTrick.size() > 1) ++moves;
        lastMarked = taker;
        // Every card of the trick on show: crossed exactly when dead.
        for (const Move& m : b->currentTrick.moves()) {
          engine::GameObject* card = cardIn(m.playerID);
          if (!card) continue;  // still in flight
          const bool crossed = card->find_child(TableGlance::kDeadMark) != nullptr;
          EXPECT_EQ(crossed, m.CV.isDeadJoker()) << cardText(m.CV) << " of seat " << m.playerID;
          deadSeen += m.CV.isDeadJoker() && crossed;
        }
        return b->isGameOver;
      },
      600);
  ASSERT_TRUE(done);
  EXPECT_GT(moves, 0);
  (void)deadSeen;
}

INSTANTIATE_TEST_SUITE_P(Tables, GlanceGame,
                         ::testing::Values(GlanceCase{"FourSeats", {2, true, GameMode::Katte, 100, 1}},
                                           GlanceCase{"SixSeatsHide", {3, true, GameMode::Hide, 100, 2}},
                                           GlanceCase{"EightSeats", {4, true, GameMode::Katte, 100, 3}},
                                           GlanceCase{"NoJokers", {2, false, GameMode::Katte, 100, 4}},
                                           GlanceCase{"FourSeatsHide", {2, true, GameMode::Hide, 100, 2}},
                                           GlanceCase{"SixSeats", {3, true, GameMode::Katte, 100, 5}},
                                           GlanceCase{"EightSeatsHide", {4, true, GameMode::Hide, 100, 6}},
                                           GlanceCase{"EightSeatsLate", {4, true, GameMode::Katte, 100, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A joker dies when the trump is fixed while it lies in the trick: played
// deal after deal until one does, it is crossed the frame it dies.
TEST_F(TableFixture, ADeadJokerIsCrossedTheFrameItDies) {
  int dead = 0, games = 0;
  for (std::uint32_t seed = 1; seed <= 80 && dead == 0; ++seed) {
    {
      if (engine::GameObject* old = engine.find("Game")) {
        engine.destroy(old);
        engine.finish_destruction();
      }
      engine::Random::seed(seed);
      configure({3, true, seed % 2 ? GameMode::Katte : GameMode::Hide, 100, 0});
      build(true);
      ++games;
      int before = 0;
      bool died = false;
      auto token = BoardManager::instance->onRoundChanged.subscribe([&] {
        const auto& moves = BoardManager::instance->currentTrick.moves();
        const int now = static_cast<int>(std::count_if(moves.begin(), moves.end(), [](const Move& m) { return m.CV.isDeadJoker(); }));
        died = died || now > before;
        before = now;
      });
      // Checked at the end of the frame the jokers died in.
      ASSERT_TRUE(driver.run_until(
          [&] {
            if (died) {
              for (const Move& m : BoardManager::instance->currentTrick.moves())
                if (m.CV.isDeadJoker())
                  if (engine::GameObject* card = cardIn(m.playerID)) {
                    EXPECT_NE(card->find_child(TableGlance::kDeadMark), nullptr);
                    EXPECT_EQ(cardOf(card)->cardImage->tint.r, cardOf(card)->cardImage->tint.g);  // grey
                    ++dead;
                  }
              died = false;
            }
            return BoardManager::instance->isGameOver;
          },
          400));
      BoardManager::instance->onRoundChanged.unsubscribe(token);
    }
  }
  EXPECT_GT(dead, 0) << "no joker died in " << games << " games";
}

struct HideCase {
  const char* name;
  TableSetup table;
  bool asked;  // the human leads and must hide
};

class HidePrompt : public TableFixture, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HidePrompt, ShowsWhileTheHumanMustHideAndGoesOnceHidden) {
  UserPrefs::set_Language("English");  // a keyed line reads "No string Found" while none is chosen
  configure(GetParam().table);
  build(false);  // the human's seat waits for its clicks
  TableGlance* g = glance();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(driver.run_until([this] { return dealtRaised > 0; }, 60));
  driver.frame();
  EXPECT_EQ(g->asksToHide(), GetParam().asked);
  if (!GetParam().asked) return;
  EXPECT_EQ(g->hideLine->get_component<engine::Label>()->text, text_in_language("glance_hide_prompt"));
  Player* human = Player::instance;
  ASSERT_TRUE(driver.run_until([human] { return human->hideCard; }, 10));
  EXPECT_TRUE(g->asksToHide());
  human->OnCardClick(human->handCards.front());
  driver.frame();
  EXPECT_FALSE(g->asksToHide());
}

INSTANTIATE_TEST_SUITE_P(Seats, HidePrompt,
                         ::testing::Values(HideCase{"HumanHides", {2, true, GameMode::Hide, 100, 3}, true},
                                           HideCase{"HumanHidesAtEight", {4, true, GameMode::Hide, 100, 7}, true},
                                           HideCase{"BotHides", {2, true, GameMode::Hide, 100, 1}, false},
                                           HideCase{"KatteNeverAsks", {2, true, GameMode::Katte, 100, 3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFixture, TheTensFlashNamesTheSideThatTookThem) {
  configure({2, true, GameMode::Katte, 100, 1});
  build(true);
  engine::GameObject* flash = engine.find("Game")->find_child("ZorviTaken");
  ASSERT_NE(flash, nullptr);
  engine::GameObject* side = flash->find_child("Side");
  ASSERT_NE(side, nullptr);
  int us = 0, them = 0;
  bool was = false;
  ASSERT_TRUE(driver.run_until(
      [&] {
        BoardManager* b = BoardManager::instance;
        const bool on = flash->active_self();
        if (on && !was) {
          const TrickOutcome& t = b->lastTrick();
          const bool ours = zorvi::teamOf(t.winner) == 1;
          EXPECT_EQ(flash->find_child("Count")->get_component<engine::Label>()->text, std::to_string(t.tens) + "\nZORVI");
          EXPECT_EQ(side->get_component<engine::Label>()->text, ours ? "Us" : "Them");
          ++(ours ? us : them);
        }
        was = on;
        return b->isGameOver;
      },
      400));
  EXPECT_GT(us + them, 0);
}

// The badge swells over everything, then goes back under the popups: the
// result's dimming and the score board cover it at the end of the game.
TEST_F(TableFixture, TheTrumpBadgeGoesBackUnderThePopups) {
  configure({2, true, GameMode::Katte, 100, 1});
  build(true);
  engine::GameObject* badge = HakamManager::instance->hakamDisplay;
  ASSERT_NE(badge, nullptr);
  const std::size_t place = badge->sibling_index();
  bool wasOnTop = false;
  ASSERT_TRUE(driver.run_until(
      [&] {
        if (BoardManager::instance->overlay && BoardManager::instance->overlay->active_self())
          wasOnTop = wasOnTop || badge->sibling_index() + 1 == badge->parent()->children().size();
        return BoardManager::instance->isGameOver;
      },
      400));
  EXPECT_TRUE(wasOnTop);
  EXPECT_EQ(badge->sibling_index(), place);
  for (const char* popup : {"WinnerAnimation", "ScoreBoard", "GameMenu"}) {
    engine::GameObject* g = badge->parent()->find_child(popup);
    ASSERT_NE(g, nullptr) << popup;
    EXPECT_LT(badge->sibling_index(), g->sibling_index()) << popup;
  }
}

struct TrumpCase {
  const char* name;
  int shownBefore;  // games that showed the caption already (-1: never stored)
  bool caption;
};

class GlanceTrumpBadge : public TableFixture, public ::testing::WithParamInterface<TrumpCase> {};

TEST_P(GlanceTrumpBadge, NamesTheSuitAndExplainsHakamInTheFirstGames) {
  if (GetParam().shownBefore >= 0) store.set_int(TableGlance::kCaptionsKey, GetParam().shownBefore);
  configure({2, true, GameMode::Katte, 100, 1});
  build(true);
  TableGlance* g = glance();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->round() && BoardManager::instance->round()->Hakam() != 0; }, 400));
  driver.frame();
  const int suit = BoardManager::instance->round()->Hakam();
  static const char* kSuits[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
  EXPECT_TRUE(g->trumpName->active_self());
  EXPECT_EQ(g->trumpName->get_component<engine::Label>()->text, std::string("Hakam: ") + kSuits[suit - 1]);
  EXPECT_EQ(g->trumpCaption->active_self(), GetParam().caption);
  const int before = std::max(0, GetParam().shownBefore);
  EXPECT_EQ(store.get_int(TableGlance::kCaptionsKey), GetParam().caption ? before + 1 : before);
  ASSERT_TRUE(runGame());
  // Once per game, whatever happens later in it.
  EXPECT_EQ(store.get_int(TableGlance::kCaptionsKey), GetParam().caption ? before + 1 : before);
}

INSTANTIATE_TEST_SUITE_P(Counts, GlanceTrumpBadge,
                         ::testing::Values(TrumpCase{"FirstGame", -1, true}, TrumpCase{"ThirdGame", 2, true},
                                           TrumpCase{"FourthGame", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
