// Whole games on plain data at every table shape: the invariants of a deal
// and of play hold, and the strategies never fall back.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "rules/bot_rules.h"
#include "rules/plain_game.h"
#include "rules/table_shape.h"

namespace zorvi {
namespace {

using testing_support::Shape;
using testing_support::shapeName;

// Checks every card is played once, by the seat that held it, one per seat
// per trick, and that the trump is fixed at most once.
class Recorder : public GameObserver {
 public:
  explicit Recorder(int seats) : seats_(seats) {}
  void onDealt(int seat, CardValue cv) override {
    ++dealt[seat];
    ++held[{seat, key(cv)}];
  }
  void onPlayed(int seat, CardValue cv, int trickIndex) override {
    int& have = held[std::make_pair(seat, key(cv))];
    EXPECT_GT(have, 0) << "seat " << seat << " played " << cardText(cv) << " it did not hold";
    --have;
    ++playedBy[seat];
    EXPECT_EQ(trickIndex, tricks);
  }
  void onTrumpFixed(int, int suit, bool) override {
    ++trumpFixes;
    EXPECT_GE(suit, kClub);
    EXPECT_LE(suit, kSpade);
  }
  void onTrick(const Trick& trick, int winner) override {
    EXPECT_EQ(trick.size(), seats_);
    std::map<int, int> bySeat;
    for (const Move& m : trick.moves()) ++bySeat[m.playerID];
    EXPECT_EQ(static_cast<int>(bySeat.size()), seats_);
    EXPECT_GE(winner, 1);
    EXPECT_LE(winner, seats_);
    ++tricks;
  }
  static int key(CardValue cv) { return cv.Suit * 100 + cv.Rank; }

  int seats_;
  std::map<int, int> dealt;
  std::map<int, int> playedBy;
  std::map<std::pair<int, int>, int> held;
  int trumpFixes = 0;
  int tricks = 0;
};

class PlainGameTest : public testing::TestWithParam<Shape> {};

TEST_P(PlainGameTest, RandomPlayoutsKeepTheInvariants) {
  const Shape shape = GetParam();
  const TableConfig config = TableConfig::make(shape.decks, shape.jokers, shape.mode);
  FastRandom random(1234 + shape.decks);
  for (int game = 0; game < 300; ++game) {
    Recorder rec(config.noOfPlayer);
    PlainGame g(config, 1 + game % config.noOfPlayer, random, &rec);
    const GameResult r = g.play();
    ASSERT_EQ(r.fallbacks, 0) << "game " << game;
    ASSERT_TRUE(r.winnerTeam == 1 || r.winnerTeam == 2) << "game " << game;
    EXPECT_EQ(r.tricksPlayed, rec.tricks);
    EXPECT_LE(rec.trumpFixes, 1);
    for (int seat = 1; seat <= config.noOfPlayer; ++seat) {
      EXPECT_EQ(rec.dealt[seat], 13);
      EXPECT_EQ(rec.playedBy[seat], r.tricksPlayed);
      // What a seat did not play is still in its hand (or lies hidden).
      const bool stillHidden = shape.mode == GameMode::Hide && r.Hakam == 0 && seat == 1 + game % config.noOfPlayer;
      EXPECT_EQ(g.hand(seat).total() + rec.playedBy[seat] + (stillHidden ? 1 : 0), 13) << "seat " << seat;
    }
    const int tens = r.team1Score.zorvi() + r.team2Score.zorvi();
    EXPECT_LE(tens, 4 * config.deckCount);
    if (!r.decidedEarly) {
      EXPECT_EQ(tens, 4 * config.deckCount);
    }
    if (r.isZorviKot) {
      EXPECT_EQ(tens, 4 * config.deckCount);
    }
  }
}

// Records the order of the deal, the hidden card and how the trump came.
class DealLog : public GameObserver {
 public:
  void onDealt(int seat, CardValue) override { seats.push_back(seat); }
  void onHidden(int seat, CardValue cv) override {
    hider = seat;
    hidden = cv;
  }
  void onPlayed(int seat, CardValue cv, int trickIndex) override {
    if (trickIndex == 0 && first == 0) first = seat;
    if (seat == hider && cv == hidden) hiddenPlayed = true;
  }
  void onTrumpFixed(int, int suit, bool byReveal) override {
    trump = suit;
    revealed = byReveal;
  }
  std::vector<int> seats;
  int hider = 0, first = 0, trump = 0;
  bool revealed = false, hiddenPlayed = false;
  CardValue hidden;
};

TEST(PlainGameDeal, RoundsStartAtTheDealerWhoLeadsAndHides) {
  FastRandom random(5);
  DealLog log;
  PlainGame g(TableConfig::make(2, true, GameMode::Hide), 3, random, &log);
  const GameResult r = g.play();
  ASSERT_EQ(log.seats.size(), 52u);
  for (std::size_t i = 0; i < log.seats.size(); ++i) EXPECT_EQ(log.seats[i], 1 + (2 + static_cast<int>(i)) % 4) << i;
  EXPECT_EQ(log.hider, 3);
  EXPECT_EQ(log.first, 3);
  EXPECT_FALSE(log.hidden.isJoker());
  // The trump came from the hidden card, which its owner could then play.
  if (r.Hakam != 0) {
    EXPECT_TRUE(log.revealed);
    EXPECT_EQ(log.trump, log.hidden.Suit);
  }
}

TEST(PlainGameDeal, HiddenCardIsRevealedAndPlayedOverManyGames) {
  FastRandom random(77);
  int revealedGames = 0, hiddenPlayedGames = 0;
  for (int game = 0; game < 200; ++game) {
    DealLog log;
    PlainGame g(TableConfig::make(1, false, GameMode::Hide), 1 + game % 4, random, &log);
    const GameResult r = g.play();
    ASSERT_EQ(r.fallbacks, 0);
    if (log.revealed) {
      ++revealedGames;
      EXPECT_EQ(r.Hakam, log.hidden.Suit);
    }
    hiddenPlayedGames += log.hiddenPlayed;
    if (!r.decidedEarly) {
      EXPECT_TRUE(log.hiddenPlayed) << "game " << game;
    }
  }
  EXPECT_GT(revealedGames, 190);
  EXPECT_GT(hiddenPlayedGames, 0);
}

// The simulator's one-call turn (Round::playBotTurn) against the two steps a
// seat of the scene takes (decideBotTurn, the reveal, botThrowCard, play),
// the badge at once: the same cards by the same seats, the same result, the
// same draws left in the generator.
class PlayLog : public GameObserver {
 public:
  void onPlayed(int seat, CardValue cv, int trickIndex) override { plays.push_back({seat, cv.Suit, cv.Rank, trickIndex}); }
  void onTrumpFixed(int seat, int suit, bool byReveal) override { plays.push_back({-seat, suit, byReveal ? 1 : 0, 0}); }
  std::vector<std::array<int, 4>> plays;
};

void playInTwoSteps(const TableConfig& config, int dealer, FastRandom& random, PlayLog& log, GameResult& result) {
  Round round(config, dealer, random);
  if (round.mustHide()) round.botHideCard(random);
  while (!round.isOver()) {
    while (!round.trickComplete()) {
      const int seat = round.currentTurn();
      const BotDecision d = round.decideBotTurn(seat, random);
      MaybeCard card = d.card;
      if (d.reveals) {
        round.revealHiddenCard();
        round.killJokers();
        log.onTrumpFixed(seat, round.Hakam(), true);
        card = round.botThrowCard(seat, random).card;
      }
      ASSERT_TRUE(card.has_value());
      const PlayOutcome o = round.play(seat, *card);
      ASSERT_EQ(o.status, RoundStatus::Ok);
      log.onPlayed(seat, *card, round.handsPlayed());
      if (o.fixedHakam) {
        round.killJokers();
        log.onTrumpFixed(seat, o.Hakam, false);
      }
    }
    round.endTrick();
  }
  result = round.result();
}

TEST_P(PlainGameTest, OneCallTurnPlaysAsTheTwoSteps) {
  const TableConfig config = TableConfig::make(GetParam().decks, GetParam().jokers, GetParam().mode);
  for (int game = 0; game < 60; ++game) {
    FastRandom a(1000 + static_cast<std::uint64_t>(game)), b(1000 + static_cast<std::uint64_t>(game));
    const int dealer = 1 + game % config.noOfPlayer;
    PlayLog oneCall;
    const GameResult r1 = PlainGame(config, dealer, a, &oneCall).play();
    GameResult r2;
    PlayLog twoSteps;
    playInTwoSteps(config, dealer, b, twoSteps, r2);
    ASSERT_EQ(oneCall.plays, twoSteps.plays) << "game " << game;
    EXPECT_EQ(r1.winnerTeam, r2.winnerTeam) << "game " << game;
    EXPECT_EQ(r1.tricksPlayed, r2.tricksPlayed) << "game " << game;
    EXPECT_EQ(r1.tens(1), r2.tens(1)) << "game " << game;
    EXPECT_EQ(r1.tricks(1), r2.tricks(1)) << "game " << game;
    EXPECT_EQ(r1.Hakam, r2.Hakam) << "game " << game;
    EXPECT_EQ(r1.fallbacks, r2.fallbacks) << "game " << game;
    EXPECT_EQ(a.next(), b.next()) << "game " << game;
  }
}

// The trick's winner the round keeps for its seats' strategies: at every
// turn the one a scan of the trick finds, and a decision made with it the
// same as one made from the trick alone (a view of the scene's kind).
class KeptWinner : public GameObserver {
 public:
  void onTurn(int seat, const BotHand& hand, const TableView& view, const BotHelper& knowledge) override {
    ASSERT_NE(view.trickWinner, nullptr);
    const Trick& trick = *view.currentTrick;
    EXPECT_EQ(*view.trickWinner, trick.empty() ? -1 : trick.winnerIndex(view.config.hasJoker, view.Hakam));
    TableView plain = view;
    plain.trickWinner = nullptr;
    FastRandom a(static_cast<std::uint64_t>(turns)), b(static_cast<std::uint64_t>(turns));
    const BotDecision kept = ChooseCard(hand, view, knowledge, a, seat);
    const BotDecision scanned = ChooseCard(hand, plain, knowledge, b, seat);
    EXPECT_EQ(kept.card, scanned.card) << "turn " << turns;
    EXPECT_EQ(kept.reveals, scanned.reveals) << "turn " << turns;
    EXPECT_EQ(kept.declaresHakam, scanned.declaresHakam) << "turn " << turns;
    EXPECT_EQ(kept.addInfo, scanned.addInfo) << "turn " << turns;
    ++turns;
  }
  int turns = 0;
};

TEST_P(PlainGameTest, KeptTrickWinnerIsTheScannedOne) {
  const TableConfig config = TableConfig::make(GetParam().decks, GetParam().jokers, GetParam().mode);
  FastRandom random(31);
  for (int game = 0; game < 20; ++game) {
    KeptWinner check;
    PlainGame(config, 1 + game % config.noOfPlayer, random, &check).play();
    ASSERT_GT(check.turns, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlainGameTest,
                         testing::Values(Shape{1, false, GameMode::Katte}, Shape{1, false, GameMode::Hide},
                                         Shape{2, false, GameMode::Katte}, Shape{2, true, GameMode::Katte},
                                         Shape{2, true, GameMode::Hide}, Shape{3, false, GameMode::Hide},
                                         Shape{3, true, GameMode::Katte}, Shape{3, true, GameMode::Hide},
                                         Shape{4, false, GameMode::Katte}, Shape{4, true, GameMode::Katte},
                                         Shape{4, true, GameMode::Hide}),
                         shapeName);

}  // namespace
}  // namespace zorvi
