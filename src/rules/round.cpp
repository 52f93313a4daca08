#include "rules/round.h"

#include <type_traits>
#include <typeinfo>

#include "rules/bot_rules.h"
#include "rules/legal_cards.h"

namespace zorvi {

using legal_detail::kAllSuits;  // jokers and the four suits
using legal_detail::suitBit;

const char* roundStatusText(RoundStatus status) {
  switch (status) {
    case RoundStatus::Ok: return "ok";
    case RoundStatus::NotYourTurn: return "not this seat's turn";
    case RoundStatus::NotInHand: return "the seat does not hold this card";
    case RoundStatus::NotLegal: return "the card is not legal now";
    case RoundStatus::MustHideFirst: return "a card must be hidden first";
    case RoundStatus::NothingToHide: return "no card is to be hidden";
    case RoundStatus::TrickComplete: return "the trick is complete";
    case RoundStatus::TrickNotComplete: return "the trick is not complete";
    case RoundStatus::RoundOver: return "the game is over";
  }
  return "?";
}

Round::Round(const TableConfig& config, int dealerPlyayerId, RandomSource& random)
    : config_(config),
      dealer_(dealerPlyayerId >= 1 && dealerPlyayerId <= config.noOfPlayer ? dealerPlyayerId : 1),
      score_(config.deckCount) {
  initView();
  knowledge_.setUp(config_.noOfPlayer, config_.deckCount);
  // The shape's deck as built, shuffled with the same draws as Deck's own
  // shuffle, then dealt one card at a time, seat after seat from the dealer's
  // first-card seat.
  const Deck::Built& built = Deck::built(config_.deckCount, config_.hasJoker);
  remaining_ = built.remaining;
  const int n = config_.noOfPlayer;
  const int cards = built.size < 13 * n ? built.size : 13 * n;
  deck_ = built.codes;
  // FastRandom is final: its type compares exactly, and cheaper than a cast.
  if (typeid(random) == typeid(FastRandom))
    shuffleAndDeal(built.size, cards, static_cast<FastRandom&>(random));  // the same draws, without the virtual calls
  else
    shuffleAndDeal(built.size, cards, random);
  dealt_ = cards;
  remaining_.SortRemaingCard();
  currentTurn_ = dealer_;
  knowledge_.firstPid = dealer_;
  mustHide_ = config_.gameMode == GameMode::Hide;
}

namespace {
// Range(0, i) of the shuffle. The fast generator is drawn from a copy held
// in a register and written back once (the deck's bytes could alias it).
struct SlowDraw {
  RandomSource& random;
  std::uint32_t operator()(std::uint32_t i) { return static_cast<std::uint32_t>(random.Range(0, static_cast<int>(i))); }
  void done() {}
};
struct FastDraw {
  FastRandom& random;
  FastRandom local = random;
  std::uint32_t operator()(std::uint32_t i) { return static_cast<std::uint32_t>(local.below(i)); }
  void done() { random = local; }
};
}  // namespace

// Deck::shuffle's walk (the same draws in the same order), each place dealt
// as soon as the walk leaves it for good: place i goes to the seat
// (dealer - 1 + i) mod n, place 0 last.
template <typename Random>
void Round::shuffleAndDeal(int size, int cards, Random& random) {
  std::conditional_t<std::is_same_v<Random, FastRandom>, FastDraw, SlowDraw> draw{random};
  const int n = config_.noOfPlayer;
  std::uint8_t* deck = deck_.data();
  int seat = (dealer_ - 1 + size - 1) % n;  // the seat of the last place
  BotHand* hand = &hands_[static_cast<std::size_t>(seat)];
  BotHand* const first = hands_.data();
  BotHand* const last = first + (n - 1);
  // Every shape deals its whole deck (13 cards a seat): no place is left over.
  auto i = static_cast<std::uint32_t>(size - 1);
  for (; i >= static_cast<std::uint32_t>(cards) && i > 0; --i) {
    const std::uint32_t j = draw(i);
    const std::uint8_t card = deck[j];
    deck[j] = deck[i];
    deck[i] = card;
    hand = hand == first ? last : hand - 1;
  }
  for (; i > 0; --i) {
    const std::uint32_t j = draw(i);  // j < i
    const std::uint8_t card = deck[j];
    deck[j] = deck[i];
    deck[i] = card;
    hand->countDealt(card);
    hand = hand == first ? last : hand - 1;
  }
  if (cards > 0) hand->countDealt(deck[0]);
  draw.done();
  for (int p = 0; p < n; ++p) hands_[static_cast<std::size_t>(p)].settle();
}

Round::Round(const TableConfig& config, const RoundPosition& p)
    : config_(config), dealer_(0), remaining_(p.remaining), knowledge_(p.knowledge), trick_(p.trick),
      score_(config.deckCount) {
  initView();
  const int seat = p.seat >= 1 && p.seat <= config_.noOfPlayer ? p.seat : 1;
  hands_ = p.hands;
  hands_[index(seat)] = p.hand;
  view_.Hakam = p.Hakam;
  view_.handsPlayed = p.handsPlayed;
  if (p.hiddenCard && p.Hakam == 0) {
    hidden_ = p.hiddenCard;
    view_.hideCardPlayer = p.hiddenBy;
    view_.hiddenCardDown = true;
  }
  currentTurn_ = seat;
  over_ = view_.handsPlayed >= 13;
  rescanWinner();
}

Round::Round(Copy, const Round& game, int seat, const std::array<BotHand, 8>& hands, MaybeCard hiddenCard)
    : Round(game) {
  initView();
  for (int p = 1; p <= config_.noOfPlayer; ++p)
    if (p != seat) hands_[index(p)] = hands[index(p)];
  if (view_.hiddenCardDown && view_.hideCardPlayer != seat) hidden_ = hiddenCard;
  deck_ = {};
  dealt_ = 0;
}

void Round::initView() {
  view_.config = config_;
  view_.currentTrick = &trick_;
  view_.remainingCards = &remaining_;
  view_.trickWinner = &winner_;
}

// --- Hide mode ---------------------------------------------------------------

RoundStatus Round::hideCard(int seat, CardValue card) {
  if (!mustHide_) return RoundStatus::NothingToHide;
  if (seat != currentTurn_) return RoundStatus::NotYourTurn;
  if (card.isJoker()) return RoundStatus::NotLegal;  // a joker is never hidden
  BotHand& hand = hands_[index(seat)];
  if (!hand.contains(card)) return RoundStatus::NotInHand;
  view_.hideCardPlayer = seat;
  hand.removeCard(card);
  hidden_ = card;
  view_.hiddenCardDown = true;
  mustHide_ = false;
  return RoundStatus::Ok;
}

MaybeCard Round::botHideCard(RandomSource& random) {
  if (!mustHide_) return std::nullopt;
  view_.hideCardPlayer = currentTurn_;
  const MaybeCard card = ChooseHiddenCard(hands_[index(currentTurn_)], random);
  if (!card || hideCard(currentTurn_, *card) != RoundStatus::Ok) {
    mustHide_ = false;  // a hand of jokers only: nothing is hidden
    return std::nullopt;
  }
  return card;
}

bool Round::revealHiddenCard() {
  if (!view_.hiddenCardDown || !hidden_) return false;
  // The seat on turn opened it: what its marking recorded, before the card
  // is back.
  revealerVoid_ = legalCards(currentTurn_).addInfo;
  revealer_ = currentTurn_;
  botLegalValid_ = false;
  botChecked_ = false;
  view_.hiddenCardDown = false;
  hands_[index(view_.hideCardPlayer)].addCard(*hidden_);
  openedHeld_ = true;
  fixHakam(currentTurn_, hidden_->Suit, true);
  return true;
}

// --- Legal cards -------------------------------------------------------------

// A card lies hidden, or was opened this turn.
LegalPlay Round::legalCardsWithHiddenCard(int seat) const {
  if (seat < 1 || seat > config_.noOfPlayer) return LegalPlay{0, kNoSuit, false, false, view_.Hakam};
  const BotHand& hand = hands_[index(seat)];
  const bool ownHidden = view_.hiddenCardDown && hidden_ && seat == view_.hideCardPlayer;
  const int led = trick_.empty() ? kNoSuit : trick_.ledSuit();
  const std::uint8_t held = hand.suitsHeld();
  // The hider's hand is empty: its hidden card is its last card; it opens it
  // (the trump is its suit) and plays it.
  if (ownHidden && hand.empty()) {
    LegalPlay out;
    out.opensHiddenCard = true;
    out.Hakam = hidden_->Suit;
    out.suits = suitBit(hidden_->Suit);
    if (led != kNoSuit && led != kJokerSuit && led != hidden_->Suit) out.addInfo = led;
    return out;
  }
  // The seat whose void opened the hidden card this turn: a trump or a
  // joker when it holds a trump, else anything.
  if (seat == revealer_) {
    LegalPlay out;
    out.Hakam = view_.Hakam;
    out.addInfo = revealerVoid_;
    out.suits = (held & suitBit(view_.Hakam)) != 0 ? static_cast<std::uint8_t>(suitBit(view_.Hakam) | suitBit(kJokerSuit))
                                                    : kAllSuits;
    return out;
  }
  return markTurn(held, trick_, view_.Hakam, config_.gameMode, view_.hiddenCardDown && hidden_.has_value(),
                  hidden_ ? hidden_->Suit : 0, ownHidden);
}

// --- Playing -----------------------------------------------------------------

// A human's play, or a bot's card its decision did not check.
PlayOutcome Round::playUnchecked(int seat, CardValue card) {
  const bool bot = botSeat_ == seat;
  PlayOutcome out;
  out.Hakam = view_.Hakam;
  if (isOver()) out.status = RoundStatus::RoundOver;
  else if (mustHide_) out.status = RoundStatus::MustHideFirst;
  else if (trickComplete()) out.status = RoundStatus::TrickComplete;
  else if (seat != currentTurn_) out.status = RoundStatus::NotYourTurn;
  if (out.status != RoundStatus::Ok) return out;
  const LegalPlay legal = bot && botLegalValid_ ? botLegal_ : legalCards(seat);
  const bool ownHidden = view_.hiddenCardDown && hidden_ && seat == view_.hideCardPlayer;
  // The own hidden card is playable only when this turn opens it.
  const bool held = hands_[index(seat)].contains(card) || (ownHidden && legal.opensHiddenCard && card == *hidden_);
  if (!held) {
    out.status = RoundStatus::NotInHand;
    return out;
  }
  if (!legal.allows(card)) {
    out.status = RoundStatus::NotLegal;
    return out;
  }

  if (legal.opensHiddenCard && view_.hiddenCardDown) out.revealed = revealHiddenCard();
  if (!bot) {
    // What the human's marking and click record.
    if (trick_.empty() && knowledge_.GetMangeliUttr(seat) == 0) knowledge_.addToMangeliUtter(card.Suit, seat);
    if (legal.addInfo != kNoSuit) knowledge_.addInfo(seat, legal.addInfo);
    if (legal.setsHakamPadvani) padvani_[index(seat)] = true;
  }
  addToTrick(seat, card);

  if (bot) {
    // The trump a bot's play declares (Katte); the card is played first.
    if (botDeclares_ != 0 && view_.Hakam == 0) {
      fixHakam(seat, botDeclares_, false);
      out.fixedHakam = true;
    }
  } else if (padvani_[index(seat)]) {
    const HakamChoice choice = ChooseHakam(card, view_.Hakam, true);
    padvani_[index(seat)] = choice.hakamPadvani;
    if (choice.showHakam) {
      fixHakam(seat, choice.Hakam, false);
      out.fixedHakam = true;
    }
  }
  passTurn(seat);
  out.Hakam = view_.Hakam;
  out.trickComplete = trickComplete();
  return out;
}

// The card the bot's decision checked: it leaves the hand, the trump it
// declares is fixed, the turn passes.
PlayOutcome Round::playChecked(int seat, CardValue card) {
  PlayOutcome out;
  if (botOpens_ && view_.hiddenCardDown) out.revealed = revealHiddenCard();
  addToTrick(seat, card);
  // The trump a bot's play declares (Katte); the card is played first.
  if (botDeclares_ != 0 && view_.Hakam == 0) {
    fixHakam(seat, botDeclares_, false);
    out.fixedHakam = true;
  }
  passTurn(seat);
  out.Hakam = view_.Hakam;
  out.trickComplete = trickComplete();
  return out;
}

void Round::passTurn(int seat) {
  botSeat_ = 0;
  botDeclares_ = 0;
  botLegalValid_ = false;
  botChecked_ = false;
  if (seat == revealer_) revealer_ = 0;
  currentTurn_ = currentTurn_ < config_.noOfPlayer ? currentTurn_ + 1 : 1;  // seats 1..noOfPlayer
}

// `card` is held by `seat` (play() checked it, or the bot's decision did).
void Round::addToTrick(int seat, CardValue card) {
  const int i = trick_.size();
  trick_.addToTrick(card, seat);
  remaining_.removePlayed(card);
  hands_[onTurn(seat)].removeHeld(card);
  if (card.isZorvi()) knowledge_.onZorviPlayed(card.Suit);
  if (openedHeld_ && seat == view_.hideCardPlayer && card == *hidden_) openedHeld_ = false;
  winner_ = nextWinner(i, card);
}

void Round::rescanWinner() {
  winner_ = trick_.winnerIndex(config_.hasJoker, view_.Hakam);
}

void Round::fixHakam(int seat, int suit, bool byReveal) {
  if (view_.Hakam != 0) return;  // fixed once a game
  view_.Hakam = suit;
  hakamBy_ = seat;
  hakamByReveal_ = byReveal;
  rescanWinner();  // cards already down may be trumps now
}

int Round::killJokers() {
  const int turned = trick_.IgnoreJokers(config_.hasJoker);
  if (turned != 0) rescanWinner();
  return turned;
}

TrickOutcome Round::endTrick() {
  TrickOutcome out;
  if (isOver()) {
    out.status = RoundStatus::RoundOver;
    return out;
  }
  if (!trickComplete()) {
    out.status = RoundStatus::TrickNotComplete;
    return out;
  }
  out.winner = trickWinner();
  out.trickIndex = view_.handsPlayed;
  currentTurn_ = out.winner;
  knowledge_.firstPid = out.winner;
  ++view_.handsPlayed;
  out.tens = score_.updateScore(out.winner, trick_.moves(), trick_.tens());
  trick_.clear();
  winner_ = -1;
  revealer_ = 0;
  revealerVoid_ = kNoSuit;
  botSeat_ = 0;
  botDeclares_ = 0;
  botLegalValid_ = false;
  botChecked_ = false;
  out.winnerTeam = score_.winnerTeam;
  out.isZorviKot = score_.isZorviKot;
  out.decided = score_.winnerTeam != 0;
  over_ = view_.handsPlayed >= 13 || out.decided;
  return out;
}

RoundResult Round::result() const {
  RoundResult r;
  r.winnerTeam = score_.winnerTeam;
  r.isZorviKot = score_.isZorviKot;
  r.tricksPlayed = view_.handsPlayed;
  r.decidedEarly = view_.handsPlayed < 13;
  r.fallbacks = fallbacks_;
  r.Hakam = view_.Hakam;
  r.team1Score = score_.team1Score;
  r.team2Score = score_.team2Score;
  return r;
}

// --- The bot's turn ------------------------------------------------------------

// A card for a seat whose strategy gave none, or an illegal one: the lowest
// card that is not a ten, else the lowest legal card. Counted and noted.
MaybeCard Round::legalFallback(int seat, RandomSource& random, BotNotes* notes, BotDecision& d) {
  ++fallbacks_;
  d.fallback = true;
  if (notes) notes->note("No legal card chosen: playing the lowest card not a ten, bot ", seat);
  const BotHand& hand = hands_[index(seat)];
  const LegalPlay legal = legalCards(seat);
  BotRules rules(hand, view_, knowledge_, random, seat, notes);
  if (MaybeCard c = rules.GetLowestCardNotZorvi(); c && hand.contains(*c) && legal.allows(*c)) return c;
  for (int s = kJokerSuit; s <= kSpade; ++s)
    if (hand.size(s) > 0 && legal.allows({s, 0})) return hand.lowest(s);
  return std::nullopt;
}

BotDecision Round::decideBotTurn(int seat, RandomSource& random, BotNotes* notes) {
  BotDecision d;
  if (seat != currentTurn_ || isOver() || mustHide_ || trickComplete()) return d;
  botChecked_ = false;
  const BotHand& hand = hands_[onTurn(seat)];
  {
    // ChooseCard, writing straight into the answer.
    BotRules rules(hand, view_, knowledge_, random, seat, notes, &d);
    rules.ChooseCard();
  }
  applyKnowledge(knowledge_, d, seat);
  if (d.fallback) ++fallbacks_;
  botSeat_ = seat;
  botDeclares_ = d.declaresHakam;
  if (d.reveals) {
    if (view_.hiddenCardDown) return d;
    d.reveals = false;  // nothing lies hidden: play instead
  }
  if (!d.card || !checkBotCard(seat, *d.card)) {
    d.card = legalFallback(seat, random, notes, d);
    botDeclares_ = 0;
    if (d.card) checkBotCard(seat, *d.card);
  }
  return d;
}

BotDecision Round::botThrowCard(int seat, RandomSource& random, BotNotes* notes) {
  BotDecision d;
  if (seat != currentTurn_ || isOver() || mustHide_ || trickComplete()) return d;
  botChecked_ = false;
  if (view_.hiddenCardDown) revealHiddenCard();
  const BotHand& hand = hands_[onTurn(seat)];
  d.card = ThrowHakamCard(hand, view_, knowledge_, random, seat, notes);
  botSeat_ = seat;
  botDeclares_ = 0;
  if (!d.card || !checkBotCard(seat, *d.card)) {
    d.card = legalFallback(seat, random, notes, d);
    if (d.card) checkBotCard(seat, *d.card);
  }
  return d;
}

// Whether the bot's card is held and legal; if so play() takes it without a
// second check.
bool Round::checkBotCard(int seat, CardValue card) {
  const BotCheck c = botCheck(seat, card, &botLegal_);
  botLegalValid_ = c.whole;
  botOpens_ = c.opens;
  botCard_ = card;
  botChecked_ = c.legal;
  return c.legal;
}

// Most turns need only the led suit: markTurn's cascade read for one card.
// The rest (a void that opens the hidden card, the turn that opened it) ask
// the whole cascade, kept in `whole` when given.
Round::BotCheck Round::botCheck(int seat, CardValue card, LegalPlay* whole) const {
  const BotHand& hand = hands_[onTurn(seat)];
  BotCheck out;
  if (!hand.contains(card)) return out;
  bool quick = revealer_ == 0;
  out.legal = true;
  if (quick && trick_.empty()) {
    out.legal = card.Suit != kJokerSuit || hand.size(kJokerSuit) == hand.total();  // a joker leads only from jokers
  } else if (quick) {
    const int led = trick_.ledSuit();  // a led joker (0) allows anything; no hand holds a led dead joker (-1)
    if (led != kJokerSuit && hand.size(led) > 0) out.legal = card.Suit == led || card.Suit == kJokerSuit;
    else if (led != kJokerSuit && view_.hiddenCardDown) quick = false;  // this void opens the hidden card
  }
  if (!quick) {
    const LegalPlay legal = legalCardsWithHiddenCard(seat);
    out.whole = true;
    out.opens = legal.opensHiddenCard;
    out.legal = legal.allows(card);
    if (whole) *whole = legal;
  }
  return out;
}

Round::BotTurn Round::playBotTurn(int seat, RandomSource& random) {
  BotTurn out;
  if (seat != currentTurn_ || isOver() || mustHide_ || trickComplete()) return out;
  BotDecision d;
  {
    BotRules rules(hands_[onTurn(seat)], view_, knowledge_, random, seat, nullptr, &d);
    rules.ChooseCard();
  }
  applyKnowledge(knowledge_, d, seat);
  if (d.fallback) ++fallbacks_;
  int declares = d.declaresHakam;
  if (d.reveals && view_.hiddenCardDown) {
    // Step 2: the hidden card opened, the badge at once, the throw.
    revealHiddenCard();
    killJokers();
    out.revealed = true;
    d = BotDecision{};
    d.card = ThrowHakamCard(hands_[onTurn(seat)], view_, knowledge_, random, seat, nullptr);
    declares = 0;
  }
  BotCheck check;
  if (d.card) check = botCheck(seat, *d.card, nullptr);
  if (!check.legal) {
    d.card = legalFallback(seat, random, nullptr, d);
    if (!d.card) return out;
    declares = 0;
    check = botCheck(seat, *d.card, nullptr);
    if (!check.legal) {
      // Not met in any game: play() with the decision pending, as the two
      // steps leave it.
      botSeat_ = seat;
      botDeclares_ = 0;
      checkBotCard(seat, *d.card);
      const PlayOutcome o = play(seat, *d.card);
      if (o.status != RoundStatus::Ok) return out;
      out.played = true;
      out.card = *d.card;
      out.declared = o.fixedHakam;
      if (o.fixedHakam) killJokers();
      return out;
    }
  }
  // The checked play.
  const CardValue card = *d.card;
  if (check.opens && view_.hiddenCardDown) revealHiddenCard();
  addToTrick(seat, card);
  if (declares != 0 && view_.Hakam == 0) {
    fixHakam(seat, declares, false);
    killJokers();
    out.declared = true;
  }
  if (seat == revealer_) revealer_ = 0;
  currentTurn_ = currentTurn_ < config_.noOfPlayer ? currentTurn_ + 1 : 1;
  out.played = true;
  out.card = card;
  return out;
}

}  // namespace zorvi
