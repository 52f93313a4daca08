// The round's timings and order on the headless runtime: the deal, the
// first-dealer draw and its rotation, a bot's turn, a reveal's throw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/table_fixture.h"
#include "seats/bot_helper.h"
#include "table/setup_game_board.h"

namespace zorvi::game::testing {
namespace {

// Which seat received each dealt card, in order, watched frame by frame.
class DealWatch {
 public:
  void step() {
    BoardManager* b = BoardManager::instance;
    if (!b) return;
    const auto n = b->Players.size();
    counts_.resize(n, 0);
    for (std::size_t s = 0; s < n; ++s) {
      int held = 0;
      if (Bot* bot = b->Players[s]->get_component<Bot>())
        held = bot->cardCount();
      else if (Player* p = b->Players[s]->get_component<Player>())
        held = static_cast<int>(p->handCards.size());
      for (; counts_[s] < held; ++counts_[s]) order.push_back(static_cast<int>(s) + 1);
    }
  }
  std::vector<int> order;

 private:
  std::vector<int> counts_;
};

TEST_F(TableFixture, DealingGoesRoundFromTheDealerThirteenTimesAndTheDealerLeads) {
  configure({2, true, GameMode::Katte, 100, 2});  // the set-up passes the deal on to seat 3
  build(false);
  DealWatch watch;
  engine.set_render_callback([&](engine::Engine&) {
    if (dealtRaised == 0) watch.step();
  });
  ASSERT_TRUE(driver.run_until([&] { return dealtRaised == 1; }, 30));
  EXPECT_EQ(Dealer::dealerPlyayerId, 3);
  ASSERT_EQ(watch.order.size(), 52u);
  for (std::size_t i = 0; i < 52; ++i) EXPECT_EQ(watch.order[i], static_cast<int>((i + 2) % 4) + 1) << "card " << i;
  EXPECT_EQ(BoardManager::instance->currentTurn, 3);
  EXPECT_EQ(BotHelper::instance->firstPid(), 3);
  EXPECT_EQ(BoardManager::instance->round()->dealtCount(), 52);
}

TEST_F(TableFixture, TheFirstGameDrawsTheDealerAndTheDealStartsAtTheHighestCard) {
  configure({3, true, GameMode::Katte, 100, 0});
  build(false);
  // The drawn cards lie under the pile, one per seat in seat order.
  std::vector<CardValue> drawn;
  engine.set_render_callback([&](engine::Engine&) {
    if (!drawn.empty() || Dealer::dealerPlyayerId == 0) return;
    for (const auto& ch : Dealer::instance->deckTransform->children())
      if (Card* c = ch->get_component<Card>(); c && !ch->is_destroyed() && c->CV.Rank >= 2) drawn.push_back(c->CV);
  });
  DealWatch watch;
  driver.run_until([&] {
    watch.step();
    return dealtRaised == 1;
  }, 40);
  ASSERT_EQ(drawn.size(), 6u);
  std::vector<int> ranks;
  int best = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (int r : ranks) EXPECT_NE(r, drawn[i].Rank);
    ranks.push_back(drawn[i].Rank);
    if (drawn[i].Rank > drawn[static_cast<std::size_t>(best)].Rank) best = static_cast<int>(i);
  }
  EXPECT_EQ(Dealer::dealerPlyayerId, best + 1);
  ASSERT_FALSE(watch.order.empty());
  EXPECT_EQ(watch.order.front(), best + 1);
}

TEST_F(TableFixture, TheNextGameOfTheRunPassesTheDealToTheNextSeat) {
  configure({2, false, GameMode::Katte, 100, 0});
  registerGameScene(engine, GameSceneOptions{true});
  engine.scenes().load_scene("Game");
  driver.frame();
  watch();
  ASSERT_TRUE(runGame());
  const int first = Dealer::dealerPlyayerId;
  ASSERT_GE(first, 1);
  engine.scenes().load_scene("Game");
  driver.frame();
  watch();
  DealWatch deal;
  driver.run_until([&] {
    deal.step();
    return dealtRaised == 1;
  }, 40);
  EXPECT_EQ(Dealer::dealerPlyayerId, first % 4 + 1);
  ASSERT_FALSE(deal.order.empty());
  EXPECT_EQ(deal.order.front(), first % 4 + 1);
}

// Times (scaled) at which each card of the game reached the trick, and the
// seat that played it.
struct Play {
  double time;
  int seat;
  int trickSize;
};

TEST_F(TableFixture, ABotPlaysHalfASecondAfterItsTurnBegins) {
  configure({2, true, GameMode::Katte, 100, 4});  // seat 1 deals: three bots play before the human
  build(true);
  std::vector<Play> plays;
  int lastSize = 0;
  engine.set_render_callback([&](engine::Engine&) {
    BoardManager* b = BoardManager::instance;
    if (!b) return;
    const int n = b->currentTrick.size();
    if (n > lastSize) plays.push_back({engine::Time::time(), b->currentTrick[n - 1].playerID, n});
    lastSize = n;
  });
  ASSERT_TRUE(driver.run_until([&] { return dealtRaised == 1; }, 40));
  const double dealt = engine::Time::time();
  ASSERT_TRUE(driver.run_until([&] { return plays.size() >= 3; }, 10));
  const double step = driver.step();
  EXPECT_EQ(plays[0].seat, 1);
  EXPECT_NEAR(plays[0].time - dealt, 0.5, step + 1e-9);
  for (int k = 1; k < 3; ++k) {
    if (plays[k].seat == 4) break;  // the human: whenever it clicks
    EXPECT_NEAR(plays[k].time - plays[k - 1].time, 0.5, step / 2) << "play " << k;
  }
}

TEST_F(TableFixture, ARevealingBotThrowsItsCardThreeSecondsLater) {
  // Find a game in which a bot's void opens the hidden card.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    engine::Random::seed(seed);
    configure({2, true, GameMode::Hide, 100, 1});
    build(true);
    double revealed = -1;
    int revealer = 0;
    int sizeAtReveal = 0;
    double thrown = -1;
    engine.set_render_callback([&](engine::Engine&) {
      BoardManager* b = BoardManager::instance;
      if (!b) return;
      if (revealed < 0 && b->Hakam != 0) {
        revealed = engine::Time::time();
        revealer = b->currentTurn;
        sizeAtReveal = b->currentTrick.size();
      } else if (revealed >= 0 && thrown < 0 && b->currentTrick.size() > sizeAtReveal) {
        thrown = engine::Time::time();
      }
    });
    driver.run_until([&] { return thrown >= 0 || (BoardManager::instance && BoardManager::instance->isGameOver); }, 300);
    engine.set_render_callback(nullptr);
    const bool byBot = revealer != 4 && thrown >= 0;
    if (byBot) {
      EXPECT_NEAR(thrown - revealed, 3.0, driver.step() + 1e-9);
      EXPECT_EQ(BoardManager::instance->currentTrick[sizeAtReveal].playerID, revealer);
      return;
    }
    engine::destroy(engine.find("Game"));
    driver.frame();
    Dealer::OnCardDealt.clear();
  }
  FAIL() << "no game with a bot revealing the hidden card";
}


