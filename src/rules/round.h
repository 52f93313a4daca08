#pragma once
// One game on plain data: the deal, the hands, the hidden card (Hide mode),
// the trick, the trump `Hakam`, the knowledge the bots read, the score and
// the result, and the rules that move them: the legal cards of a seat, a
// play, the trump fixed and the trick's jokers turned dead, the end of a
// trick, and the bot's turn. Every rule of a game is asked here; the scene's
// managers and the simulator only carry it out and animate it.
//
// Seats are 1..noOfPlayer. The seat dealt the first card (`dealerPlyayerId`)
// leads the first trick and, in Hide mode, hides a card first.
//
// How a seat of the scene uses it (the simulator's PlainGame does the same
// without the waits):
//
//   Round round(config, Dealer::dealerPlyayerId, engineRandom());
//   // the cards as dealt, in order: round.dealtCard(i) to round.dealtSeat(i)
//
//   Hide mode, before the first trick (round.mustHide()):
//     human: round.hideCard(round.currentTurn(), clickedCard)   (never a joker)
//     bot:   MaybeCard c = round.botHideCard(random)             (hidden at once)
//
//   A human turn:
//     LegalPlay legal = round.legalCards(seat);   // enable legal.allows(card)
//     if (legal.setsHakamPadvani) show "It's Time For Hakam"
//     if (legal.opensHiddenCard)  round.revealHiddenCard(), then the holder's
//                                 reveal animation (legalCards(seat) now
//                                 answers with the trump suit and the jokers)
//     on a click: PlayOutcome o = round.play(seat, card);
//                 o.status != RoundStatus::Ok: the card is refused, nothing
//                 changed; o.fixedHakam: start the trump badge.
//
//   A bot turn, two steps:
//     BotDecision d = round.decideBotTurn(seat, random, notes);  // step 1
//     if (d.showsHakamChat) show "It's Time For Hakam"; if (d.fallback) log it
//     if (d.reveals) {
//       round.revealHiddenCard();     // the trump is fixed at once
//       wait (the reveal animation; the badge kills the jokers, see below)
//       BotDecision t = round.botThrowCard(seat, random, notes);  // step 2
//       round.play(seat, *t.card);
//     } else {
//       PlayOutcome o = round.play(seat, *d.card);  // declares the trump
//       if (o.fixedHakam) start the trump badge;     // (Katte) when d says so
//     }
//
//   With no wait between the steps (the simulator): round.playBotTurn(seat,
//   random) does both, the play and the badge at once.
//
//   The trump badge, when it shows (a frame after a declaration, at the end
//   of the reveal animation): round.killJokers(). The jokers lying in the
//   trick at that moment turn dead; a joker played later is live. The
//   simulator calls it at once after fixing.
//
//   When round.trickComplete(): TrickOutcome t = round.endTrick(); animate
//   t.winner taking the trick; t.decided: the game is over (the result shows).
//   round.isOver(): no more tricks; round.result() is the result.
//
// Random draws, in order: the shuffle of the deck (constructor), the hidden
// card (botHideCard: a suit, then a card of it), then whatever the bots'
// strategies draw in decideBotTurn / botThrowCard, in the order of the turns.
// The same source and the same calls give the same game.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/bot_decision.h"
#include "rules/bot_hand.h"
#include "rules/bot_helper.h"
#include "rules/card_value.h"
#include "rules/deck.h"
#include "rules/legal_cards.h"
#include "rules/random_source.h"
#include "rules/remaining_cards.h"
#include "rules/score.h"
#include "rules/table_config.h"
#include "rules/table_view.h"
#include "rules/trick.h"

namespace zorvi {

class BotNotes;

// Why the round refused an action, or Ok.
enum class RoundStatus : std::uint8_t {
  Ok,
  NotYourTurn,       // the seat is not the one to play (or to hide)
  NotInHand,         // the seat does not hold the card
  NotLegal,          // the card is not among the seat's legal cards
  MustHideFirst,     // Hide mode: the leader hides a card before anything is played
  NothingToHide,     // not Hide mode, or the card is already hidden, or a joker
  TrickComplete,     // every seat has played: endTrick() first
  TrickNotComplete,  // endTrick() before every seat has played
  RoundOver,         // the game is decided or thirteen tricks are played
};

const char* roundStatusText(RoundStatus status);

struct PlayOutcome {
  RoundStatus status = RoundStatus::Ok;
  bool revealed = false;       // the play opened the hidden card first (its owner holds it again)
  bool fixedHakam = false;     // the play declared the trump (Katte): show the badge, then killJokers()
  bool trickComplete = false;  // every seat has played: endTrick()
  int Hakam = 0;               // the trump after the play
};

struct TrickOutcome {
  RoundStatus status = RoundStatus::Ok;
  int winner = 0;       // the seat that took the trick, who leads the next
  int tens = 0;         // tens the trick carried to the winner's team
  int trickIndex = 0;   // 0 for the first trick
  bool decided = false;  // the game is decided after this trick
  int winnerTeam = 0;    // once decided
  bool isZorviKot = false;
};

// The result of a game. Team 1 is the even seats (the human's side).
struct RoundResult {
  int winnerTeam = 0;
  bool isZorviKot = false;
  int tricksPlayed = 0;
  bool decidedEarly = false;  // decided before the thirteenth trick
  int fallbacks = 0;          // bot strategy fallbacks (must stay zero)
  int Hakam = 0;
  Score team1Score;
  Score team2Score;

  const Score& score(int team) const { return team == 1 ? team1Score : team2Score; }
  int tens(int team) const { return score(team).zorvi(); }
  int tricks(int team) const { return score(team).hand; }
  // Coins the human's balance gains: twice the boot when team 1 won.
  std::int64_t payout(std::int64_t boot) const { return ScoreRules::payout(boot, winnerTeam); }
};

// A position to continue from (a bot's decision on a written position): the
// seat to play, its hand, the trick so far, what is known.
struct RoundPosition {
  int seat = 0;
  BotHand hand;
  Trick trick;  // in play order, ending with the seat before `seat`
  int Hakam = 0;
  int handsPlayed = 0;
  RemainingCards remaining;
  BotHelper knowledge;
  MaybeCard hiddenCard;  // Hide mode, trump not fixed: the card lying hidden
  int hiddenBy = 0;      // and its owner
  // The hands of the other seats, index seat - 1, when they are known (a
  // written position knows only the bot's; a test may give them all).
  std::array<BotHand, 8> hands{};
};

class Round {
 public:
  // Deals a new game: the deck of the table's shape shuffled with `random`,
  // thirteen cards each, one at a time from `dealerPlyayerId` on.
  Round(const TableConfig& config, int dealerPlyayerId, RandomSource& random);
  // Continues from a written position (no deal).
  Round(const TableConfig& config, const RoundPosition& position);
  Round& operator=(const Round&) = delete;

  // --- Playing a game out (the Expert's samples) ------------------------------
  // Copies are made only on purpose, with this tag.
  struct Copy {};
  // The same game, to play on without touching the original.
  Round(Copy, const Round& game) : Round(game) { initView(); }
  // The same game with the cards `seat` cannot see dealt again: every other
  // seat's hand from `hands` (index seat - 1) and, while a card of another
  // seat lies hidden, `hiddenCard` in its place. The deal's record is left
  // empty.
  Round(Copy, const Round& game, int seat, const std::array<BotHand, 8>& hands, MaybeCard hiddenCard);

  // --- The table -----------------------------------------------------------
  const TableConfig& config() const { return config_; }
  int noOfPlayer() const { return config_.noOfPlayer; }
  int dealer() const { return dealer_; }
  // The deal in order: card i went to seat dealtSeat(i). i < dealtCount().
  int dealtCount() const { return dealt_; }
  CardValue dealtCard(int i) const { return Deck::fromCode(deck_[static_cast<std::size_t>(i)]); }
  int dealtSeat(int i) const { return 1 + (dealer_ - 1 + i) % config_.noOfPlayer; }

  // --- State ---------------------------------------------------------------
  const BotHand& hand(int seat) const { return hands_[index(seat)]; }
  // A seat's cards in the core's card order (jokers, then clubs up to spades,
  // each ascending).
  std::vector<CardValue> cards(int seat) const { return hand(seat).cards(); }
  const Trick& trick() const { return trick_; }
  int Hakam() const { return view_.Hakam; }
  int hakamBy() const { return hakamBy_; }            // the seat that fixed the trump, 0 none
  bool hakamByReveal() const { return hakamByReveal_; }
  int handsPlayed() const { return view_.handsPlayed; }
  int currentTurn() const { return currentTurn_; }
  int leader() const { return knowledge_.firstPid; }
  int hideCardPlayer() const { return view_.hideCardPlayer; }
  bool hiddenCardDown() const { return view_.hiddenCardDown; }
  MaybeCard hiddenCard() const { return hidden_; }
  // The opened hidden card is back in its owner's hand and not yet played
  // (every seat saw it go back).
  bool openedCardHeld() const { return openedHeld_; }
  bool hakamPadvani(int seat) const { return padvani_[index(seat)]; }
  const RemainingCards& remainingCards() const { return remaining_; }
  const BotHelper& knowledge() const { return knowledge_; }
  // For a seat that records by name what a play has shown (every play
  // records its own already).
  BotHelper& knowledgeToRecord() { return knowledge_; }
  const TableView& view() const { return view_; }
  const ScoreRules& score() const { return score_; }

  // --- Hide mode -----------------------------------------------------------
  // The leader must hide a card before the first trick.
  bool mustHide() const { return mustHide_; }
  // Hides `card` of the leader's hand (never a joker).
  RoundStatus hideCard(int seat, CardValue card);
  // The bot leader hides a random card (a non-empty suit, then a card of it).
  MaybeCard botHideCard(RandomSource& random);
  // Opens the hidden card: the trump becomes its suit at once, the card goes
  // back to its owner's hand. The seat on turn is the one that opened it and
  // must then play a trump or a joker if it holds a trump. The trick's
  // jokers stay live until killJokers(). False when no card lies hidden.
  bool revealHiddenCard();

  // --- Playing -------------------------------------------------------------
  // The legal cards of `seat` if it played now (any seat may be asked).
  LegalPlay legalCards(int seat) const {
    // Most turns: no card lies hidden and nobody opened one this turn.
    if (!view_.hiddenCardDown && revealer_ == 0 && seat >= 1 && seat <= config_.noOfPlayer)
      return markTurn(hands_[index(seat)].suitsHeld(), trick_, view_.Hakam, config_.gameMode, false, 0);
    return legalCardsWithHiddenCard(seat);
  }
  // `seat` plays `card`: refused unless it is the seat's turn and the card is
  // legal. A human's play records what its marking shows (its first asked
  // suit when leading, its void), opens the hidden card when its void does,
  // and declares the trump when the marking says so (Katte); a bot's play
  // (after decideBotTurn) records what its decision recorded.
  PlayOutcome play(int seat, CardValue card) {
    // The card a bot's decision has just checked (its turn, in its hand,
    // legal) needs no second check.
    if (botSeat_ == seat && botChecked_ && botCard_ == card) return playChecked(seat, card);
    return playUnchecked(seat, card);
  }
  // The badge of the trump shows: the jokers lying in the trick turn dead.
  // Returns how many turned.
  int killJokers();

  // The trick so far: the winning seat (0 when empty) and the tens in it.
  int trickWinner() const { return winner_ < 0 ? 0 : trick_[winner_].playerID; }
  int trickTens() const { return trick_.tens(); }
  bool trickComplete() const { return trick_.size() == config_.noOfPlayer; }
  // Ends a complete trick: the winner takes it (score), leads the next.
  TrickOutcome endTrick();

  bool isOver() const { return over_; }
  RoundResult result() const;
  int fallbacks() const { return fallbacks_; }

  // --- The bot's turn ------------------------------------------------------
  // Step 1: the decision of the bot at `seat` (its turn), with the knowledge
  // it shows applied. Unless `reveals` is set, `card` is a legal card of the
  // hand to play now (a strategy that gave none, or an illegal one, is
  // replaced by GetLowestCardNotZorvi(): `fallback` is set, counted and
  // noted). With `reveals`: revealHiddenCard(), wait, then step 2.
  BotDecision decideBotTurn(int seat, RandomSource& random, BotNotes* notes = nullptr);
  // Step 2, after a reveal: the card to throw (ThrowHakamCard), legal, with
  // the same fallback. Opens the hidden card first if it still lies hidden.
  BotDecision botThrowCard(int seat, RandomSource& random, BotNotes* notes = nullptr);

