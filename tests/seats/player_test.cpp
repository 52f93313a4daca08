// The human seat: legal-card marking and its looks, clicks, trump
// declaration, the hidden card.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "rules/hidden_card_choice.h"

#include "scenes/seat_fixture.h"
#include "scenes/autoplay.h"
#include "engine/ui.h"
#include "table/hakam_manager.h"

namespace zorvi::game::testing {
using engine::Image;
using engine::first_label;
namespace {

using engine::GameObject;

// hakam is the trump fixed before the human's turn, 0 for none, and trumpAfter the trump once the
// turn has begun. They differ only where a void human has a hidden card opened: the three of clubs
// takes 0 to 1. The enabled string lists the cards in hand order.
struct LegalCase {
  const char* name;
  GameMode mode;
  int hakam;
  const char* hand;
  const char* trick;
  const char* enabled;
  int trumpAfter;
};

class HumanLegalCards : public SeatFixture, public ::testing::WithParamInterface<LegalCase> {};

TEST_P(HumanLegalCards, MarksTheLegalCardsAndLocksTheOthers) {
  const LegalCase c = GetParam();
  seat({2, true, c.mode, 100, 0});
  humanHolds(c.hand);
  botHolds(1, "3C 9D");
  trickIs(c.trick);
  if (c.mode == GameMode::Hide) {
    // Seat 1 hid the three of clubs.
    bot(1)->OnHideCard(bot(1)->findCard(*parseCard("3C")));
    // The Round must be told of the same hider and card as the table, since opening that card is
    // what fixes the trump.
    turnOf(4, c.hakam, 1, "3C");
  } else {
    turnOf(4, c.hakam);
  }
  // No frame is driven before the checks, so the locks and the opened trump must be in place as
  // soon as the handler starts.
  human->start_sequence(human->turnHandler());
  EXPECT_EQ(enabledCards(), c.enabled);
  EXPECT_EQ(board->Hakam, c.trumpAfter);
  for (auto* g : human->handCards) {
    Card* card = cardOf(g);
    // What is left is a locked card, which must both look grey and refuse clicks; either one alone
    // would mislead the player.
    if (Player::looksEnabled(g)) continue;
    EXPECT_EQ(card->cardImage->tint, (engine::Color{180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1}));
    EXPECT_FALSE(card->button->interactable);
  }
}

// After a lead of 7S, "JK 4C 9S KS 2H" may play its spades or the joker. A void hand in Hide mode
// opens 3C first: "JK 4C 9C 9H" is then held to clubs or the joker, while "JK 9D 9H" has no club
// and may play anything. A dead joker in front leaves the hand free, even with 5D after it.
INSTANTIATE_TEST_SUITE_P(
    Seat, HumanLegalCards,
    ::testing::Values(
        LegalCase{"LeadNoJoker", GameMode::Katte, 0, "JK 4C 9H", "", "4C 9H", 0},
        LegalCase{"LeadFromJokersOnly", GameMode::Katte, 0, "JK JK", "", "JK JK", 0},
        LegalCase{"JokerLedAnything", GameMode::Katte, 2, "JK 4C 9H", "1:JK", "JK 4C 9H", 2},
        LegalCase{"DeadJokerLedAnything", GameMode::Katte, 2, "JK 4C 9H", "1:XJ 2:5D", "JK 4C 9H", 2},
        LegalCase{"FollowSuitOrJoker", GameMode::Katte, 0, "JK 4C 9S KS 2H", "3:7S", "JK 9S KS", 0},
        LegalCase{"VoidWithTrumpKnownAnything", GameMode::Katte, 1, "4C 9H", "3:7S", "4C 9H", 1},
        LegalCase{"VoidKatteNoTrumpAnything", GameMode::Katte, 0, "4C 9H", "3:7S", "4C 9H", 0},
        LegalCase{"VoidHideRevealsTrumpOrJoker", GameMode::Hide, 0, "JK 4C 9C 9H", "3:7S", "JK 4C 9C", 1},
        LegalCase{"VoidHideRevealNoTrumpAnything", GameMode::Hide, 0, "JK 9D 9H", "3:7S", "JK 9D 9H", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Jokers come first, then the suits, each from its lowest card. The children of the hand area are
// read separately because the display has an order of its own, which must follow handCards.
TEST_F(SeatFixture, SortingTheHandPutsItAndItsDisplayInCardOrder) {
  seat({2, true, GameMode::Katte, 100, 0});
  for (CardValue cv : cards("KS JK 9H 4C 2C")) human->addCard(cv);
  human->SortHand();
  std::string order, shown;
  for (auto* g : human->handCards) order += cardText(cardOf(g)->CV) + " ";
  for (const auto& g : human->handTransform->children()) shown += cardText(cardOf(g.get())->CV) + " ";
  EXPECT_EQ(order, "JK 2C 4C 9H KS ");
  EXPECT_EQ(shown, order);
  // The comparison is three-way: 2C before 4C is negative, KS after the joker positive, a card
  // against itself zero.
  EXPECT_LT(Player::SortCards(human->handCards[1], human->handCards[2]), 0);
  EXPECT_GT(Player::SortCards(human->handCards[4], human->handCards[0]), 0);
  EXPECT_EQ(Player::SortCards(human->handCards[3], human->handCards[3]), 0);
}

TEST_F(SeatFixture, ADisabledCardCannotBeClickedAndAnEnabledOnePlaysOnce) {
  seat({2, true, GameMode::Katte, 100, 0});
  humanHolds("4C 9S KS");
  trickIs("3:7S");
  turnOf(4);
  auto h = human->start_sequence(human->turnHandler());
  GameObject* club = human->handCards[0];
  driver.click(cardOf(club)->button);
  driver.frame();
  EXPECT_TRUE(board->currentTrick.size() == 1 && human->handCards.size() == 3);
  GameObject* king = human->handCards[2];
  driver.click(cardOf(king)->button);
  // This is the 9S, legal after 7S, so its suit gives no ground to refuse it: the turn is already
  // spent. Index 1 names it whether or not the king has left index 2.
  driver.click(cardOf(human->handCards[1])->button);  // a second click in the same turn
  driver.frame();
  ASSERT_EQ(board->currentTrick.size(), 2);
  EXPECT_EQ(cardText(board->currentTrick[1].CV), "KS");
  EXPECT_EQ(human->handCards.size(), 2u);
  driver.frame();
  EXPECT_FALSE(h.running());
}

TEST_F(SeatFixture, AClickOnABotsCardPlaysNothing) {
  seat({2, true, GameMode::Katte, 100, 0});
  humanHolds("4C 9S");
  botHolds(2, "AS");
  turnOf(4);
  human->start_sequence(human->turnHandler());
  driver.click(cardOf(bot(2)->findCard(*parseCard("AS")))->button);
  driver.frame();
  EXPECT_TRUE(board->currentTrick.empty());
  // The flag matters as much as the empty trick: were it set, the stray click would have used up
  // the human's turn.
  EXPECT_FALSE(human->isPlayed);
}

TEST_F(SeatFixture, ALockedJokerStaysLockedWhenTheHandOpensDuringTheTurn) {
  seat({2, true, GameMode::Katte, 100, 0});
  for (CardValue cv : cards("JK 4C 9H 2D")) {
    human->addCard(cv);  // face down, as dealt
    // The Round takes the seat's hand from held, so each card goes in both places; otherwise the
    // legal cards would be worked out for a different hand.
    held[4].push_back(cv);
  }
  turnOf(4);
  // The round's handler starts the human's lead before the seat opens its hand.
  human->start_sequence(human->turnHandler());
  human->OnCardDealt();
  driver.run_for(1);
  // Opening the hand also sorts it, hence 2D before 9H. The joker stays out because a leader with
  // other cards may not lead it.
  EXPECT_EQ(enabledCards(), "4C 2D 9H");
  for (auto* g : human->handCards) EXPECT_TRUE(cardOf(g)->isFaceUp);
}

TEST_F(SeatFixture, TheHumansTrumpCallLapsesOnceAnotherSeatFixedTheTrump) {
  seat({2, true, GameMode::Katte, 100, 0});
  humanHolds("JK 9H 4H");
  trickIs("3:7S");
  turnOf(4);
  human->start_sequence(human->turnHandler());
  EXPECT_TRUE(human->hakamPadvani);
  EXPECT_TRUE(human->chatBox->active_self());
  EXPECT_EQ(first_label(human->chatBox)->text, "It's Time For Hakam");
  driver.click(cardOf(human->handCards[0])->button);  // the joker declares nothing
  driver.frames(2);
  EXPECT_EQ(board->Hakam, 0);
  EXPECT_TRUE(human->hakamPadvani);
  driver.run_for(1.3);
  EXPECT_FALSE(human->chatBox->active_self());  // the bubble shows 1.25 s

  // A bot declared diamonds meanwhile; the human's flag was set by its joker.
  held[4] = cards("9H 4H");
  trick.clear();
  trickIs("1:5C");
  turnOf(4, kDiamond);
  human->start_sequence(human->turnHandler());
  driver.click(cardOf(human->handCards[0])->button);  // a heart
  driver.frames(3);
  // The call was still pending from the first trick, yet the heart must not replace diamonds;
  // playing it only clears the flag.
  EXPECT_EQ(board->Hakam, kDiamond);
  EXPECT_FALSE(human->hakamPadvani);
}

// Void in spades with no trump fixed, the human declares by the card it plays: 9D makes diamonds
// the trump and ends the call.
TEST_F(SeatFixture, TheHumansDeclaringCardFixesItsSuitAndShowsTheBadge) {
  seat({2, true, GameMode::Katte, 100, 0});
  humanHolds("9D 4H");
  trickIs("3:7S");
  turnOf(4);
  human->start_sequence(human->turnHandler());
  driver.click(cardOf(human->handCards[0])->button);
  driver.frames(2);
  EXPECT_EQ(board->Hakam, kDiamond);
  EXPECT_FALSE(human->hakamPadvani);
  EXPECT_TRUE(HakamManager::instance->hakamDisplay->active_self());
  EXPECT_EQ(HakamManager::instance->hakamDisplay->child(0)->get_component<Image>()->picture, "badge/2");
}

// A seed whose deal gives seat `seat` a joker.
std::uint64_t seedWithJokerAt(int seat, int dealer) {
  // The search has no upper limit, so the table needs jokers in its deck. It also reads the
  // current table configuration, so seat() must run first for the seed to give the same deal on
  // the table.
  for (std::uint64_t seed = 1;; ++seed) {
    FastRandom random(seed);
    Round r(Dealer::tableConfig(), dealer, random);
    if (r.hand(seat).size(kJokerSuit) > 0) return seed;
  }
}

TEST_F(SeatFixture, TheHumanHidesAChosenCardAndGetsItBackWhenRevealed) {
  seat({3, true, GameMode::Hide, 100, 0});
  dealt(6, seedWithJokerAt(6, 6));
  human->start_sequence(human->HideCard());
  driver.frame();
  EXPECT_EQ(board->hideCardPlayer, 6);
  GameObject* joker = nullptr;
  for (GameObject* g : human->handCards)
    if (cardOf(g)->isJoker()) joker = g;
  ASSERT_NE(joker, nullptr);
  driver.click(cardOf(joker)->button);  // a joker: another card is hidden
  driver.run_for(1.5);
  ASSERT_NE(human->hiddenCard, nullptr);
  EXPECT_FALSE(cardOf(human->hiddenCard)->isJoker());
  EXPECT_FALSE(cardOf(human->hiddenCard)->isFaceUp);
  EXPECT_EQ(human->hiddenCard->parent(), human->hiddenCardTransform);
  // One of the thirteen dealt cards now lies beside the seat.
  EXPECT_EQ(human->handCards.size(), 12u);
  for (auto* g : human->handCards) EXPECT_TRUE(cardOf(g)->isFaceUp);
  EXPECT_EQ(board->round()->hiddenCard(), cardOf(human->hiddenCard)->CV);

  const int suit = cardOf(human->hiddenCard)->CV.Suit;
  board->OpenHiddenCard();
  EXPECT_EQ(board->Hakam, suit);  // at once
  // The trump changes at once but the card takes time to fly back: still 12 cards after 2.0 s, 13
  // after 2.3 s.
  driver.run_for(2.0);
  EXPECT_EQ(human->handCards.size(), 12u);
  driver.run_for(0.3);  // back in the hand about 2.1 s later
  EXPECT_EQ(human->handCards.size(), 13u);
  EXPECT_EQ(human->hiddenCard->parent(), human->handTransform);
}

TEST_F(SeatFixture, AHumanLeadingWithOnlyItsHiddenCardLeftHasItOpenedAndPlaysIt) {
  seat({2, false, GameMode::Hide, 100, 0});
  human->addCard(*parseCard("7H"));
  // The card lies hidden beside the seat; the Round knows it as hidden.
  GameObject* g = human->handCards[0];
  // These steps set up by hand what hiding a card leaves behind: the seat remembers it, it is face
  // down, and it is no longer among handCards.
  human->hiddenCard = g;
  cardOf(g)->isFaceUp = false;
  human->handCards.clear();
  human->start_sequence(human->animateHiddenCard(g));
  driver.run_for(1);
  // Twelve tricks are over, so this is the last one, and held stays empty because the Round counts
  // 7H as hidden, not in the hand.
  turnOf(4, 0, 4, "7H", 12);
  GameObject* seatObject = human->game_object();
  // The handler opens the card but still waits for a click to throw it; the autoplayer supplies
  // that click, and its count shows the card went that way.
  auto* autoplay = seatObject->add_component<AutoPlayer>();
  auto h = human->start_sequence(human->turnHandler());
  EXPECT_EQ(board->Hakam, kHeart);
  ASSERT_TRUE(driver.run_until([&] { return !h.running(); }, 5));
  EXPECT_EQ(cardText(board->currentTrick[0].CV), "7H");
  EXPECT_GE(autoplay->clicks, 1);
}


// The joker picked to hide gives way to a card drawn from the whole hand,
// drawn again while it lands on a joker.
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {}
  // A draw past the script fails the test but returns 0 instead of reading outside the list, and
  // is still counted, so used() shows the excess.
  int Range(int min, int maxExclusive) override {
    EXPECT_EQ(min, 0);
    EXPECT_LT(next_, draws_.size());
    const int d = next_ < draws_.size() ? draws_[next_] : 0;
    ++next_;
    EXPECT_LT(d, maxExclusive);
    return d;
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

// chosen is an index into the hand, not a card, and is empty when there is no card but jokers.
struct HiddenChoiceCase {
  const char* name;
  const char* hand;
  std::vector<int> draws;
  std::optional<int> chosen;
};

class HiddenCardInsteadOfAJoker : public ::testing::TestWithParam<HiddenChoiceCase> {};

TEST_P(HiddenCardInsteadOfAJoker, DrawsUntilItIsNoJoker) {
  const HiddenChoiceCase c = GetParam();
  ScriptedDraws random(c.draws);
  std::vector<CardValue> hand;
  std::istringstream in(c.hand);
  for (std::string word; in >> word;) hand.push_back(*parseCard(word));
  EXPECT_EQ(zorvi::GetAnyCardThanJoker(hand, random), c.chosen);
  // The count must match exactly: fewer draws would mean it settled early, more that it drew again
  // after finding a good card.
  EXPECT_EQ(random.used(), c.draws.size());
}

// In "JK 2H JK" the draws 0, 2 and 0 land on jokers and 1 gives the 2H. A hand of jokers alone
// must be recognised without drawing, since redrawing would never end.
INSTANTIATE_TEST_SUITE_P(Seat, HiddenCardInsteadOfAJoker,
                         ::testing::Values(HiddenChoiceCase{"FirstDraw", "JK 2H 5S", {2}, 2},
                                           HiddenChoiceCase{"PastTheJokers", "JK 2H JK", {0, 2, 0, 1}, 1},
                                           HiddenChoiceCase{"OnlyJokers", "JK JK", {}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