// While the ended trick still lies on the table (the 2.5 s before it is
// cleared), the board's questions about the trick answer about it; the
// human's "asked suit" line is written only while no suit is asked yet.
struct EndedTrickCase {
  const char* name;
  TableSetup table;
};

class TheEndedTrick : public TableFixture, public ::testing::WithParamInterface<EndedTrickCase> {};

TEST_P(TheEndedTrick, IsWhatTheBoardAnswersAboutUntilCleared) {
  configure(GetParam().table);
  build(true);
  std::vector<std::string> asked;
  engine::Log::set_enabled(true);  // the board turned it off on creation
  engine::Log::set_sink([&](engine::LogLevel, std::string_view line) {
    if (line.find("User Mangeli Utter: ") != std::string_view::npos) asked.emplace_back(line);
  });
  int checked = 0;
  BoardManager::instance->onTrickEvaluated.subscribe([&](const Trick& t, int w) {
    BoardManager* b = BoardManager::instance;
    EXPECT_EQ(b->currentTrick.size(), t.size());
    EXPECT_EQ(b->getTrickWinner(), w);
    EXPECT_EQ(b->GetMaxTrickMove().playerID, w);
    bool ten = false;
    for (const Move& m : t.moves()) ten = ten || m.CV.Rank == 10;
    EXPECT_EQ(b->TrickContainsZorvi(), ten);
    ++checked;
  });
  ASSERT_TRUE(runGame());
  engine::Log::set_sink(nullptr);
  EXPECT_EQ(checked, static_cast<int>(tricks.size()));
  // The human's leads up to its first lead of a suit (a joker asks none).
  std::size_t want = 0;
  for (const Trick& t : tricks) {
    if (t[0].playerID != Dealer::noOfPlayer) continue;
    ++want;
    if (t[0].CV.Suit >= 1) break;
  }
  EXPECT_EQ(asked.size(), want);
}

INSTANTIATE_TEST_SUITE_P(Tables, TheEndedTrick,
                         ::testing::Values(EndedTrickCase{"FourSeatsKatte", {1, false, GameMode::Katte, 100, 1}},
                                           EndedTrickCase{"FourSeatsHide", {2, true, GameMode::Hide, 100, 2}},
                                           EndedTrickCase{"SixSeatsKatte", {3, true, GameMode::Katte, 100, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
