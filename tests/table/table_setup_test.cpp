// The table around the round: its information labels, the seat count of a
// deck count, the team rings, the trick area's tint, the game-over step and
// its rate-us popup.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/bot_people.h"
#include "scenes/seat_fixture.h"
#include "engine/ui.h"
#include "table/setup_game_board.h"
#include "table/trick_helper.h"

namespace zorvi::game::testing {
namespace {

using engine::GameObject;

// The first three values after the name go into the table's configuration; the rest is what the
// labels and the seating must show for it. The two deck values differ on purpose: decks is what is
// asked for, deckText what the table settles on, so a count of 5 can be expected to read "1".
struct InfoCase {
  const char* name;
  int decks;
  bool jokers;
  GameMode mode;
  const char* deckText;
  const char* modeText;
  const char* jokerText;
  int seats;
};

class TableInfo : public TableFixture, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(TableInfo, ShowsTheTableAndSeatsItsDeckCount) {
  const InfoCase c = GetParam();
  // The configuration has to be in place before build, since the labels are compared straight
  // after it without a frame being run.
  configure({c.decks, c.jokers, c.mode, 100, 0});
  build(false);
  SetupGameBoard* setup = SetupGameBoard::instance;
  EXPECT_EQ(setup->deckCountText->text, c.deckText);
  EXPECT_EQ(setup->gameModeText->text, c.modeText);
  EXPECT_EQ(setup->jokerText->text, c.jokerText);
  // The seat count is a static of Dealer and is compared at once, while the Players list is
  // compared only after the run below. Both must agree with the case.
  EXPECT_EQ(Dealer::noOfPlayer, c.seats);
  driver.run_for(0.6);  // the seats are placed 0.5 s after the start
  EXPECT_EQ(static_cast<int>(BoardManager::instance->Players.size()), c.seats);
}

// One deck seats 4, three seat 6 and four seat 8. The counts 0 and 5 both fall back to one deck,
// so the label reads "1" and 4 seats are filled, while the chosen mode and jokers still apply.
// Without jokers the joker label is empty rather than showing a word.
INSTANTIATE_TEST_SUITE_P(
    Table, TableInfo,
    ::testing::Values(InfoCase{"ThreeDecksHideNoJokers", 3, false, GameMode::Hide, "3", "Hide Mode", "", 6},
                      InfoCase{"OneDeckKatteJokers", 1, true, GameMode::Katte, "1", "Katte Mode", "Joker", 4},
                      InfoCase{"FourDecks", 4, true, GameMode::Katte, "4", "Katte Mode", "Joker", 8},
                      InfoCase{"NoDeckIsOne", 0, false, GameMode::Katte, "1", "Katte Mode", "", 4},
                      InfoCase{"FiveDecksIsOne", 5, true, GameMode::Hide, "1", "Hide Mode", "Joker", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BotNames, FourPlaceholdersThenSeventyEightDistinctGivenNames) {
  RandomPlayerManager names;
  std::vector<std::string> list;
  // The names are one comma-separated string. An empty name between two commas would still be
  // pushed as an entry, so it would upset the count of 82 and be caught by the check for ""
  // further down.
  std::stringstream in(names.playerNamesString);
  for (std::string name; std::getline(in, name, ',');) list.push_back(name);
  ASSERT_EQ(list.size(), 82u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], "-");
  // The first four entries are skipped and the other 78 go into a set, which drops repeats. A size
  // of 78 therefore proves that no name occurs twice.
  const std::set<std::string> given(list.begin() + 4, list.end());
  EXPECT_EQ(given.size(), 78u);
  EXPECT_FALSE(given.count("-") || given.count(""));
  for (const char* name : {"Emma", "Olivia", "Oliver", "Paul"}) EXPECT_TRUE(given.count(name)) << name;
}

// A bot shows picture k with the k-th name, and the pictures are drawn for
// the names in this order (tests/art/avatar_art_test.cpp checks the drawings).
TEST(BotNames, EachNameComesWithThePictureDrawnForIt) {
  RandomPlayerManager names;
  std::vector<std::string> list;
  std::stringstream in(names.playerNamesString);
  for (std::string name; std::getline(in, name, ',');) list.push_back(name);
  for (const fixtures::BotPerson& p : fixtures::kBotPeople) {
    // The picture number indexes the whole list, counted from 0 with the placeholders included.
    // The bound is asserted first because operator[] does not check it; a negative number would
    // turn into a huge one in the cast and stop here too.
    ASSERT_LT(static_cast<std::size_t>(p.picture), list.size());
    EXPECT_EQ(list[static_cast<std::size_t>(p.picture)], p.name) << "picture " << p.picture;
  }
}

// Three decks give six seats with the human on seat 6, so the even seats 2 and 4 wear the user's
// team colour and 1, 3 and 5 the other one. The human's object is also the last in Players.
TEST_F(SeatFixture, SixSeatsRingTheHumansTeamOnTheEvenSeats) {
  seat({3, true, GameMode::Katte, 100, 0});
  SetupGameBoard* setup = SetupGameBoard::instance;
  ASSERT_EQ(board->Players.size(), 6u);
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(bot(s)->playerId, s);
    EXPECT_EQ(bot(s)->groupRing->tint, s % 2 == 0 ? setup->userGroupColor : setup->botGroupColor) << "seat " << s;
  }
  EXPECT_EQ(human->playerId, 6);
  EXPECT_EQ(board->Players.back(), human->game_object());
}

// Seats count from 1 and the trick's slots from 0, so seat 3's card hangs under trickCards[2] and
// the human's, seat 4, under trickCards[3]. Seat 3 is on the other team and gets the enemy tint;
// white leaves the human's card as drawn.
TEST_F(SeatFixture, TheOtherTeamsCardsAreTintedInTheTrickAndClearingEmptiesEverySlot) {
  seat({2, true, GameMode::Katte, 100, 0});
  botHolds(3, "5H");
  humanHolds("9H");
  TrickHelper* trick = TrickHelper::instance;
  GameObject* botCard = bot(3)->findCard(*parseCard("5H"));
  GameObject* humanCard = human->handCards[0];
  trick->addCardToTricksHand(botCard, 3);
  trick->addCardToTricksHand(humanCard, 4);
  EXPECT_EQ(botCard->parent(), trick->trickCards[2]);
  EXPECT_EQ(humanCard->parent(), trick->trickCards[3]);
  EXPECT_EQ(cardOf(botCard)->cardImage->tint, trick->enemyCardColor);
  EXPECT_EQ(cardOf(humanCard)->cardImage->tint, (engine::Color{1, 1, 1, 1}));
  trick->clearTrick();
  // The slots are counted only after a frame has run, which leaves room for cards that do not go
  // at the moment of the call.
  driver.frame();
  for (GameObject* slot : trick->trickCards) EXPECT_EQ(slot->child_count(), 0u);
}

TEST_F(SeatFixture, ATrumpDeclaredOnAJokerKillsItAFrameLaterAndTheTrumpTakesTheTrick) {
  seat({2, true, GameMode::Katte, 100, 0});
  // The hand has no spade, so seat 3 cannot follow the 7S that leads the trick. Its play is then
  // the moment at which a trump gets declared.
  botHolds(3, "4C 6C 9D");
  trickIs("1:7S 2:JK");
  turnOf(3);
  bot(3)->start_sequence(bot(3)->turnHandler());
  // The run stops as soon as the third card is in the trick. That early stop is what lets the
  // checks below see the joker before it is killed; running for a fixed time would miss that
  // state.
  ASSERT_TRUE(driver.run_until([&] { return board->currentTrick.size() == 3; }, 2));
  EXPECT_EQ(board->Hakam, kClub);
  EXPECT_TRUE(board->currentTrick[1].CV.isJoker());  // still live in the frame of the declaration
  driver.frames(2);
  EXPECT_EQ(board->currentTrick[1].CV, CardValue::DeadJoker());
  // With the joker of seat 2 dead, the club played as trump beats the 7S, so the trick goes to 3.
  EXPECT_EQ(board->getTrickWinner(), 3);
}

// gamesBefore is the stored count before the game under test, which adds one: 4 makes it the fifth
// game. rateUs and rateUsAfter are the stored flag before and after, since showing the popup may
// change it.
struct RateCase {
  const char* name;
  int gamesBefore;
  int rateUs;
  bool popup;
  int rateUsAfter;
};

class GameOverStep : public TableFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(GameOverStep, CountsTheGameAndShowsTheRatePopupOneSecondLaterWhenDue) {
  const RateCase c = GetParam();
  UserPrefs::set_GamesPlayed(c.gamesBefore);
  UserPrefs::set_RateUs(c.rateUs);
  configure({1, false, GameMode::Katte, 100, 1});
  build(true);
  ASSERT_TRUE(runGame());
  BoardManager* b = BoardManager::instance;
  EXPECT_EQ(UserPrefs::GamesPlayed(), c.gamesBefore + 1);
  EXPECT_FALSE(b->rateUsPopup->active_self());
  // The two runs bracket the one-second delay: at 0.9 s the popup must still be hidden in every
  // case, and at 1.1 s it must match the case.
  driver.run_for(0.9);
  EXPECT_FALSE(b->rateUsPopup->active_self());
  driver.run_for(0.2);
  EXPECT_EQ(b->rateUsPopup->active_self(), c.popup);
  EXPECT_EQ(UserPrefs::RateUs(), c.rateUsAfter);
}

// The fifth game asks only a player whose flag is 0. The hundredth (99 + 1) asks even one whose
// flag is 1 and puts the flag back to 0. The sixth asks nobody.
INSTANTIATE_TEST_SUITE_P(Table, GameOverStep,
                         ::testing::Values(RateCase{"FifthGameNotRated", 4, 0, true, 0},
                                           RateCase{"FifthGameRated", 4, 1, false, 1},
                                           RateCase{"HundredthGameRated", 99, 1, true, 0},
                                           RateCase{"SixthGame", 5, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
