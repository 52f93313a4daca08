// A table missing one of its pieces ends or goes on, and says so: never a
// table turning without end in one frame, a seat waiting for ever, or an
// error the switched-off development log swallows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/animation_manager.h"
#include "platform/log.h"
#include "rules/round.h"
#include "scenes/seat_fixture.h"
#include "scenes/table_fixture.h"
#include "table/hakam_manager.h"
#include "table/needs.h"
#include "table/setup_game_board.h"

namespace zorvi::game::testing {
namespace {

using engine::GameObject;

// Collects the table's errors from both paths (the log when on, the
// platform's always-on line when off).
struct Errors {
  Errors() {
    forgetMissingManagers();
    platform::set_log_sink([this](platform::LogLevel level, std::string_view line) {
      if (level == platform::LogLevel::Error) lines.emplace_back(line);
    });
    engine::Log::set_sink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~Errors() {
    platform::set_log_sink(nullptr);
    engine::Log::set_sink(nullptr);
  }
  bool has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

class MissingPiece : public TableFixture {};

TEST_F(MissingPiece, ASeatMissingEndsTheRoundWithAnError) {
  Errors errors;
  configure({1, false, GameMode::Katte, 100, 1});
  build(true);
  // Once seated, seat 2 loses its seat component's object.
  ASSERT_TRUE(driver.run_until([] { return BoardManager::instance->Players.size() == 4; }, 5));
  BoardManager::instance->Players[1] = engine.create("nobody");
  ASSERT_TRUE(runGame(200));
  EXPECT_TRUE(errors.has("The round ends: no seat 2"));
  EXPECT_LT(BoardManager::instance->handsPlayed, 13);
}

TEST_F(MissingPiece, ABotTemplateWithoutASeatAbortsTheSetUp) {
  Errors errors;
  configure({2, true, GameMode::Katte, 100, 1});
  build(true);
  SetupGameBoard::instance->botTemplate = [this](GameObject* parent) {
    GameObject* g = engine.create("no seat");
    g->set_parent(parent);
    return g;
  };
  driver.run_for(10);
  EXPECT_TRUE(errors.has("SpawnBots: the bot seat template makes no seat"));
  EXPECT_TRUE(BoardManager::instance->Players.empty());
  EXPECT_EQ(dealtRaised, 0);
  EXPECT_EQ(BoardManager::instance->round(), nullptr);
}

// Without the animation manager (no chips, no reveal animation) or the
// score board, a whole game is still played, the boot taken, the hidden
// card back in the hand, the win paid.
struct PieceCase {
  const char* name;
  TableSetup table;
  bool noAnimation;
  bool noScoreBoard;
};

class WithoutAManager : public TableFixture, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(WithoutAManager, TheGameIsPlayedOutAndPaid) {
  const PieceCase c = GetParam();
  Errors errors;
  configure(c.table);
  build(true);
  if (c.noAnimation) engine::destroy(AnimationManager::instance);
  if (c.noScoreBoard) engine::destroy(ScoreBoard::instance);
  std::vector<AfterGame> heard;
  auto token = BoardManager::OnGameOver.subscribe([&](const GameOutcome&, AfterGame m) { heard.push_back(m); });
  bool backInHand = true;
  BoardManager::instance->onTrickEvaluated.subscribe([&](const Trick&, int) {
    // At each trick's end every seat shows the cards the Round says it
    // holds: an opened hidden card is back in its holder's hand.
    BoardManager* b = BoardManager::instance;
    for (int k = 1; k <= Dealer::noOfPlayer; ++k)
      if (b->seat(k)->cardCount() != static_cast<int>(b->round()->cards(k).size())) backInHand = false;
  });
  const bool done = runGame(400);
  BoardManager::OnGameOver.unsubscribe(token);
  ASSERT_TRUE(done);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], AfterGame::Decided);
  const GameOutcome o = BoardManager::instance->outcome();
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins - c.table.bet + o.payout);
  EXPECT_TRUE(backInHand);
  const bool revealed = BoardManager::instance->round()->hakamByReveal();
  EXPECT_TRUE(!c.noAnimation || !revealed || errors.has("the hidden card opens without its animation"));
  // These seeds open the hidden card: the path without the animation runs.
  EXPECT_EQ(revealed, c.table.mode == GameMode::Hide);
  EXPECT_TRUE(!c.noAnimation || errors.has("AnimationManager is missing"));
  EXPECT_TRUE(!c.noScoreBoard || errors.has("ScoreBoard is missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WithoutAManager,
    ::testing::Values(PieceCase{"HideNoAnimation", {2, true, GameMode::Hide, 300, 1}, true, false},
                      PieceCase{"HideSixSeatsNoAnimation", {3, true, GameMode::Hide, 300, 4}, true, false},
                      PieceCase{"KatteNoScoreBoard", {2, true, GameMode::Katte, 300, 2}, false, true},
                      PieceCase{"HideNoScoreBoardNoAnimation", {1, false, GameMode::Hide, 300, 3}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class MissingPieceAtASeat : public SeatFixture {};

// The bot's decided card has no card object: it plays a legal card of its
// hand instead, and says so.
TEST_F(MissingPieceAtASeat, ABotWithoutItsDecidedCardPlaysALegalOne) {
  Errors errors;
  seat({2, true, GameMode::Katte, 100, 0});
  botHolds(3, "2H 5H 3S");
  trickIs("1:7D 2:9D");
  engine::Random::seed(99);
  turnOf(3);
  GameObject* decided = bot(3)->ChooseCard();
  ASSERT_NE(decided, nullptr);
  const CardValue gone = cardOf(decided)->CV;
  auto& suit = bot(3)->handCards[static_cast<std::size_t>(gone.Suit)];
  suit.erase(std::find(suit.begin(), suit.end(), decided));
  engine::destroy(decided);
  engine::Random::seed(99);
  turnOf(3);  // the same position again: the same decision
  auto h = bot(3)->start_sequence(bot(3)->turnHandler());
  driver.run_for(1);
  EXPECT_FALSE(h.running());
  ASSERT_EQ(board->currentTrick.size(), 3);
  EXPECT_EQ(board->currentTrick[2].playerID, 3);
  EXPECT_NE(board->currentTrick[2].CV, gone);
  EXPECT_TRUE(errors.has("is not in the hand"));
}

// The trump badge has no object: the trick's jokers die all the same.
TEST_F(MissingPieceAtASeat, TheJokersDieWithoutATrumpBadge) {
  seat({2, true, GameMode::Katte, 100, 0});
  botHolds(3, "2H");
  trickIs("1:JK 2:9D");
  turnOf(3, kHeart);
  HakamManager::instance->hakamDisplay = nullptr;
  HakamManager::instance->ShowHakam(kHeart);
  ASSERT_EQ(board->currentTrick.size(), 2);
  EXPECT_TRUE(board->currentTrick[0].CV.isDeadJoker());
}

// Off or on, the development log does not swallow a missing manager.
TEST(MissingManagerWithTheLogOff, StillReachesTheErrorLine) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  Errors errors;
  auto* board = engine.create("table")->add_component<BoardManager>();  // turns the log off
  ASSERT_FALSE(engine::Log::enabled());
  board->start_sequence(board->ShowHakam());
  driver.frames(3);
  engine::Log::set_enabled(true);
  EXPECT_TRUE(errors.has("HakamManager is missing"));
}

}  // namespace
}  // namespace zorvi::game::testing
