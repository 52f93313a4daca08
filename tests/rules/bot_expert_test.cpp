// The Expert and its sampler at every table shape: it plays only legal
// cards, never reads a card its seat cannot see, answers the same for the
// same seed, and every sampled deal agrees with what the table has shown.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "rules/bot_expert.h"
#include "rules/bot_expert_sampler.h"
#include "rules/deck.h"
#include "rules/round.h"
#include "rules/table_shape.h"

namespace zorvi {
namespace {

using testing_support::Shape;
using testing_support::shapeName;

const ExpertBudget kSmall{6, 1};

// One turn of the six strategies, as the plain game plays it.
void normalTurn(Round& round, FastRandom& random) { ASSERT_TRUE(StrategiesTurn(round, random)) << "the round refused a card"; }

// Plays a game with the Expert at the odd seats; `atExpertTurn` sees the
// round at each of its turns (before a reveal it may cause).
using Decide = std::function<ExpertTurn(const Round&, int, std::uint64_t)>;
ExpertTurn sampled(const Round& round, int seat, std::uint64_t seed) { return ExpertDecide(round, seat, kSmall, seed); }
ExpertTurn searched(const Round& round, int seat, std::uint64_t seed) { return ExpertSearch(round, seat, 24, seed); }

void playGame(const TableConfig& config, std::uint64_t seed, const std::function<void(Round&, int)>& atExpertTurn,
              const Decide& decide = sampled) {
  FastRandom random(seed);
  Round round(config, 1 + static_cast<int>(seed % static_cast<std::uint64_t>(config.noOfPlayer)), random);
  if (round.mustHide()) round.botHideCard(random);
  int turn = 0;
  while (!round.isOver()) {
    if (round.trickComplete()) {
      round.endTrick();
      continue;
    }
    const int seat = round.currentTurn();
    if (teamOf(seat) == 1) {
      normalTurn(round, random);
      if (testing::Test::HasFatalFailure()) return;
      continue;
    }
    atExpertTurn(round, seat);
    ExpertTurn t = decide(round, seat, seed + static_cast<std::uint64_t>(++turn));
    if (t.reveals) {
      ASSERT_TRUE(round.revealHiddenCard());
      round.killJokers();
      t = decide(round, seat, seed + static_cast<std::uint64_t>(turn));
      ASSERT_FALSE(t.reveals);
    }
    ASSERT_TRUE(t.card.has_value());
    ASSERT_TRUE(round.legalCards(seat).allows(*t.card)) << cardText(*t.card);
    ASSERT_TRUE(round.hand(seat).contains(*t.card)) << cardText(*t.card);
    const PlayOutcome o = round.play(seat, *t.card);
    ASSERT_EQ(o.status, RoundStatus::Ok) << roundStatusText(o.status);
    if (o.fixedHakam) round.killJokers();
  }
  EXPECT_NE(round.result().winnerTeam, 0);
}

class ExpertAtEveryShape : public testing::TestWithParam<Shape> {
 protected:
  TableConfig config() const { return TableConfig::make(GetParam().decks, GetParam().jokers, GetParam().mode); }
};

TEST_P(ExpertAtEveryShape, PlaysOnlyLegalCardsToTheEnd) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    playGame(config(), seed, [](Round&, int) {});
    if (HasFatalFailure()) return;
  }
}

TEST_P(ExpertAtEveryShape, TheTreeSearchPlaysOnlyLegalCardsToo) {
  for (std::uint64_t seed = 41; seed <= 43; ++seed) {
    playGame(config(), seed, [](Round&, int) {}, searched);
    if (HasFatalFailure()) return;
  }
}