  // Both steps and the play at once, with no wait between them and the
  // trump's badge at once (the simulator's game): decideBotTurn; after a
  // reveal revealHiddenCard(), killJokers() and botThrowCard(); play(); and
  // killJokers() when the play declared the trump. The same rules and the
  // same draws, without the decision kept pending between the calls.
  struct BotTurn {
    bool played = false;   // false: the seat had no card the round took
    bool revealed = false;  // the seat had the hidden card opened (trump Hakam())
    bool declared = false;  // the play declared the trump (Katte)
    CardValue card;         // the card played
  };
  BotTurn playBotTurn(int seat, RandomSource& random);

 private:
  Round(const Round&) = default;  // through Copy only
  static std::size_t index(int seat) { return static_cast<std::size_t>(seat >= 1 && seat <= 8 ? seat - 1 : 0); }
  // The index of the seat on turn (currentTurn_ is always a seat of the
  // table: the callers have compared `seat` with it).
  static std::size_t onTurn(int seat) { return static_cast<std::size_t>(seat - 1); }
  void initView();
  template <typename Random>
  void shuffleAndDeal(int size, int cards, Random& random);
  LegalPlay legalCardsWithHiddenCard(int seat) const;
  void fixHakam(int seat, int suit, bool byReveal);
  void addToTrick(int seat, CardValue card);
  void rescanWinner();
  // The winner after card i, by the trick rule, from the winner before it:
  // the last live joker; else the highest trump, of equals the later; else
  // the highest card of the led suit, of equals the later.
  int nextWinner(int i, CardValue card) const {
    if (winner_ < 0) return 0;
    const CardValue w = trick_[winner_].CV;
    const int hakam = view_.Hakam;
    if (config_.hasJoker) {
      if (card.isJoker()) return i;
      if (w.isJoker()) return winner_;
    }
    if (hakam != 0) {
      if (card.Suit == hakam) return w.Suit != hakam || card.Rank >= w.Rank ? i : winner_;
      if (w.Suit == hakam) return winner_;
    }
    return card.Suit == trick_[0].CV.Suit && card.Rank >= w.Rank ? i : winner_;
  }
  MaybeCard legalFallback(int seat, RandomSource& random, BotNotes* notes, BotDecision& d);
  bool checkBotCard(int seat, CardValue card);
  // What checkBotCard finds: the card is held and legal, playing it opens
  // the hidden card, the whole cascade was asked.
  struct BotCheck {
    bool legal = false;
    bool opens = false;
    bool whole = false;
  };
  BotCheck botCheck(int seat, CardValue card, LegalPlay* whole) const;
  PlayOutcome playChecked(int seat, CardValue card);
  PlayOutcome playUnchecked(int seat, CardValue card);
  void passTurn(int seat);

  TableConfig config_;
  int dealer_ = 1;
  std::array<std::uint8_t, Deck::kMaxCards> deck_{};  // the deal in order, as Deck::cardCode
  int dealt_ = 0;

  std::array<BotHand, 8> hands_{};
  std::array<bool, 8> padvani_{};
  RemainingCards remaining_;
  BotHelper knowledge_;
  Trick trick_;
  ScoreRules score_;
  TableView view_;  // the trump, tricks completed, hidden card, as every seat sees them
  int currentTurn_ = 0;
  int hakamBy_ = 0;
  bool hakamByReveal_ = false;
  bool mustHide_ = false;
  MaybeCard hidden_;
  bool openedHeld_ = false;  // see openedCardHeld()
  // The seat whose turn opened the hidden card, until it plays.
  int revealer_ = 0;
  int revealerVoid_ = kNoSuit;
  // The bot whose decision is pending, and the trump it declares.
  int botSeat_ = 0;
  int botDeclares_ = 0;
  // The legal cards found for that decision, while they hold (only when a
  // card lies hidden or was opened this turn), and the card it checked.
  LegalPlay botLegal_;
  bool botLegalValid_ = false;
  bool botChecked_ = false;  // botCard_ is held and legal: play() needs no check
  bool botOpens_ = false;    // and playing it opens the hidden card
  CardValue botCard_;
  // The trick's winner so far (index).
  int winner_ = -1;
  // Thirteen tricks played or the game decided (both change only when a
  // trick ends): every turn asks.
  bool over_ = false;
  int fallbacks_ = 0;
};

}  // namespace zorvi
