// The round's moments against one table of waits. Whole games run on the
// headless driver while an observer notes, frame by frame, the virtual time of
// each moment of the flow as the scene shows it: the pot, the first-dealer
// draw, every card reaching or leaving a hand, the card-dealt event, the
// human's hand turning face up, the trump fixed and its badge, each trick
// decided and cleared, the zorvi flash, the result, the score board, the game
// over and the rate-us popup. Every gap between two moments is then checked
// against one named row of kRows.
//
// The observer reads only what a player or a listener could see: the board's
// events and public fields, the seats' hand counts and cards' faces, the
// panels' active flags. It never looks inside a manager's sequences.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "scenes/table_fixture.h"
#include "table/hakam_manager.h"

namespace zorvi::game::testing {
namespace {

// One wait of the flow: what happens, and how long after what.
struct Row {
  const char* name;
  double seconds;
  int frames = 0;  // a wait for the next frame (a wait of 0 s) on top
};

enum RowId {
  kDrawAfterPot,
  kDrawFlight,
  kDrawStays,
  kFirstCardAfterDraw,
  kFirstCardAfterPot,
  kCardFlight,
  kDealtAfterLastCard,
  kHandOpensAtDeal,
  kHandOpensAfterHide,
  kHandOpeningStep,
  kBotLeadsFirst,
  kBotFollows,
  kBotLeadsAfterClearing,
  kBotRevealsOnItsTurn,
  kBotThrowsAfterReveal,
  kTrumpDeclaredWithCard,
  kBadgeAfterDeclaring,
  kBadgeAfterBotReveal,
  kBadgeAfterHumanReveal,
  kTrickDecided,
  kTrickStays,
  kFlashAtClearing,
  kFlashStays,
  kResultAtClearing,
  kWinnerAnimation,
  kGameOverAfterClearing,
  kRateUsAfterGameOver,
  kRowCount
};

// The waits of the round, each as the gap after the moment it follows.
constexpr std::array<Row, kRowCount> kRows{{
    {"the first-dealer draw starts 1.5 s after the pot shows the boot", 1.5},
    {"a drawn card flies 0.35 s to its seat and turns face up", 0.35},
    {"the drawn cards stay 2 s", 2.0},
    {"the first card is dealt 1.5 s after the drawn cards go", 1.5},
    {"without a draw the first card is dealt 1.5 s after the pot shows", 1.5},
    {"each card of the deal flies 0.08 s before the next is dealt", 0.08},
    {"the card-dealt event follows the last flight (0.08 s) and a 0.2 s pause", 0.28},
    {"the human's hand starts turning face up at the card-dealt event", 0.0},
    {"the human's hand starts turning face up after the hidden card's 0.5 s flight", 0.5},
    {"the human's hand turns face up one card every 0.02 s", 0.02},
    {"a bot leads the first trick 0.5 s after the card-dealt event", 0.5},
    {"a bot plays 0.5 s after the card before it", 0.5},
    {"a bot leads 0.8 s after the clearing (0.3 s card back, 0.5 s pause)", 0.8},
    {"a void bot reveals the hidden card 0.5 s into its turn", 0.5},
    {"a revealing bot throws its card 3 s after the reveal", 3.0},
    {"in Katte the trump is fixed with the declaring card", 0.0},
    {"the badge shows one frame after the trump is declared", 0.0, 1},
    {"the badge shows a frame after a bot's reveal: 0.5 s flight, 1.2 s swell", 1.7, 1},
    {"the badge shows a frame after the human's reveal: 0.5 s flight, 1.1 s swell, 0.5 s back", 2.1, 1},
    {"the trick is decided as its last card is played", 0.0},
    {"the trick stays 2.5 s", 2.5},
    {"the zorvi flash shows as the trick is cleared", 0.0},
    {"the zorvi flash stays 0.8 s", 0.8},
    {"the result shows as the deciding trick is cleared", 0.0},
    {"the winner animation stays 4 s before the score board", 4.0},
    {"the game is over 0.3 s after the last clearing (the card back)", 0.3},
    {"the rate-us popup shows 1 s after the game over", 1.0},
}};

enum class Kind {
  PotShown,
  DrawShown,
  DrawFaceUp,
  DrawGone,
  CardDealt,
  Dealt,
  HandCardFaceUp,
  CardLeft,
  TrumpFixed,
  BadgeShown,
  TrickDecided,
  TrickCleared,
  FlashShown,
  FlashHidden,
  ResultShown,
  ScoreBoardShown,
  GameOver,
  RateUsShown,
};

struct Moment {
  Kind kind;
  double time;
  int seat = 0;
};

bool activeNow(const engine::GameObject* g) { return g && g->active_in_hierarchy(); }

// Notes the moments of one game, once per frame after the frame's sequences.
class MomentWatch {
 public:
  std::vector<Moment> moments;