// The same game with every card the seat cannot see dealt otherwise (a
// different deal that agrees with everything the seat sees): the same card,
// the same value, for the same seed.
TEST_P(ExpertAtEveryShape, NeverReadsACardItCannotSee) {
  int compared = 0;
  for (std::uint64_t seed = 11; seed <= 13; ++seed) {
    playGame(config(), seed, [&](Round& round, int seat) {
      if (round.legalCards(seat).opensHiddenCard) return;
      const ExpertSampler sampler(round, seat);
      FastRandom random(seed * 977 + static_cast<std::uint64_t>(round.handsPlayed()));
      SampledDeal other;
      sampler.deal(random, other);
      const Round changed(Round::Copy{}, round, seat, other.hands, other.hiddenCard);
      const ExpertTurn a = ExpertDecide(round, seat, kSmall, 99);
      const ExpertTurn b = ExpertDecide(changed, seat, kSmall, 99);
      ASSERT_EQ(a.card.has_value(), b.card.has_value());
      if (!a.card) return;
      EXPECT_EQ(cardText(*a.card), cardText(*b.card)) << "seat " << seat << " trick " << round.handsPlayed();
      EXPECT_DOUBLE_EQ(a.value, b.value);
      ++compared;
    });
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(compared, 10);
}

TEST_P(ExpertAtEveryShape, SameSeedSameCard) {
  playGame(config(), 21, [](Round& round, int seat) {
    const ExpertTurn a = ExpertDecide(round, seat, kSmall, 5);
    const ExpertTurn b = ExpertDecide(round, seat, kSmall, 5);
    EXPECT_EQ(a.card.has_value(), b.card.has_value());
    if (a.card && b.card) {
      EXPECT_EQ(*a.card, *b.card);
    }
    EXPECT_DOUBLE_EQ(a.value, b.value);
  });
}

// Every sampled deal holds exactly the cards the other seats hold (and the
// hidden card), each seat as many as it really holds, none of a suit it
// showed a void in, save the opened hidden card its owner took back.
TEST_P(ExpertAtEveryShape, SampledDealsAgreeWithThePublicKnowledge) {
  int deals = 0;
  for (std::uint64_t seed = 31; seed <= 34; ++seed) {
    playGame(config(), seed, [&](Round& round, int seat) {
      const ExpertSampler sampler(round, seat);
      std::map<int, int> real;
      for (int p = 1; p <= round.noOfPlayer(); ++p)
        if (p != seat)
          for (const CardValue& cv : round.cards(p)) ++real[Deck::cardCode(cv)];
      const bool othersHidden = round.hiddenCardDown() && round.hideCardPlayer() != seat;
      if (othersHidden) ++real[Deck::cardCode(*round.hiddenCard())];
      FastRandom random(seed);
      for (int k = 0; k < 8; ++k) {
        SampledDeal deal;
        sampler.deal(random, deal);
        ASSERT_TRUE(sampler.agrees(deal));
        std::map<int, int> dealt;
        for (int p = 1; p <= round.noOfPlayer(); ++p) {
          const BotHand& hand = deal.hands[static_cast<std::size_t>(p - 1)];
          if (p == seat) {
            EXPECT_TRUE(hand.empty());
            continue;
          }
          EXPECT_EQ(hand.total(), round.hand(p).total()) << "seat " << p;
          const bool opened = round.openedCardHeld() && p == round.hideCardPlayer();
          for (const CardValue& cv : hand.cards()) {
            ++dealt[Deck::cardCode(cv)];
            if (!(opened && cv == *round.hiddenCard())) {
              EXPECT_FALSE(round.knowledge().hasNoCard(p, cv.Suit)) << "seat " << p << " void in " << cv.Suit;
            }
          }
          if (opened) {
            EXPECT_TRUE(hand.contains(*round.hiddenCard()));
          }
        }
        EXPECT_EQ(deal.hiddenCard.has_value(), othersHidden);
        if (deal.hiddenCard) {
          EXPECT_FALSE(deal.hiddenCard->isJoker());
          ++dealt[Deck::cardCode(*deal.hiddenCard)];
        }
        EXPECT_EQ(dealt, real);
        ++deals;
      }
    });
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(deals, 50);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExpertAtEveryShape,
                         testing::Values(Shape{1, false, GameMode::Katte}, Shape{1, false, GameMode::Hide},
                                         Shape{2, true, GameMode::Katte}, Shape{2, true, GameMode::Hide},
                                         Shape{3, true, GameMode::Katte}, Shape{3, false, GameMode::Hide},
                                         Shape{4, true, GameMode::Hide}, Shape{4, false, GameMode::Katte}),
                         shapeName);

// A sampler whose seats showed voids that leave a single deal: it finds it.
TEST(ExpertSampler, FindsTheOnlyDealTheVoidsLeave) {
  RoundPosition p;
  const TableConfig config = TableConfig::make(1, false, GameMode::Katte);
  p.seat = 1;
  p.handsPlayed = 11;  // two cards each
  for (const char* c : {"2C", "3C"}) p.hand.addCard(*parseCard(c));
  // Unplayed besides the seat's: two hearts, two spades, two diamonds.
  for (const char* c : {"2C", "3C", "4H", "5H", "6S", "7S", "8D", "9D"}) p.remaining.add(*parseCard(c));
  p.knowledge.setUp(4, 1);
  p.knowledge.firstPid = 1;
  // Seat 2 holds no spade nor diamond, seat 3 no heart nor diamond.
  for (int s : {kSpade, kDiamond}) p.knowledge.addInfo(2, s);
  for (int s : {kHeart, kDiamond}) p.knowledge.addInfo(3, s);
  const Round round(config, p);
  const ExpertSampler sampler(round, 1);
  FastRandom random(3);
  for (int k = 0; k < 20; ++k) {
    SampledDeal deal;
    sampler.deal(random, deal);
    ASSERT_TRUE(sampler.agrees(deal));
    EXPECT_EQ(deal.hands[1].ranks(kHeart), (1u << 4) | (1u << 5));
    EXPECT_EQ(deal.hands[2].ranks(kSpade), (1u << 6) | (1u << 7));
    EXPECT_EQ(deal.hands[3].ranks(kDiamond), (1u << 8) | (1u << 9));
  }
}

TEST(ExpertLevel, ReadsExpertAndEverythingElseAsNormal) {
  EXPECT_EQ(botLevelFromText("Expert"), BotLevel::Expert);
  for (const char* other : {"Normal", "", "expert", "Expert ", "2"}) EXPECT_EQ(botLevelFromText(other), BotLevel::Normal) << other;
  EXPECT_EQ(botLevelText(BotLevel::Expert), "Expert");
  EXPECT_EQ(botLevelText(BotLevel::Normal), "Normal");
}

// Positions whose best card is plain: the Expert finds it and says why.
struct Case {
  const char* name;
  std::vector<const char*> hand;
  std::vector<std::pair<int, const char*>> trick;
  int seat;
  const char* card;
  ExpertReason reason;
};

class ExpertChooses : public testing::TestWithParam<Case> {};

TEST_P(ExpertChooses, TheCardAndItsReason) {
  const Case& c = GetParam();
  const TableConfig config = TableConfig::make(1, false, GameMode::Katte);
  RoundPosition p;
  p.seat = c.seat;
  p.Hakam = kSpade;
  p.handsPlayed = 13 - static_cast<int>(c.hand.size());
  for (const char* h : c.hand) p.hand.addCard(*parseCard(h));
  RemainingCards deck;
  for (int s = kClub; s <= kSpade; ++s)
    for (int r = 2; r <= kAce; ++r) deck.add({s, r});
  p.remaining = deck;
  for (const auto& [seat, card] : c.trick) {
    p.trick.addToTrick(*parseCard(card), seat);
    p.remaining.removeFromRemainCards(*parseCard(card));
  }
  p.knowledge.setUp(4, 1);
  p.knowledge.firstPid = c.trick.empty() ? c.seat : c.trick.front().first;
  const Round round(config, p);
  const ExpertTurn t = ExpertDecide(round, c.seat, ExpertBudget{40, 1}, 1);
  ASSERT_TRUE(t.card.has_value());
  EXPECT_EQ(cardText(*t.card), c.card);
  EXPECT_EQ(expertReasonText(t.reason), std::string(expertReasonText(c.reason)));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ExpertChooses,
    testing::Values(
        // The last seat, the partner's ace holds the trick: the ten joins it.
        Case{"TenToPartner", {"10H", "3H", "4C"}, {{1, "5H"}, {2, "AH"}, {3, "6H"}}, 4, "10H",
             ExpertReason::GivesTenToPartner},
        // The last seat, an enemy's ten lies in the trick: the king takes it.
        Case{"TakesTheTen", {"KH", "3H", "4C"}, {{1, "10H"}, {2, "5H"}, {3, "JH"}}, 4, "KH",
             ExpertReason::TakesTrickWithTen},
        // Only one heart to follow with.
        Case{"OnlyCard", {"9H", "3C", "4C"}, {{1, "5H"}}, 2, "9H", ExpertReason::OnlyCard}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi
