// The six strategies of a bot (lead, middle seat, last seat; before and after
// the trump is known), the trump declaration and throw, and the dispatch.
#include "rules/bot_rules.h"

namespace zorvi {

using bot_detail::jackOrHigher;

std::string_view strategyName(StrategyId id) {
  switch (id) {
    case StrategyId::FirstTurnBeforeHakam: return "FirstTurnBeforeHakam";
    case StrategyId::FirstTurnAfterHakam: return "FirstTurnAfterHakam";
    case StrategyId::MiddleTurnBeforeHakam: return "MiddleTurnBeforeHakam";
    case StrategyId::MiddleTurnAfterHakam: return "MiddleTurnAfterHakam";
    case StrategyId::LastTurnBeforeHakam: return "LastTurnBeforeHakam";
    case StrategyId::LastTurnAfterHakam: return "LastTurnAfterHakam";
  }
  return "?";
}

void BotRules::setAskedSuit(int suit) {
  // Both tests keep a seat's first ask, whether it is in the table knowledge or already in this
  // decision. The table learns it only through applyKnowledge.
  if (knowledge_.GetMangeliUttr(playerId_) == 0 && decision_.mangeliUtter == 0) decision_.mangeliUtter = suit;
}

// Void in the led suit while no trump is fixed: this seat fixes it.
MaybeCard BotRules::fixTrump(int led) {
  decision_.showsHakamChat = true;
  decision_.addInfo = led;
  // The hidden card has to be opened first, so no card comes back; reveals tells ChooseCard that
  // this is intended and needs no fallback.
  if (view_.config.gameMode == GameMode::Hide) {
    decision_.reveals = true;
    return std::nullopt;
  }
  return ChooseHakamCard();
}

MaybeCard BotRules::ChooseHakamCard() {
  // A hand of jokers only declares nothing: a joker never fixes the trump.
  if (hand_.total() == hand_.size(kJokerSuit)) return joker();
  // The strict comparison leaves ties with the earlier suit: 3 clubs, 4 diamonds and 4 spades
  // declare diamonds.
  int s = kClub;
  for (int x = kDiamond; x <= kSpade; ++x)
    if (hand_.size(x) > hand_.size(s)) s = x;
  decision_.declaresHakam = s;
  hakam_ = s;
  if (EnemyKape(s, playerId_) == 0) {
    if (MaybeCard ten = GetZorviOf(s)) return ten;
  }
  return GetMinCardOf(s);
}

MaybeCard BotRules::ThrowHakamCard() {
  const int h = hakam_;
  const int led = view_.currentTrick ? view_.currentTrick->ledSuit() : 0;
  if (!hasThisSuitCard(h)) return GetLowestCardNotZorvi();
  // An enemy still to play who can cut the led suit may overtrump, so the lowest trump goes. That
  // is the ten itself when the trumps are ten and king.
  if (EnemyKape(led, playerId_) != 0) return GetMinCardOf(h);
  if (MaybeCard ten = GetZorviOf(h)) return ten;
  return GetMinCardOf(h);
}

MaybeCard BotRules::FirstTurnBeforeHakam() {
  if (view_.handsPlayed == 0) {
    // The shortest suit, the earlier one on a tie: 3 clubs, 1 diamond and 1 spade give diamonds.
    const int s = GetMinCardWithZorviSuit();
    setAskedSuit(s);
    note("Apde Uttr Mangvani 6");
    return GetMinCardNotZorviOf(s);
  }
  const int p = GetPartersMangeliUtterSuit();
  note("Partnere Mangeli Uttr: ", p);
  if (p != 0 && hasThisSuitCard(p)) {
    note("Partner e mageli utter nu Suit: ", p);
    return GetMinCardNotZorviOf(p);
  }
  // This is 0 when enemies still to play have asked for each suit held; the shortest suit then
  // goes regardless.
  int s = GetMinCardSuitNotEnemyMageliUttr();
  if (s != 0 && hasThisSuitCard(s)) {
    note("Khali karvanu panu pan enemy e ani uuter nathi mangi ", s);
  } else {
    note("Khali karvanu panu :", s);
    s = GetMinCardWithZorviSuit();
  }
  MaybeCard c = GetMinCardNotZorviOf(s);
  setAskedSuit(s);
  return c;
}

MaybeCard BotRules::FirstTurnAfterHakam() {
  // The order is the preference: a suit a partner can cut, then one no enemy still to play can
  // cut, then the shortest. The first two pass over the trump; the third takes it only when the
  // other suits are empty or hold nothing but tens.
  if (int s = GetPartnerKapeSuit(); s != 0) {
    note("Partner Aa suit Ma Kape che: ", s);
    return GetMinCardNotZorviOf(s);
  }
  if (int s = GetEnemyNotKapeSuit(); s != 0) {
    note("Aa suit Ma Koi Enemy Kaptu Nathi: ", s);
    return GetMinCardNotZorviOf(s);
  }
  note("khali karvanu panu");
  return GetMinCardNotZorviOf(GetMinCardSuitNotZorvi());
}

MaybeCard BotRules::MiddleTurnBeforeHakam() {
  note("Middle Turn Before Hakam Bot :", playerId_);
  // Needs a trick with at least one move, for winningMove as well; ChooseCard comes here only
  // then.
  const Trick& trick = *view_.currentTrick;
  const int L = trick.ledSuit();
  const Move w = winningMove();
  if (!hasThisSuitCard(L)) return fixTrump(L);

  const CardValue top = *GetMaxCardOf(L);
  MaybeCard x;
  if (isMyPartner(w.playerID)) {
    note("Bhare Panu Partner nu 6");
    if (w.CV.isJoker()) {
      note("Bhare panu Joker 6");
      x = GetZorviOf(L);
    } else if (w.CV.Rank < 10) {
      // Over a partner's 8, a hand of 7, jack and king gives the jack. With no card from the jack
      // up, x stays empty and the 7 goes.
      x = GetMaxCardThan(jackOrHigher(L));
    } else if (w.CV > best(L)) {
      note("A panu bhare ma bhare 6");
      // The partner's card beats the highest one in remainingCards, so the ten can go under it.
      // Otherwise a higher card may still come and the ten is held back.
      x = GetZorviOf(L);
    } else {
      return GetMinCardNotZorviOf(L);
    }
    return x ? x : GetMinCardNotZorviOf(L);
  }
  note("Bhare Panu Partner nu nathi");
  if (w.CV.isJoker()) {
    note("Max Card Joker 6");
    return hasJoker() ? joker() : GetMinCardNotZorviOf(L);
  }
  // A ten at stake brings out the joker before the led suit is tried. The last seat does the
  // reverse, as nobody can overtake it.
  if (trick.TrickContainsZorvi() && hasJoker()) return joker();
  if (w.CV.Rank < 10) {
    x = GetMaxCardThan(jackOrHigher(L));
  } else {
    if (top < w.CV) return GetMinCardNotZorviOf(L);
    note("Apde Bhare Panu Nakhvanu 6");
    // Seats still play after this one, so the highest card goes in rather than the cheapest that
    // would do.
    x = top;
  }
  return x ? x : GetMinCardNotZorviOf(L);
}

MaybeCard BotRules::LastTurnBeforeHakam() {
  note("Last Turn before Hakam Bot: ", playerId_);
  const Trick& trick = *view_.currentTrick;
  const int L = trick.ledSuit();
  const Move w = winningMove();
  if (!hasThisSuitCard(L)) return fixTrump(L);

  const CardValue top = *GetMaxCardOf(L);
  if (isMyPartner(w.playerID)) {
    note("bhare panu partner nu 6");
    // Nobody plays after this seat, so the partner keeps the trick and the ten is not at risk.
    if (MaybeCard z = GetZorviOf(L)) return z;
    return GetMinCardOf(L);
  }
  note("bhare panu partner nu nathi");
  if (w.CV.isJoker()) {
    note("Max Card Joker 6");
    if (hasJoker()) return joker();
    return GetMinCardNotZorviOf(L);
  }
  if (trick.TrickContainsZorvi()) {
    note("Hath Ma zorvi 6");
    if (top >= w.CV) {
      note("apdi pase bhare panu 6");
      // The cheapest sufficient card: against a queen, king and ace give the king. An equal card
      // also counts as sufficient.
      MaybeCard x = GetMaxCardThan(w.CV);
      return x ? x : top;
    }
    if (hasJoker()) return joker();
  }
  if (w.CV.Rank < 10) {
    // A ten beats the 9 or lower that is winning and takes the trick with it. Without one the
    // trick is let go: jack and 5 against a 9 give the 5.
    if (MaybeCard z = GetZorviOf(L)) return z;
  } else {
    note("Bhare pana thi hath levano 6");
    if (top >= w.CV) {
      MaybeCard x = GetMaxCardThan(w.CV);
      return x ? x : top;
    }
    note("Kai h thay m nathi");
  }
  return GetMinCardNotZorviOf(L);
}

[[gnu::flatten]] const BotDecision& BotRules::ChooseCard() {
  const int n = view_.currentTrick ? view_.currentTrick->size() : 0;
  const int last = view_.config.noOfPlayer - 1;
  const bool before = hakam_ == 0;
  // With four seats last is 3: an empty trick is place 0, one or two moves place 1, three moves
  // place 2.
  const int place = n == 0 ? 0 : (n < last ? 1 : 2);
  static constexpr StrategyId kBefore[] = {StrategyId::FirstTurnBeforeHakam, StrategyId::MiddleTurnBeforeHakam,
                                           StrategyId::LastTurnBeforeHakam};
  static constexpr StrategyId kAfter[] = {StrategyId::FirstTurnAfterHakam, StrategyId::MiddleTurnAfterHakam,
                                          StrategyId::LastTurnAfterHakam};
  decision_.strategy = before ? kBefore[place] : kAfter[place];
  // The seat that hid a card leads the last trick with no trump fixed yet
  // (nobody was ever void): its hand is empty and the hidden card is its last
  // card. It has the card opened, which fixes the trump, and leads it.
  if (hand_.empty() && view_.hiddenCardDown && view_.hideCardPlayer == playerId_) {
    note("Only the hidden card is left: opening it, bot ", playerId_);
    decision_.showsHakamChat = true;
    decision_.reveals = true;
    return decision_;
  }
  MaybeCard card;
  // Two tests rather than a jump table on the strategy: a turn's place and
  // the trump follow a pattern the branches learn, one indirect jump does not.
  if (before)
    card = place == 0 ? FirstTurnBeforeHakam() : (place == 1 ? MiddleTurnBeforeHakam() : LastTurnBeforeHakam());
  else
    card = place == 0 ? FirstTurnAfterHakam() : (place == 1 ? MiddleTurnAfterHakam() : LastTurnAfterHakam());
  if (!card && !decision_.reveals) {
    decision_.fallback = true;
    note("No card chosen: playing the lowest card not a ten, bot ", playerId_);
    card = GetLowestCardNotZorvi();
  }
  // A reveal leaves without a card; ThrowHakamCard picks it once the trump is known.
  decision_.card = decision_.reveals ? std::nullopt : card;
  return decision_;
}

BotDecision ChooseCard(const BotHand& hand, const TableView& view, const BotHelper& knowledge, RandomSource& random,
                       int playerId, BotNotes* notes) {
  BotDecision decision;
  BotRules rules(hand, view, knowledge, random, playerId, notes, &decision);
  rules.ChooseCard();
  return decision;
}

MaybeCard ThrowHakamCard(const BotHand& hand, const TableView& view, const BotHelper& knowledge, RandomSource& random,
                         int playerId, BotNotes* notes) {
  BotRules rules(hand, view, knowledge, random, playerId, notes);
  return rules.ThrowHakamCard();
}

MaybeCard ChooseHiddenCard(const BotHand& hand, RandomSource& random) {
  // An empty table and seat 0 are enough, since GetAnyCardThanJoker reads only the hand and the
  // random source. It returns nothing for a hand without suit cards.
  TableView view;
  BotHelper none;
  BotRules rules(hand, view, none, random, 0);
  return rules.GetAnyCardThanJoker();
}

}  // namespace zorvi
