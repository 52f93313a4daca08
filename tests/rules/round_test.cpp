// One game through Round: the trick's winner kept as cards come and as the
// jokers die, plays refused without a trace, the hidden card's turns, and
// playouts over every shape with a human seat choosing at random among its
// legal cards and the bots through their two-step turn.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "fixture_cards.h"
#include "rules/round.h"

namespace zorvi {
namespace {

using testing_support::cardOf;
using testing_support::cardsOf;

// A position where each seat holds exactly the cards of `hands` ("1:KS 2:JK
// 2:9C ..."), seat `first` to play, nothing else known.
RoundPosition positionOf(const TableConfig& config, int first, const std::string& hands, int hakam = 0) {
  RoundPosition p;
  p.seat = first;
  p.Hakam = hakam;
  // The knowledge is sized for this table before a play is made, because the round records each
  // seat's missing suits in it.
  p.knowledge.setUp(config.noOfPlayer, config.deckCount);
  p.knowledge.firstPid = first;
  std::istringstream in(hands);
  std::string word;
  while (in >> word) {
    // "2:9C" splits at the colon into seat 2 and card 9C. Seats count from 1 and the array of
    // hands from 0, so the card goes to index 1. A seat named in several words collects several
    // cards.
    const auto colon = word.find(':');
    p.hands[static_cast<std::size_t>(std::stoi(word.substr(0, colon)) - 1)].addCard(cardOf(word.substr(colon + 1)));
  }
  // Taken after the loop: a copy made earlier would lack the cards still to be read for the first
  // seat.
  p.hand = p.hands[static_cast<std::size_t>(first - 1)];
  return p;
}

// --- The trick's winner, card by card -------------------------------------

struct TrickCase {
  const char* name;
  int decks;
  GameMode mode;
  int hakam;           // the trump before the trick
  const char* hidden;  // Hide mode: seat 1's hidden card, "" for none
  // "S:CARD" plays by the seat on turn, in order; "K" the badge
  // (killJokers); "=S" the winner so far must be seat S.
  const char* steps;
  // The seat that takes the finished trick, and so the one that must lead the next.
  int winner;
  // The trump once the last step is done: the one given in `hakam`, or the one a void fixed during
  // the trick.
  int hakamAfter;
};

class RoundTrick : public testing::TestWithParam<TrickCase> {};

// The steps are read twice: once to deal each seat the card it will play, once to drive the round.
// A case therefore needs no separate list of hands, and a seat that plays off suit is void by
// construction.
TEST_P(RoundTrick, WinnerKeptAsCardsComeAndJokersDie) {
  const TrickCase& c = GetParam();
  // Jokers are in the configuration even for cases that play none. The number of decks sets the
  // number of seats: four plays complete a trick with two decks, six with three.
  const TableConfig config = TableConfig::make(c.decks, true, c.mode);
  // Each seat holds the one card it plays: it follows, or it is void.
  std::string hands;
  {
    // Only words with a colon are cards. "1:KS 2:JK =2 3:2C =2 K =3 4:9S" leaves the hands "1:KS
    // 2:JK 3:2C 4:9S".
    std::istringstream in(c.steps);
    std::string w;
    while (in >> w)
      if (w.find(':') != std::string::npos) hands += w + " ";
  }
  RoundPosition p = positionOf(config, 1, hands, c.hakam);
  // The hidden card is laid down apart from the hands, so seat 1 can lead its one card while the
  // hidden one stays closed.
  if (*c.hidden) {
    p.hiddenCard = cardOf(c.hidden);
    p.hiddenBy = 1;
  }
  Round round(config, p);
  std::istringstream in(c.steps);
  std::string w;
  while (in >> w) {
    if (w == "K") {
      round.killJokers();
    } else if (w[0] == '=') {
      // Checks the winner in mid-trick, where a joker's life or death shows. The final winner
      // alone would not tell when the change came.
      EXPECT_EQ(round.trickWinner(), std::stoi(w.substr(1))) << "at " << w;
    } else {
      const int seat = std::stoi(w.substr(0, w.find(':')));
      // The play must be accepted, or the steps after it would run on a different trick from the
      // one the case describes.
      const PlayOutcome o = round.play(seat, cardOf(w.substr(w.find(':') + 1)));
      ASSERT_EQ(o.status, RoundStatus::Ok) << w << ": " << roundStatusText(o.status);
    }
    // The kept winner is the one a full scan finds.
    EXPECT_EQ(round.trickWinner(), round.trick().getTrickWinner(config.hasJoker, round.Hakam())) << "after " << w;
  }
  EXPECT_EQ(round.trickWinner(), c.winner);
  EXPECT_EQ(round.Hakam(), c.hakamAfter);
  // The case must have brought one card from each seat before the trick can be ended and its
  // winner given the lead.
  ASSERT_TRUE(round.trickComplete());
  const TrickOutcome t = round.endTrick();
  EXPECT_EQ(t.winner, c.winner);
  EXPECT_EQ(round.currentTurn(), c.winner);
  EXPECT_EQ(round.leader(), c.winner);
}

// In LaterOfEqualTrumpsWins seat 3's nine of spades matches seat 2's and takes over, and the ace
// of hearts cannot beat a trump. In JokerDiesAtTheBadge seat 2's joker leads the trick even after
// the two of clubs fixes clubs. The badge kills it, the two of clubs takes over as the only trump,
// and the nine of spades merely follows suit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrick,
    testing::Values(
        TrickCase{"LaterOfEqualTrumpsWins", 2, GameMode::Katte, kSpade, "", "1:KH 2:9S 3:9S 4:AH", 3, kSpade},
        TrickCase{"LaterOfEqualLedCardsWins", 2, GameMode::Katte, kSpade, "", "1:KH 2:KH 3:QH 4:2C", 2, kSpade},
        TrickCase{"LeaderWinsWhenNobodyFollows", 2, GameMode::Katte, kSpade, "", "1:9H 2:KC 3:AD 4:QC", 1, kSpade},
        // Katte: a joker, then the first void declares clubs; the joker is
        // live until the badge shows, dead after it.
        TrickCase{"JokerDiesAtTheBadge", 2, GameMode::Katte, 0, "", "1:KS 2:JK =2 3:2C =2 K =3 4:9S", 3, kClub},
        TrickCase{"JokerLiveWithoutTheBadge", 2, GameMode::Katte, 0, "", "1:KS 2:JK 3:2C 4:9S", 2, kClub},
        TrickCase{"JokerAfterTheTrumpIsLive", 2, GameMode::Katte, kSpade, "", "1:KH 2:AS 3:JK 4:QH", 3, kSpade},
        TrickCase{"JokerAfterTheBadgeInTheSameTrick", 2, GameMode::Katte, 0, "", "1:KS 2:2C K 3:JK 4:AC", 3, kClub},
        TrickCase{"SecondLiveJokerWins", 3, GameMode::Katte, kSpade, "", "1:KH 2:JK 3:JK 4:AS 5:2H 6:3H", 3, kSpade},
        // Hide: the void opens seat 1's hidden spade: the led suit is the
        // trump now and the cards already down count as trumps.
        TrickCase{"RevealedTrumpIsTheLedSuit", 2, GameMode::Hide, 0, "9S", "1:KS 2:AS 3:2C K 4:QS", 2, kSpade},
        TrickCase{"RevealKillsTheJokerAtTheBadge", 2, GameMode::Hide, 0, "9D", "1:KS 2:JK 3:2C =2 K =1 4:9S", 1, kDiamond}),
    [](const testing::TestParamInfo<TrickCase>& info) { return std::string(info.param.name); });

// --- Refused plays ---------------------------------------------------------

struct RefusedCase {
  const char* name;
  GameMode mode;
  int hakam;
  const char* hands;   // seat 1 leads
  const char* before;  // plays made first
  const char* hidden;  // seat 2's hidden card, "" for none
  // The seat that tries the refused play. It need not be the seat on turn: OutOfTurn sends seat 3
  // while seat 2 is due.
  int seat;
  const char* card;
  // The exact reason expected, so a play refused on other grounds fails the case.
  RoundStatus status;
};

class RoundRefuses : public testing::TestWithParam<RefusedCase> {};

// A refusal must leave the round as it was, since a caller may try another card straight after.
// The test notes the state after the opening plays, makes the one bad play and compares.
TEST_P(RoundRefuses, RefusedPlayChangesNothing) {
  const RefusedCase& c = GetParam();
  const TableConfig config = TableConfig::make(2, true, c.mode);
  RoundPosition p = positionOf(config, 1, c.hands, c.hakam);
  if (*c.hidden) {
    p.hiddenCard = cardOf(c.hidden);
    p.hiddenBy = 2;
  }
  Round round(config, p);
  std::istringstream in(c.before);
  std::string w;
  while (in >> w) {
    const int seat = std::stoi(w.substr(0, w.find(':')));
    // A setup play that failed would leave another position, and the refusal below would then test
    // something else.
    ASSERT_EQ(round.play(seat, cardOf(w.substr(w.find(':') + 1))).status, RoundStatus::Ok) << w;
  }
  // Read before the attempt, as there is no copy of the round to compare with afterwards.
  const int trickBefore = round.trick().size(), turn = round.currentTurn(), hakam = round.Hakam();
  const int held = round.hand(c.seat).total();
  const bool down = round.hiddenCardDown();
  EXPECT_EQ(round.play(c.seat, cardOf(c.card)).status, c.status);
  EXPECT_EQ(round.trick().size(), trickBefore);
  EXPECT_EQ(round.currentTurn(), turn);
  EXPECT_EQ(round.Hakam(), hakam);
  EXPECT_EQ(round.hand(c.seat).total(), held);
  // A void seat's play can open the hidden card, so a refused one must leave it closed.
  EXPECT_EQ(round.hiddenCardDown(), down);
  // A seat shows it is void by an accepted play off the led suit. In RevealerMustPlayTheTrump seat
  // 3 has no clubs, yet its refused king of diamonds must not record that.
  EXPECT_EQ(round.knowledge().noCardsBits(c.seat), 0);
}

// Each position is built to isolate its reason. In CardNotHeld the ace of clubs would follow suit,
// so only its absence from the hand refuses it. In OutOfTurn seat 3 holds the queen of clubs and
// would follow with it, so only the turn is wrong. In RevealerMustPlayTheTrump the hidden five of
// spades would make spades the trump, and seat 3 holds the two of spades, so its diamond is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundRefuses,
    testing::Values(
        RefusedCase{"LeadingAJokerWithOtherCards", GameMode::Katte, 0, "1:JK 1:9C", "", "", 1, "JK", RoundStatus::NotLegal},
        RefusedCase{"NotFollowingWhileHoldingTheSuit", GameMode::Katte, 0, "1:9C 2:KC 2:AH", "1:9C", "", 2, "AH",
                    RoundStatus::NotLegal},
        RefusedCase{"CardNotHeld", GameMode::Katte, 0, "1:9C 2:KC", "1:9C", "", 2, "AC", RoundStatus::NotInHand},
        RefusedCase{"OutOfTurn", GameMode::Katte, 0, "1:9C 2:KC 3:QC", "1:9C", "", 3, "QC", RoundStatus::NotYourTurn},
        // The void would open the hidden club: a club must follow.
        RefusedCase{"RevealerMustPlayTheTrump", GameMode::Hide, 0, "1:9C 2:QC 3:2S 3:KD", "1:9C 2:QC", "5S", 3, "KD",
                    RoundStatus::NotLegal},
        RefusedCase{"TrickCompleteUntilEnded", GameMode::Katte, kSpade, "1:9C 2:QC 3:KC 4:AC 1:2H", "1:9C 2:QC 3:KC 4:AC",
                    "", 1, "2H", RoundStatus::TrickComplete},
        RefusedCase{"HiddenCardNotYetOpen", GameMode::Hide, 0, "1:9C 2:QC 2:KS", "1:9C", "AD", 2, "AD",
                    RoundStatus::NotInHand}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi

namespace zorvi {
namespace {

// --- The marking of a turn ---------------------------------------------------

TEST(RoundMarking, KatteVoidDeclaresAndAJokerKeepsTheFlag) {
  const TableConfig config = TableConfig::make(2, true, GameMode::Katte);
  // Seat 2 is void in spades with a joker and diamonds.
  Round round(config, positionOf(config, 1, "1:KS 1:2H 2:JK 2:9D 3:QS 3:3H 4:AS 4:4H"));
  ASSERT_EQ(round.play(1, cardOf("KS")).status, RoundStatus::Ok);
  const LegalPlay legal = round.legalCards(2);
  EXPECT_TRUE(legal.setsHakamPadvani);
  // addInfo carries the led suit the seat turns out to lack, which is what the play then records
  // in the knowledge.
  EXPECT_EQ(legal.addInfo, kSpade);
  // Five bits set: a void seat with no trump fixed may play from the four suits or the jokers.
  EXPECT_EQ(legal.suits, 0x1F);
  // The joker declares nothing: the flag stays for the seat's next card.
  PlayOutcome o = round.play(2, cardOf("JK"));
  EXPECT_FALSE(o.fixedHakam);
  EXPECT_TRUE(round.hakamPadvani(2));
  // The void is noted at once, though the joker left the trump open.
  EXPECT_TRUE(round.knowledge().hasNoCard(2, kSpade));
  ASSERT_EQ(round.play(3, cardOf("QS")).status, RoundStatus::Ok);
  ASSERT_EQ(round.play(4, cardOf("AS")).status, RoundStatus::Ok);
  // No trump was fixed and no badge shown, so the joker is still live and beats the ace of spades.
  EXPECT_EQ(round.endTrick().winner, 2);
  // Seat 2 leads the diamond: it declares diamonds.
  o = round.play(2, cardOf("9D"));
  EXPECT_TRUE(o.fixedHakam);
  EXPECT_EQ(round.Hakam(), kDiamond);
  EXPECT_EQ(round.hakamBy(), 2);
  // The flag outlived the end of the trick, and is spent once the declaration is made.
  EXPECT_FALSE(round.hakamPadvani(2));
}

TEST(RoundMarking, HideVoidOpensTheHiddenCardAndOnlyTrumpsFollow) {
  const TableConfig config = TableConfig::make(2, true, GameMode::Hide);
  RoundPosition p = positionOf(config, 1, "1:9C 2:QC 3:2S 3:KD 3:JK 4:AC");
  // Seat 2 still has a club to follow with, so the card it hid is closed when the turn reaches
  // seat 3, who is void in clubs.
  p.hiddenCard = cardOf("5S");
  p.hiddenBy = 2;
  Round round(config, p);
  ASSERT_EQ(round.play(1, cardOf("9C")).status, RoundStatus::Ok);
  ASSERT_EQ(round.play(2, cardOf("QC")).status, RoundStatus::Ok);
  LegalPlay legal = round.legalCards(3);
  EXPECT_TRUE(legal.opensHiddenCard);
  // The marking already names the trump that the reveal will bring, before the card is opened.
  // That is how it can refuse the king of diamonds, which a void seat could otherwise throw.
  EXPECT_EQ(legal.Hakam, kSpade);
  EXPECT_TRUE(legal.allows(cardOf("2S")));
  EXPECT_TRUE(legal.allows(cardOf("JK")));
  EXPECT_FALSE(legal.allows(cardOf("KD")));
  // The scene opens it at the start of the turn: the marking stays.
  ASSERT_TRUE(round.revealHiddenCard());
  EXPECT_EQ(round.Hakam(), kSpade);
  EXPECT_TRUE(round.hakamByReveal());
  // Opening the card returns it to the hand of the seat that hid it, where it can be played like
  // the others.
  EXPECT_TRUE(round.hand(2).contains(cardOf("5S")));
  legal = round.legalCards(3);
  EXPECT_FALSE(legal.allows(cardOf("KD")));
  EXPECT_TRUE(legal.allows(cardOf("2S")));
  // The duty to play a trump outlives the separate reveal: seat 3 cannot escape it by having the
  // card opened first.
  EXPECT_EQ(round.play(3, cardOf("KD")).status, RoundStatus::NotLegal);
  ASSERT_EQ(round.play(3, cardOf("2S")).status, RoundStatus::Ok);
  EXPECT_TRUE(round.knowledge().hasNoCard(3, kClub));
  // The next seat is bound by nothing more than the led suit.
  EXPECT_TRUE(round.legalCards(4).allows(cardOf("AC")));
  ASSERT_EQ(round.play(4, cardOf("AC")).status, RoundStatus::Ok);
  // The two of spades is a trump, so it beats the ace of clubs.
  EXPECT_EQ(round.endTrick().winner, 3);
}

TEST(RoundMarking, HiderWhoseLastCardIsHiddenOpensAndPlaysIt) {
  const TableConfig config = TableConfig::make(1, false, GameMode::Hide);
  // The hider reaches its last card in two ways: leading the trick, or following to a king of
  // spades it cannot match. Both must open the card.
  for (const bool leads : {true, false}) {
    // Seat 2 hid the 7 of hearts and holds nothing else.
    RoundPosition p = positionOf(config, leads ? 2 : 1, leads ? "3:2C 4:3C 1:4C" : "1:KS 3:2S 4:3S");
    p.hiddenCard = cardOf("7H");
    p.hiddenBy = 2;
    // Twelve tricks are behind, so this is the last of the thirteen and each seat is down to one
    // card.
    p.handsPlayed = 12;
    Round round(config, p);
    if (!leads) {
      ASSERT_EQ(round.play(1, cardOf("KS")).status, RoundStatus::Ok);
    }
    const LegalPlay legal = round.legalCards(2);
    EXPECT_TRUE(legal.opensHiddenCard) << leads;
    EXPECT_TRUE(legal.allows(cardOf("7H")));
    // No call to revealHiddenCard comes first: play itself opens the card when it is the seat's
    // last. A hider with other cards gets NotInHand for the same attempt, as the refused plays
    // above show.
    const PlayOutcome o = round.play(2, cardOf("7H"));
    ASSERT_EQ(o.status, RoundStatus::Ok) << roundStatusText(o.status);
    EXPECT_TRUE(o.revealed);
    EXPECT_EQ(round.Hakam(), kHeart);
    EXPECT_FALSE(round.hiddenCardDown());
    // The opened card must not stay behind in the hand after it has been played.
    EXPECT_TRUE(round.hand(2).empty());
  }
}

TEST(RoundMarking, BotHiderWithOnlyTheHiddenCardRevealsThenThrowsIt) {
  const TableConfig config = TableConfig::make(1, false, GameMode::Hide);
  RoundPosition p = positionOf(config, 2, "3:2C 4:3C 1:4C");
  p.hiddenCard = cardOf("7H");
  p.hiddenBy = 2;
  p.handsPlayed = 12;
  Round round(config, p);
  FastRandom random(1);
  const BotDecision d = round.decideBotTurn(2, random);
  // The first step only asks for the reveal. The card is chosen in the second step, once it is
  // back in the hand.
  EXPECT_TRUE(d.reveals);
  ASSERT_TRUE(round.revealHiddenCard());
  const BotDecision t = round.botThrowCard(2, random);
  ASSERT_TRUE(t.card);
  EXPECT_EQ(*t.card, cardOf("7H"));
  EXPECT_EQ(round.play(2, *t.card).status, RoundStatus::Ok);
  // Zero means the strategy found the card itself rather than falling back on a substitute.
  EXPECT_EQ(round.fallbacks(), 0);
}

TEST(RoundHide, DealtHideRoundWaitsForTheHiddenCard) {
  const TableConfig config = TableConfig::make(2, true, GameMode::Hide);
  FastRandom random(3);
  Round round(config, 3, random);
  EXPECT_TRUE(round.mustHide());
  EXPECT_EQ(round.currentTurn(), 3);
  // This card is hidden further down, so it must not be a joker. The fixed seed settles the deal,
  // and another seed could put a joker last.
  const CardValue any = round.cards(3).back();
  EXPECT_EQ(round.play(3, any).status, RoundStatus::MustHideFirst);
  EXPECT_EQ(round.hideCard(2, any), RoundStatus::NotYourTurn);
  // Tried only if the seat was dealt a joker, since the refusal wanted here is for the kind of
  // card and not for its absence.
  if (round.hand(3).size(kJokerSuit) > 0) {
    EXPECT_EQ(round.hideCard(3, CardValue::Joker()), RoundStatus::NotLegal);
  }
  ASSERT_EQ(round.hideCard(3, any), RoundStatus::Ok);
  EXPECT_EQ(round.hideCardPlayer(), 3);
  EXPECT_TRUE(round.hiddenCardDown());
  // Thirteen were dealt and one lies hidden, out of the hand's count.
  EXPECT_EQ(round.hand(3).total(), 12);
  EXPECT_EQ(round.hideCard(3, round.cards(3).back()), RoundStatus::NothingToHide);
}

// --- Whole games: bots through the protocol, one human choosing at random ----

struct Shape {
  int decks;
  bool jokers;
  GameMode mode;
};

class RoundPlayout : public testing::TestWithParam<Shape> {};

// Plays each game through the public calls the scene would use, and keeps its own tally of cards,
// tens and trump changes to hold against the round's. The plays that must be refused are tried on
// the same live round, so a refusal that left a trace would upset the steps after it.
TEST_P(RoundPlayout, InvariantsHoldAtEveryStep) {
  const Shape shape = GetParam();
  const TableConfig config = TableConfig::make(shape.decks, shape.jokers, shape.mode);
  const int n = config.noOfPlayer, human = n;
  FastRandom random(99 + shape.decks);
  for (int game = 0; game < 150; ++game) {
    // The deal passes round the table: with four seats, games 0 to 3 start at seats 1 to 4 and
    // game 4 at seat 1 again. The generator carries on from game to game, so the deals differ.
    Round round(config, 1 + game % n, random);
    std::map<std::pair<int, int>, int> held;  // (seat, card) -> copies
    for (int i = 0; i < round.dealtCount(); ++i) {
      const CardValue cv = round.dealtCard(i);
      // Suit and rank are packed into one number. Copies are counted because with several decks a
      // seat can hold the same card twice.
      ++held[{round.dealtSeat(i), cv.Suit * 100 + cv.Rank}];
    }
    ASSERT_EQ(round.dealtCount(), 13 * n);
    for (int s = 1; s <= n; ++s) ASSERT_EQ(round.hand(s).total(), 13);
    if (round.mustHide()) {
      if (round.currentTurn() == human) {
        std::vector<CardValue> cards = round.cards(human);
        // A joker cannot be hidden, so it is taken out before the random choice.
        std::erase_if(cards, [](CardValue c) { return c.isJoker(); });
        // Range leaves out its upper bound, so the size itself serves as the limit for an index.
        ASSERT_EQ(round.hideCard(human, cards[static_cast<std::size_t>(random.Range(0, static_cast<int>(cards.size())))]),
                  RoundStatus::Ok);
      } else {
        ASSERT_TRUE(round.botHideCard(random));
      }
      ASSERT_TRUE(round.hiddenCardDown());
    }
    int trumpFixes = 0, lastHakam = 0, played = 0;
    while (!round.isOver()) {
      const int seat = round.currentTurn();
      CardValue card;
      if (seat == human) {
        LegalPlay legal = round.legalCards(seat);
        // With cards in hand, the human opens the hidden card first, shows the badge and asks for
        // the marking again, as the trump is now fixed. With an empty hand the hidden card is the
        // only one left, and play opens it.
        if (legal.opensHiddenCard && !round.hand(seat).empty()) {
          ASSERT_TRUE(round.revealHiddenCard());
          round.killJokers();
          legal = round.legalCards(seat);
        }
        std::vector<CardValue> options, refused;
        for (const CardValue& cv : round.cards(seat)) (legal.allows(cv) ? options : refused).push_back(cv);
        // The hand of such a hider is empty, so the loop above found nothing. The hidden card is
        // then its one legal play.
        if (options.empty() && round.hiddenCardDown() && round.hideCardPlayer() == seat) options.push_back(*round.hiddenCard());
        ASSERT_FALSE(options.empty()) << "game " << game;
        // Tried before the real play, while it is still this seat's turn. Afterwards they would be
        // refused for the turn instead.
        for (const CardValue& cv : refused) ASSERT_EQ(round.play(seat, cv).status, RoundStatus::NotLegal);
        card = options[static_cast<std::size_t>(random.Range(0, static_cast<int>(options.size())))];
      } else {
        const BotDecision d = round.decideBotTurn(seat, random);
        ASSERT_FALSE(d.fallback) << "game " << game;
        if (d.reveals) {
          ASSERT_TRUE(round.revealHiddenCard());
          round.killJokers();
          const BotDecision t = round.botThrowCard(seat, random);
          ASSERT_FALSE(t.fallback);
          // After a reveal the card comes from the second decision, which sees the new trump and
          // the opened card.
          card = *t.card;
        } else {
          card = *d.card;
        }
        // The bot's card passed the quick check of its decision: the whole
        // cascade agrees, and any other card the cascade refuses is refused.
        const LegalPlay legal = round.legalCards(seat);
        ASSERT_TRUE(legal.allows(card)) << "game " << game << " seat " << seat << " " << cardText(card);
        for (const CardValue& cv : round.cards(seat)) {
          if (legal.allows(cv)) continue;
          ASSERT_EQ(round.play(seat, cv).status, RoundStatus::NotLegal) << cardText(cv);
        }
      }
      const PlayOutcome o = round.play(seat, card);
      ASSERT_EQ(o.status, RoundStatus::Ok) << "game " << game << " seat " << seat << " " << cardText(card);
      // A trump declared by a play gets its badge here. One opened by revealHiddenCard had its
      // badge before the card was chosen.
      if (o.fixedHakam) round.killJokers();
      // A reference, so the decrement below lands in the map and a second play of a single copy is
      // caught.
      int& have = held[{seat, card.Suit * 100 + card.Rank}];
      ASSERT_GT(have, 0) << "seat " << seat << " played " << cardText(card) << " it was not dealt";
      --have;
      ++played;
      // The trump may go from 0 to a suit once and then stays. Both ways of fixing it, declaring
      // and revealing, are seen here because only the round's value is compared.
      if (round.Hakam() != lastHakam) {
        ++trumpFixes;
        EXPECT_EQ(lastHakam, 0) << "the trump changed";
        lastHakam = round.Hakam();
      }
      ASSERT_EQ(round.trickWinner(), round.trick().getTrickWinner(config.hasJoker, round.Hakam()));
      if (round.trickComplete()) {
        // Winner and tens are read before endTrick, which clears the way for the next trick.
        const int expected = round.trickWinner();
        int tens = 0;
        for (const Move& m : round.trick().moves()) tens += m.CV.isZorvi();
        const TrickOutcome t = round.endTrick();
        ASSERT_EQ(t.winner, expected);
        ASSERT_EQ(t.tens, tens);
        ASSERT_EQ(round.currentTurn(), expected);
      }
    }
    EXPECT_LE(trumpFixes, 1);
    const RoundResult r = round.result();
    ASSERT_TRUE(r.winnerTeam == 1 || r.winnerTeam == 2);
    EXPECT_EQ(r.tricks(1) + r.tricks(2), r.tricksPlayed);
    // Holds for a game decided early too, as it stops between tricks. A full game of four seats
    // gives 13 * 4 = 52 cards.
    EXPECT_EQ(played, r.tricksPlayed * n);
    // There are four tens to a deck. A game decided early may leave some of them in the hands, so
    // the exact sum is asked only of full games.
    EXPECT_LE(r.tens(1) + r.tens(2), 4 * config.deckCount);
    if (!r.decidedEarly) {
      EXPECT_EQ(r.tens(1) + r.tens(2), 4 * config.deckCount);
      // Every card was played once.
      for (const auto& [key, copies] : held) EXPECT_EQ(copies, 0);
    }
    EXPECT_EQ(r.payout(100), r.winnerTeam == 1 ? 200 : 0);
  }
}

// The names must differ between shapes: two decks with jokers in Hide mode become
// "2DecksJokersHide".
INSTANTIATE_TEST_SUITE_P(Shapes, RoundPlayout,
                         testing::Values(Shape{1, false, GameMode::Katte}, Shape{1, false, GameMode::Hide},
                                         Shape{2, false, GameMode::Katte}, Shape{2, true, GameMode::Katte},
                                         Shape{2, true, GameMode::Hide}, Shape{3, false, GameMode::Hide},
                                         Shape{3, true, GameMode::Katte}, Shape{3, true, GameMode::Hide},
                                         Shape{4, false, GameMode::Katte}, Shape{4, true, GameMode::Katte},
                                         Shape{4, true, GameMode::Hide}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.decks) + "Decks" + (info.param.jokers ? "Jokers" : "") +
                                  (info.param.mode == GameMode::Hide ? "Hide" : "Katte");
                         });

// --- The result --------------------------------------------------------------

struct PayoutCase {
  const char* name;
  // 1 or 2, with 0 for a round that has no winner yet.
  int winnerTeam;
  std::int64_t boot;
  std::int64_t payout;
};

class RoundPayout : public testing::TestWithParam<PayoutCase> {};

// The result is built by hand with only the winner set, so the payout is checked without a game. A
// boot of 1000 pays 2000 when team one wins, and nothing when team two wins or nobody has.
TEST_P(RoundPayout, TwiceTheBootWhenTeamOneWins) {
  RoundResult r;
  r.winnerTeam = GetParam().winnerTeam;
  EXPECT_EQ(r.payout(GetParam().boot), GetParam().payout);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundPayout,
                         testing::Values(PayoutCase{"TeamOneWins", 1, 1000, 2000}, PayoutCase{"TeamTwoWins", 2, 1000, 0},
                                         PayoutCase{"Undecided", 0, 1000, 0}, PayoutCase{"NoBoot", 1, 0, 0}),
                         [](const testing::TestParamInfo<PayoutCase>& info) { return std::string(info.param.name); });

TEST(RoundTeams, EvenSeatsAreTeamOne) {
  EXPECT_EQ(teamOf(4), 1);
  EXPECT_EQ(teamOf(1), 2);
  // Partners share a parity: 2 and 6 are both even, while 2 and 3 sit on opposite teams.
  EXPECT_TRUE(isPartner(2, 6));
  EXPECT_FALSE(isPartner(2, 3));
  // The mask uses the seat number as the bit number, so bit 0 stays clear. Seats 2 and 4 give
  // 0b10100, and seats 1, 3 and 5 of a six-seat table give 0b0101010.
  EXPECT_EQ(teamSeats(1, 4), 0b10100);
  EXPECT_EQ(teamSeats(2, 6), 0b0101010);
}

}  // namespace
}  // namespace zorvi
