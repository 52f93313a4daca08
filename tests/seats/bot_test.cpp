// The bot seat carrying out its decisions on the table.
#include <gtest/gtest.h>

#include "animation/rotator.h"
#include "scenes/seat_fixture.h"
#include "engine/ui.h"

namespace zorvi::game::testing {
using engine::CanvasGroup;
using engine::first_label;
namespace {

using engine::GameObject;

struct DeadJokerCase {
  const char* name;
  int seat;
  const char* trick;
  const char* hand;
};

class BotOnADeadJokerLead : public SeatFixture, public ::testing::WithParamInterface<DeadJokerCase> {};

TEST_P(BotOnADeadJokerLead, PlaysACardOfItsHandAndRecordsTheDeadSuit) {
  const DeadJokerCase c = GetParam();
  Bot::fallbackCount = 0;
  seat({2, true, GameMode::Katte, 100, 0});
  botHolds(c.seat, c.hand);
  trickIs(c.trick);
  turnOf(c.seat, kClub);
  const int before = board->currentTrick.size();
  auto h = bot(c.seat)->start_sequence(bot(c.seat)->turnHandler());
  driver.run_for(1);
  EXPECT_FALSE(h.running());
  ASSERT_EQ(board->currentTrick.size(), before + 1);
  EXPECT_EQ(board->currentTrick[before].playerID, c.seat);
  EXPECT_EQ(bot(c.seat)->cardCount(), static_cast<int>(cards(c.hand).size()) - 1);
  EXPECT_TRUE(BotHelper::instance->hasNoCard(c.seat, kDeadSuit));
  EXPECT_EQ(Bot::fallbackCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Seat, BotOnADeadJokerLead,
                         ::testing::Values(DeadJokerCase{"Middle", 2, "1:XJ", "2H 9S KD"},
                                           DeadJokerCase{"MiddleWithTrumpAndJoker", 3, "1:XJ 2:5C", "10H JK 4C"},
                                           DeadJokerCase{"LastJokerOnly", 3, "4:XJ 1:AC 2:JK", "JK"},
                                           DeadJokerCase{"LastTens", 3, "4:XJ 1:XJ 2:AC", "10C 10D"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatFixture, AVoidBotInKatteDeclaresItsLongestSuitWithItsTen) {
  seat({2, true, GameMode::Katte, 100, 0});
  Bot::fallbackCount = 0;
  botHolds(3, "2H 5H 10H KH 3S 6S 9S QS");
  trickIs("1:7D 2:9D");
  turnOf(3);
  bot(3)->start_sequence(bot(3)->turnHandler());
  driver.run_for(0.45);
  EXPECT_TRUE(board->currentTrick.size() == 2);  // the pause before playing
  driver.run_for(0.1);
  ASSERT_EQ(board->currentTrick.size(), 3);
  EXPECT_EQ(cardText(board->currentTrick[2].CV), "10H");
  EXPECT_EQ(board->Hakam, kHeart);
  EXPECT_TRUE(bot(3)->chatBox->active_self());
  EXPECT_EQ(first_label(bot(3)->chatBox)->text, "It's Time For Hakam");
  EXPECT_TRUE(BotHelper::instance->hasNoCard(3, kDiamond));
}

TEST_F(SeatFixture, ABotLeadingFirstInHideModeHidesANonJokerThatSpinsBesideItsSeat) {
  seat({2, true, GameMode::Hide, 100, 0});
  dealt(2);
  bot(2)->start_sequence(bot(2)->HideCard());
  EXPECT_EQ(board->hideCardPlayer, 2);
  GameObject* hidden = bot(2)->hiddenCard;
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(cardOf(hidden)->isJoker());
  EXPECT_EQ(board->round()->hiddenCard(), cardOf(hidden)->CV);
  EXPECT_FALSE(cardOf(hidden)->isFaceUp);
  // Beside its seat: on the seat, or on the seat's spot for it.
  GameObject* spot = bot(2)->hiddenCardSpot ? bot(2)->hiddenCardSpot : bot(2)->game_object();
  EXPECT_EQ(hidden->parent(), spot);
  const engine::Quat before = hidden->transform().local_rotation();
  driver.run_for(1);
  EXPECT_NE(hidden->get_component<Rotator>(), nullptr);
  EXPECT_NEAR(engine::angle_between(before, hidden->transform().local_rotation()), 50, 3);
  EXPECT_EQ(bot(2)->cardCount(), 12);
}

TEST_F(SeatFixture, ABotWithOnlyItsHiddenCardLeftOpensItAndThrowsIt) {
  seat({2, false, GameMode::Hide, 100, 0});
  Bot::fallbackCount = 0;
  botHolds(1, "7H");
  bot(1)->OnHideCard(bot(1)->findCard(*parseCard("7H")));
  driver.frame();
  held[1].clear();  // the Round knows it as hidden, not in the hand
  turnOf(1, 0, 1, "7H", 12);
  auto h = bot(1)->start_sequence(bot(1)->turnHandler());
  driver.run_for(0.6);
  EXPECT_EQ(board->Hakam, kHeart);  // opened at once
  EXPECT_TRUE(board->currentTrick.empty());
  ASSERT_TRUE(driver.run_until([&] { return !h.running(); }, 5));
  EXPECT_EQ(cardText(board->currentTrick[0].CV), "7H");
  EXPECT_EQ(Bot::fallbackCount, 0);  // the hider's last card is a rule of play, not a fallback
}

TEST_F(SeatFixture, ABotWhoseHiddenCardTheHumanOpenedPlaysItOnceItIsBack) {
  seat({2, false, GameMode::Hide, 100, 0});
  Bot::fallbackCount = 0;
  botHolds(1, "8H");
  bot(1)->OnHideCard(bot(1)->findCard(*parseCard("8H")));
  held[1].clear();
  humanHolds("4C 9H");
  trickIs("2:5S 3:7S");
  turnOf(4, 0, 1, "8H", 12);  // the last trick: seat 1 holds only its hidden card
  auto human_turn = human->start_sequence(human->turnHandler());
  EXPECT_EQ(board->Hakam, kHeart);  // the human's void opened it
  driver.click(cardOf(human->handCards[1])->button);  // its heart
  ASSERT_TRUE(driver.run_until([&] { return !human_turn.running(); }, 1));
  board->currentTurn = 1;
  const double start = engine::Time::time();
  auto h = bot(1)->start_sequence(bot(1)->turnHandler());
  // The Round holds the card again at once; the seat waits for its flight
  // (0.5 s to the pile, 1.2 s swell) before playing it.
  ASSERT_TRUE(driver.run_until([&] { return !h.running(); }, 4));
  EXPECT_GE(engine::Time::time() - start, 1.0);
  ASSERT_EQ(board->currentTrick.size(), 4);
  EXPECT_EQ(cardText(board->currentTrick[3].CV), "8H");
  EXPECT_EQ(Bot::fallbackCount, 0);
}

TEST_F(SeatFixture, HideCardsTogglesTheHandAreaAndTwiceRestoresIt) {
  seat({2, true, GameMode::Katte, 100, 0});
  CanvasGroup* g = bot(1)->handTransform->get_component<CanvasGroup>();
  EXPECT_EQ(g->alpha, 0);
  board->HideBotsCard();
  EXPECT_EQ(g->alpha, 1);
  board->HideBotsCard();
  EXPECT_EQ(g->alpha, 0);
}


// The names of the table kept by their callers: each reads or writes the
// Round's own state.
TEST_F(SeatFixture, TheTableNamesForwardToTheRound) {
  seat({2, true, GameMode::Katte, 100, 0});
  botHolds(3, "2H 5H 10H KH 3S 6S 9S QS");
  trickIs("1:7D 2:9D");
  Round& r = turnOf(3);
  // The trump declaration of the hand: its longest suit's ten.
  GameObject* hakam = bot(3)->ChooseHakamCard();
  ASSERT_NE(hakam, nullptr);
  EXPECT_EQ(cardText(cardOf(hakam)->CV), "10H");
  EXPECT_EQ(r.Hakam(), 0);  // a query: nothing declared

  bot(3)->addInfo(kDiamond);
  human->addInfo(kClub);
  EXPECT_TRUE(r.knowledge().hasNoCard(3, kDiamond));
  EXPECT_TRUE(r.knowledge().hasNoCard(4, kClub));
  EXPECT_EQ(BotHelper::instance->noCards(3), std::vector<int>{kDiamond});

  BotHelper::instance->addToMangeliUtter(kSpade, 2);
  EXPECT_EQ(r.knowledge().GetMangeliUttr(2), kSpade);
  EXPECT_EQ(BotHelper::instance->MangeliUtter()[1], kSpade);
  BotHelper::instance->firstPid(2);
  EXPECT_EQ(r.leader(), 2);
  EXPECT_EQ(BotHelper::instance->Zorvi()[kHeart - 1], 2);
  EXPECT_TRUE(BotHelper::instance->Teams()[1].contains(3));

  // The bot's turn through ChooseCard: the decided card's object.
  GameObject* chosen = bot(3)->ChooseCard();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(cardOf(chosen)->CV, *bot(3)->decision().card);
}

TEST_F(SeatFixture, TheDealersDeckShowsTheCardsLeftOnThePile) {
  seat({1, false, GameMode::Katte, 100, 1});
  Round& r = dealt(1);
  Dealer::instance->deck = {&r, 50};
  ASSERT_EQ(Dealer::instance->deck.getDeckCount(), 2);
  EXPECT_EQ(Dealer::instance->deck.cardValuesList(), (std::vector<CardValue>{r.dealtCard(50), r.dealtCard(51)}));
  dealt(2);  // another game: the view is of none
  EXPECT_EQ(Dealer::instance->deck.getDeckCount(), 0);
}

}  // namespace
}  // namespace zorvi::game::testing