  void subscribe() {
    BoardManager* b = BoardManager::instance;
    b->onTrickEvaluated.subscribe([this](const Trick&, int) { raised(Kind::TrickDecided); });
    b->onGameOver.subscribe([this] { raised(Kind::GameOver); });
    dealtToken_ = Dealer::OnCardDealt.subscribe([this] {
      dealt_ = true;
      note(Kind::Dealt);
    });
  }
  void unsubscribe() { Dealer::OnCardDealt.unsubscribe(dealtToken_); }

  void step() {
    BoardManager* b = BoardManager::instance;
    if (!b) return;
    stepScene(b);
    // What the frame's events announced comes after what the frame showed
    // (the last card of a trick leaves its hand before the trick is decided).
    for (Kind k : pending_) note(k);
    pending_.clear();
  }

 private:
  void raised(Kind k) { pending_.push_back(k); }

  void stepScene(BoardManager* b) {
    once(b->betCoins && !b->betCoins->text.empty() && b->betCoins->text != "0", potShown_, Kind::PotShown);
    watchDraw();
    watchHands(*b);
    once(b->Hakam != 0, trump_, Kind::TrumpFixed);
    if (HakamManager* h = HakamManager::instance) once(activeNow(h->hakamDisplay), badge_, Kind::BadgeShown);
    const int trick = b->currentTrick.size();
    if (trick == 0 && trickSize_ > 0 && decidedOpen_) {
      decidedOpen_ = false;
      note(Kind::TrickCleared);
    }
    trickSize_ = trick;
    if (ScoreBoard* s = ScoreBoard::instance) {
      if (const bool flash = activeNow(s->zorviTakenAnimation); flash != flash_) {
        flash_ = flash;
        note(flash ? Kind::FlashShown : Kind::FlashHidden);
      }
      once(activeNow(s->winnerAnimationPopup), result_, Kind::ResultShown);
      once(activeNow(s->scoreBoardPopup), board_, Kind::ScoreBoardShown);
    }
    once(activeNow(b->rateUsPopup), rate_, Kind::RateUsShown);
  }

  void note(Kind k, int seat = 0) {
    moments.push_back({k, engine::Time::time(), seat});
    if (k == Kind::TrickDecided) decidedOpen_ = true;
  }

  // The first frame in which `now` holds.
  void once(bool now, bool& seen, Kind k) {
    if (!now || seen) return;
    seen = true;
    note(k);
  }

  // The draw's cards lie under the pile before any hand holds a card.
  void watchDraw() {
    Dealer* d = Dealer::instance;
    if (!d || !d->deckTransform || anyHandCard_) return;
    int drawn = 0;
    int faceUp = 0;
    for (const auto& ch : d->deckTransform->children()) {
      if (ch->is_destroyed()) continue;
      if (Card* c = ch->get_component<Card>(); c && c->CV.Rank >= 2) {
        ++drawn;
        faceUp += c->isFaceUp ? 1 : 0;
      }
    }
    if (drawn > 0 && drawCount_ == 0) note(Kind::DrawShown);
    if (drawn > 0 && faceUp == drawn && !drawFaceUp_) {
      drawFaceUp_ = true;
      note(Kind::DrawFaceUp);
    }
    if (drawn == 0 && drawCount_ > 0) note(Kind::DrawGone);
    drawCount_ = drawn;
  }

