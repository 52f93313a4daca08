/*
 * Checks which cards a human may play and how a void leads to a trump. ChangeCardState turns hand,
 * trick and trump into a mask of playable cards plus the side effects of the turn: the suit shown
 * void, opening the hidden card, or the flag that lets the next card declare trump. ChooseHakam is
 * then tested on its own with that flag and the card played.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture_cards.h"
#include "rules/legal_cards.h"

namespace zorvi {
namespace {

using testing_support::cardsOf;
using testing_support::trickOf;

// The enabled cards as their texts, in hand order.
std::string enabledOf(const std::vector<CardValue>& hand, CardMask mask) {
  // Bit i of the mask stands for hand[i]: for "JK 5C 9H" a mask of 5 gives "JK 9H".
  std::string out;
  for (std::size_t i = 0; i < hand.size(); ++i)
    if (mask & (1u << i)) out += (out.empty() ? "" : " ") + cardText(hand[i]);
  return out;
}

struct LegalCase {
  const char* name;
  const char* hand;
  const char* trick;
  int hakam;
  GameMode mode;
  // 0 where no card is hidden; otherwise the suit that becomes trump when the hidden card is
  // opened.
  int hiddenSuit;
  const char* enabled;
  int addInfo;
  bool opens;
  bool padvani;
  int hakamAfter;
};

class HumanLegalCards : public testing::TestWithParam<LegalCase> {};

TEST_P(HumanLegalCards, MarksThePlayableCards) {
  const LegalCase& c = GetParam();
  const auto hand = cardsOf(c.hand);
  const LegalCards out = ChangeCardState(hand, trickOf(c.trick), c.hakam, c.mode, c.hiddenSuit);
  EXPECT_EQ(enabledOf(hand, out.enabled), c.enabled);
  EXPECT_EQ(out.addInfo, c.addInfo);
  EXPECT_EQ(out.opensHiddenCard, c.opens);
  EXPECT_EQ(out.setsHakamPadvani, c.padvani);
  EXPECT_EQ(out.Hakam, c.hakamAfter);
}

constexpr GameMode K = GameMode::Katte, H = GameMode::Hide;
// A led dead joker has no suit to follow, so the human counts as void even when holding clubs. In
// Hide, a void with no trump opens the hidden card at once: with clubs hidden, "JK 5C 7C 9D" loses
// only the 9D, but a hand without clubs or jokers keeps every card.
INSTANTIATE_TEST_SUITE_P(
    Rules, HumanLegalCards,
    testing::Values(
        LegalCase{"LeadAnythingButAJoker", "JK 5C 9H", "", 0, K, 0, "5C 9H", kNoSuit, false, false, 0},
        LegalCase{"LeadFromJokersOnly", "JK JK", "", 2, K, 0, "JK JK", kNoSuit, false, false, 2},
        LegalCase{"JokerLedAnything", "JK 5C 9H", "1:JK", 0, K, 0, "JK 5C 9H", kNoSuit, false, false, 0},
        LegalCase{"FollowOrJoker", "JK 5C 9S KS 2H", "1:4S", 3, K, 0, "JK 9S KS", kNoSuit, false, false, 3},
        LegalCase{"VoidWithTrumpKnown", "5C 9H", "1:4S", 3, K, 0, "5C 9H", kSpade, false, false, 3},
        LegalCase{"DeadJokerLedIsAVoid", "JK 5C 9H", "1:XJ 2:3C", 1, K, 0, "JK 5C 9H", kDeadSuit, false, false, 1},
        LegalCase{"KatteVoidDeclares", "5C 9D", "1:4S", 0, K, 0, "5C 9D", kSpade, false, true, 0},
        LegalCase{"HideVoidOpensAndMustTrump", "JK 5C 7C 9D", "1:4H", 0, H, kClub, "JK 5C 7C", kHeart, true, false, kClub},
        LegalCase{"HideVoidNoTrumpAnything", "5D 9D", "1:4H", 0, H, kClub, "5D 9D", kHeart, true, false, kClub}),
    [](const testing::TestParamInfo<LegalCase>& info) { return info.param.name; });

TEST(HumanLegalCards, EnableHelpers) {
  const auto hand = cardsOf("JK 5C");
  // With false, jokers are left out as long as another card can be played.
  EXPECT_EQ(enabledOf(hand, enableCards(hand, false)), "5C");
  EXPECT_EQ(enabledOf(hand, enableCards(hand, true)), "JK 5C");
  EXPECT_EQ(enabledOf(hand, enableOnlyThis(hand, kClub)), "JK 5C");
  // Same text as for clubs, but for another reason: no heart is held, so the whole hand is enabled
  // instead of the joker alone.
  EXPECT_EQ(enabledOf(hand, enableOnlyThis(hand, kHeart)), "JK 5C");
  const auto one = cardsOf("9H");
  EXPECT_EQ(enabledOf(one, enableCards(one, false)), "9H");
}

// A joker has no suit to declare, so the flag stays up for a later card. Once a trump is known the
// flag is cleared without touching it: with spades fixed, 5D leaves spades as trump and shows
// nothing.
TEST(HumanDeclaresTrump, SuitDeclaresJokerWaitsAndTheFlagLapses) {
  struct Case {
    const char* name;
    const char* card;
    int hakam;
    bool padvani;
    int hakamAfter;
    bool padvaniAfter;
    bool show;
  };
  const Case cases[] = {
      {"DiamondDeclares", "5D", 0, true, kDiamond, false, true},
      {"JokerDeclaresNothing", "JK", 0, true, 0, true, false},
      {"NoFlagNoDeclaration", "5D", 0, false, 0, false, false},
      // Another seat fixed the trump after the human's joker: no second trump.
      {"LapsesOnceTrumpKnown", "5D", kSpade, true, kSpade, false, false},
  };
  for (const Case& c : cases) {
    const HakamChoice h = ChooseHakam(testing_support::cardOf(c.card), c.hakam, c.padvani);
    EXPECT_EQ(h.Hakam, c.hakamAfter) << c.name;
    EXPECT_EQ(h.hakamPadvani, c.padvaniAfter) << c.name;
    EXPECT_EQ(h.showHakam, c.show) << c.name;
  }
}

}  // namespace
}  // namespace zorvi
