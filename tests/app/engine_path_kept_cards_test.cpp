// The card objects kept from one game to the next must not leak anything of
// a game into the next: the same games played on kept cards and on cards
// made anew for each game, trick by trick (cards, seats, trump, winner, the
// frame and virtual time of each trick), with the result, the coins and the
// next random number after each game.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/sim/engine_path.h"
#include "engine/runtime.h"
#include "profile/user_prefs.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"

namespace zorvi::sim {
namespace {

using game::BoardManager;
using game::Dealer;
using game::ScoreBoard;

class Record final : public EngineGameWatch {
 public:
  explicit Record(bool keep) : keep_(keep) {}
  std::ostringstream out;
  std::size_t keptAtLaterStarts = 0;  // cards waiting in the store as games 1.. began

  bool keepsCards() const override { return keep_; }

  void gameStarted(std::int64_t index) override {
    out << "game " << index << " dealer " << Dealer::dealerPlyayerId << "\n";
    if (index > 0)
      for (const auto& root : engine::Engine::current()->roots())
        if (root->name() == "KeptCards") keptAtLaterStarts += root->child_count();
    BoardManager* board = BoardManager::instance;
    ASSERT_NE(board, nullptr);
    token_ = board->onTrickEvaluated.subscribe([this](const Trick& trick, int winner) {
      const engine::TimeState& t = engine::Engine::current()->time();
      char buf[80];
      std::snprintf(buf, sizeof buf, " f=%llu t=%.6f", static_cast<unsigned long long>(t.frame_count), t.time);
      out << buf << " trump=" << BoardManager::instance->Hakam << " win=" << winner << " |";
      for (const Move& m : trick.moves()) out << " " << m.playerID << ":" << m.CV.Suit << "/" << m.CV.Rank;
      out << "\n";
    });
  }

  void gameFinished(std::int64_t, bool ended) override {
    const engine::TimeState& t = engine::Engine::current()->time();
    out << " end ended=" << ended << " f=" << t.frame_count;
    if (const ScoreBoard* sb = ScoreBoard::instance)
      out << " winner=" << sb->winnerTeam << " kot=" << sb->isZorviKot << " hands=" << sb->team1Score.hand << "-"
          << sb->team2Score.hand << " zorvi=" << sb->team1Score.zorvi() << "-" << sb->team2Score.zorvi();
    // The next draw shows that the game drew as many numbers as before (the
    // next game seeds its own).
    out << " coins=" << UserPrefs::Coins() << " next=" << engine::Random::Range(0, 1 << 30) << "\n";
    if (BoardManager* board = BoardManager::instance) board->onTrickEvaluated.unsubscribe(token_);
  }

 private:
  bool keep_;
  engine::Event<const Trick&, int>::Token token_ = 0;
};

struct KeptCase {
  const char* name;
  int decks;
  bool jokers;
  bool hide;
  std::uint64_t seed;
};

class EnginePathKeptCards : public ::testing::TestWithParam<KeptCase> {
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

TEST_P(EnginePathKeptCards, GameNOnKeptCardsIsGameNOnNewOnes) {
  const KeptCase c = GetParam();
  PlayOptions o;
  o.games = 3;
  o.decks = c.decks;
  o.jokers = c.jokers;
  o.hide = c.hide;
  o.seed = c.seed;
  Record made(false), kept(true);
  const PlayTotals a = playEngineGames(o, &made);
  const PlayTotals b = playEngineGames(o, &kept);
  EXPECT_EQ(a.fallbacks, 0);
  EXPECT_EQ(b.fallbacks, 0);
  EXPECT_EQ(kept.out.str(), made.out.str());
  EXPECT_GT(kept.keptAtLaterStarts, 0u) << "the later games found cards kept for them";
  EXPECT_EQ(made.keptAtLaterStarts, 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, EnginePathKeptCards,
                         ::testing::Values(KeptCase{"FourSeatsKatteJokers", 2, true, false, 11},
                                           KeptCase{"FourSeatsKatte", 1, false, false, 12},
                                           KeptCase{"FourSeatsHideJokers", 2, true, true, 13},
                                           KeptCase{"FourSeatsHide", 2, false, true, 14},
                                           KeptCase{"SixSeatsKatteJokers", 3, true, false, 15},
                                           KeptCase{"SixSeatsKatte", 3, false, false, 16},
                                           KeptCase{"SixSeatsHideJokers", 3, true, true, 17},
                                           KeptCase{"SixSeatsHide", 3, false, true, 18},
                                           KeptCase{"EightSeatsKatteJokers", 4, true, false, 19},
                                           KeptCase{"EightSeatsKatte", 4, false, false, 20},
                                           KeptCase{"EightSeatsHideJokers", 4, true, true, 21},
                                           KeptCase{"EightSeatsHide", 4, false, true, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::sim