  void watchHands(const BoardManager& b) {
    const std::size_t n = b.Players.size();
    counts_.resize(n, 0);
    for (std::size_t s = 0; s < n; ++s) {
      int held = 0;
      if (Bot* bot = b.Players[s]->get_component<Bot>())
        held = bot->cardCount();
      else if (Player* p = b.Players[s]->get_component<Player>())
        held = static_cast<int>(p->handCards.size());
      const int seat = static_cast<int>(s) + 1;
      if (held > 0) anyHandCard_ = true;
      if (!dealt_)
        for (; counts_[s] < held; ++counts_[s]) note(Kind::CardDealt, seat);
      for (; counts_[s] > held; --counts_[s]) note(Kind::CardLeft, seat);
      counts_[s] = held;  // a hidden card coming back is no moment of its own
    }
    // The hand's opening, card by card, until every card of it is face up
    // (cards played meanwhile are gone from the hand, not closed).
    if (Player* p = Player::instance; p && !opened_ && !p->handCards.empty()) {
      bool all = true;
      for (auto* g : p->handCards) {
        Card* c = g->get_component<Card>();
        if (!c || !c->isFaceUp) {
          all = false;
        } else if (seenFaceUp_.insert(c).second) {
          note(Kind::HandCardFaceUp, static_cast<int>(n));
        }
      }
      opened_ = all && dealt_;
    }
  }

  engine::Event<>::Token dealtToken_ = 0;
  std::vector<Kind> pending_;
  bool dealt_ = false;
  bool potShown_ = false;
  bool anyHandCard_ = false;
  int drawCount_ = 0;
  bool drawFaceUp_ = false;
  std::vector<int> counts_;
  std::set<const Card*> seenFaceUp_;
  bool opened_ = false;
  bool trump_ = false;
  bool badge_ = false;
  int trickSize_ = 0;
  bool decidedOpen_ = false;
  bool flash_ = false;
  bool result_ = false;
  bool board_ = false;
  bool rate_ = false;
};

// Walks the moments of one game in order and checks each gap against its row.
class MomentCheck {
 public:
  MomentCheck(GameMode mode, int seats, double step) : mode_(mode), human_(seats), step_(step), tolerance_(step + 1e-6) {}

  std::array<int, kRowCount> used{};

  void run(const std::vector<Moment>& moments) {
    for (const Moment& m : moments) take(m);
  }

 private:
  void expect(RowId row, double since, const Moment& m) {
    ++used[row];
    const double gap = m.time - since;
    EXPECT_NEAR(gap, kRows[row].seconds + kRows[row].frames * step_, tolerance_)
        << "row \"" << kRows[row].name << "\": at " << m.time << " s (seat " << m.seat << ") after " << since << " s";
  }

  void take(const Moment& m) {
    switch (m.kind) {
      case Kind::PotShown:
        pot_ = m.time;
        break;
      case Kind::DrawShown:
        draw_ = m.time;
        expect(kDrawAfterPot, pot_, m);
        break;
      case Kind::DrawFaceUp:
        expect(kDrawFlight, draw_, m);
        break;
      case Kind::DrawGone:
        drawGone_ = m.time;
        expect(kDrawStays, draw_, m);
        break;
      case Kind::CardDealt:
        if (lastDealt_ < 0)
          expect(drawGone_ >= 0 ? kFirstCardAfterDraw : kFirstCardAfterPot, drawGone_ >= 0 ? drawGone_ : pot_, m);
        else
          expect(kCardFlight, lastDealt_, m);
        lastDealt_ = m.time;
        break;
      case Kind::Dealt:
        dealt_ = m.time;
        expect(kDealtAfterLastCard, lastDealt_, m);
        break;
      case Kind::HandCardFaceUp:
        if (lastFaceUp_ < 0)
          expect(humanHid_ >= 0 ? kHandOpensAfterHide : kHandOpensAtDeal, humanHid_ >= 0 ? humanHid_ : dealt_, m);
        else
          expect(kHandOpeningStep, lastFaceUp_, m);
        lastFaceUp_ = m.time;
        break;
      case Kind::CardLeft:
        cardLeft(m);
        break;
      case Kind::TrumpFixed:
        trump_ = m.time;
        if (mode_ == GameMode::Katte) {
          expect(kTrumpDeclaredWithCard, lastPlayed_, m);
        } else {
          revealer_ = trickCards_ == 0 && lastCleared_ < 0 ? 0 : nextSeat();
          if (revealer_ != human_ && revealer_ != 0) expect(kBotRevealsOnItsTurn, lastPlayed_, m);
        }
        break;
      case Kind::BadgeShown:
        if (mode_ == GameMode::Katte)
          expect(kBadgeAfterDeclaring, trump_, m);
        else
          expect(hider_ == human_ ? kBadgeAfterHumanReveal : kBadgeAfterBotReveal, trump_, m);
        break;
      case Kind::TrickDecided:
        decided_ = m.time;
        expect(kTrickDecided, lastPlayed_, m);
        break;
      case Kind::TrickCleared:
        lastCleared_ = m.time;
        trickCards_ = 0;
        expect(kTrickStays, decided_, m);
        break;
      case Kind::FlashShown:
        flash_ = m.time;
        expect(kFlashAtClearing, lastCleared_, m);
        break;
      case Kind::FlashHidden:
        expect(kFlashStays, flash_, m);
        break;
      case Kind::ResultShown:
        result_ = m.time;
        expect(kResultAtClearing, lastCleared_, m);
        break;
      case Kind::ScoreBoardShown:
        expect(kWinnerAnimation, result_, m);
        break;
      case Kind::GameOver:
        gameOver_ = m.time;
        expect(kGameOverAfterClearing, lastCleared_, m);
        break;
      case Kind::RateUsShown:
        expect(kRateUsAfterGameOver, gameOver_, m);
        break;
    }
  }

  // The seat after the last one that played in this trick.
  int nextSeat() const { return lastSeat_ % human_ + 1; }

  void cardLeft(const Moment& m) {
    // The first card to leave a hand in Hide mode is the hidden one.
    if (mode_ == GameMode::Hide && hider_ == 0) {
      hider_ = m.seat;
      if (m.seat == human_) humanHid_ = m.time;
      return;
    }
    if (m.seat != human_) {
      if (revealer_ == m.seat) {
        revealer_ = -1;
        expect(kBotThrowsAfterReveal, trump_, m);
      } else if (trickCards_ > 0) {
        expect(kBotFollows, lastPlayed_, m);
      } else if (lastCleared_ < 0) {
        expect(kBotLeadsFirst, dealt_, m);
      } else {
        expect(kBotLeadsAfterClearing, lastCleared_, m);
      }
    }
    ++trickCards_;
    lastPlayed_ = m.time;
    lastSeat_ = m.seat;
  }

  GameMode mode_;
  int human_;
  double step_;
  double tolerance_;
  double pot_ = -1, draw_ = -1, drawGone_ = -1, lastDealt_ = -1, dealt_ = -1, lastFaceUp_ = -1, humanHid_ = -1;
  double trump_ = -1, decided_ = -1, lastCleared_ = -1, flash_ = -1, result_ = -1, gameOver_ = -1, lastPlayed_ = -1;
  int revealer_ = -1;
  int hider_ = 0;
  int trickCards_ = 0;
  int lastSeat_ = 0;
};

struct Game {
  const char* name;
  TableSetup table;
  std::uint64_t seed;
  std::vector<RowId> covers;  // rows this game must exercise
};

class RoundMoments : public TableFixture, public ::testing::WithParamInterface<Game> {};

TEST_P(RoundMoments, EveryWaitOfTheFlowKeepsItsRow) {
  const Game& game = GetParam();
  engine::Random::seed(game.seed);
  UserPrefs::set_GamesPlayed(4);  // this game is the fifth: the rate-us popup is due
  UserPrefs::set_RateUs(0);
  configure(game.table);
  build(true);
  MomentWatch watch;
  watch.subscribe();
  engine.set_render_callback([&](engine::Engine&) { watch.step(); });
  ASSERT_TRUE(runGame());
  // The result, the score board and the popup come after the game over.
  driver.run_for(6);
  watch.unsubscribe();

  const int seats = static_cast<int>(BoardManager::instance->Players.size());
  MomentCheck check(game.table.mode, seats, driver.step());
  check.run(watch.moments);
  // ZORVI_DUMP_MOMENTS=1 prints the game's moments (time, kind, seat) and
  // how often each row was checked, for finding a game that covers a row.
  if (std::getenv("ZORVI_DUMP_MOMENTS")) {
    for (const Moment& m : watch.moments) std::printf("%9.4f %2d %d\n", m.time, static_cast<int>(m.kind), m.seat);
    for (std::size_t r = 0; r < kRowCount; ++r) std::printf("row %2zu used %d\n", r, check.used[r]);
  }
  for (RowId row : game.covers) EXPECT_GT(check.used[row], 0) << "never seen: " << kRows[row].name;
}

const std::vector<RowId> kEveryGame{kFirstCardAfterPot, kCardFlight,        kDealtAfterLastCard, kHandOpeningStep,
                                    kBotFollows,        kBotLeadsAfterClearing, kTrickDecided,   kTrickStays,
                                    kFlashAtClearing,   kFlashStays,        kResultAtClearing,   kWinnerAnimation,
                                    kGameOverAfterClearing, kRateUsAfterGameOver};

std::vector<RowId> with(std::vector<RowId> more) {
  std::vector<RowId> all = kEveryGame;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Games, RoundMoments,
    ::testing::Values(
        Game{"KatteFourSeatsWithTheDraw", {2, true, GameMode::Katte, 100, 0}, 7,
             {kDrawAfterPot, kDrawFlight, kDrawStays, kFirstCardAfterDraw, kCardFlight, kDealtAfterLastCard,
              kHandOpensAtDeal, kHandOpeningStep, kBotFollows, kTrumpDeclaredWithCard, kBadgeAfterDeclaring,
              kTrickStays, kWinnerAnimation, kGameOverAfterClearing, kRateUsAfterGameOver}},
        Game{"KatteFourSeatsABotLeads", {1, false, GameMode::Katte, 100, 4}, 11,
             with({kBotLeadsFirst, kHandOpensAtDeal, kTrumpDeclaredWithCard, kBadgeAfterDeclaring})},
        Game{"HideFourSeatsABotHides", {2, true, GameMode::Hide, 100, 4}, 3,
             with({kBotLeadsFirst, kHandOpensAtDeal, kBotRevealsOnItsTurn, kBotThrowsAfterReveal,
                   kBadgeAfterBotReveal})},
        Game{"HideFourSeatsTheHumanHides", {2, true, GameMode::Hide, 100, 3}, 7,
             with({kHandOpensAfterHide, kBotRevealsOnItsTurn, kBotThrowsAfterReveal, kBadgeAfterHumanReveal})},
        Game{"KatteEightSeats", {4, true, GameMode::Katte, 100, 7}, 13,
             with({kHandOpensAtDeal, kTrumpDeclaredWithCard, kBadgeAfterDeclaring})}),
    [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
