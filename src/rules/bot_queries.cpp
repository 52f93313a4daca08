// The card-selection queries of a bot: cards of its hand, suit choices, and
// what the table knowledge says about partners, enemies and cuts.
#include "rules/bot_rules.h"

#include <bit>

namespace zorvi {







MaybeCard BotRules::GetAnyZorvi() const {
  for (int s = kClub; s <= kSpade; ++s)
    if (hand_.ranks(s) & (1u << kZorviRank)) return CardValue(s, kZorviRank);
  return std::nullopt;
}

MaybeCard BotRules::GetZorvi(int suit, bool mustFollowSuit) const {
  return mustFollowSuit ? GetZorviOf(suit) : GetAnyZorvi();
}


MaybeCard BotRules::GetAnyCardOfSuit(int suit) {
  const int n = hand_.size(suit);
  if (n == 0) {
    note("Trying To Choose Card Of Suit Than Does Not Exist : ", suit);
    return std::nullopt;
  }
  return hand_.at(suit, random_.Range(0, n));
}

MaybeCard BotRules::GetAnyCard() {
  int suits[5];
  int k = 0;
  for (int s = kJokerSuit; s <= kSpade; ++s)
    if (hand_.size(s) > 0) suits[k++] = s;
  if (k == 0) return std::nullopt;
  const int s = suits[random_.Range(0, k)];
  return hand_.at(s, random_.Range(0, hand_.size(s)));
}

MaybeCard BotRules::GetAnyCardThanJoker() {
  int suits[4];
  int k = 0;
  for (int s = kClub; s <= kSpade; ++s)
    if (hand_.size(s) > 0) suits[k++] = s;
  if (k == 0) {
    note("No Cards Found at GetAnyCardThanJoker");
    return std::nullopt;
  }
  const int s = suits[random_.Range(0, k)];
  return hand_.at(s, random_.Range(0, hand_.size(s)));
}

// The last candidate that is not a ten, over non-empty suits (the trump too
// when asked): the pass for hands whose cheap cards are all aces.
int BotRules::lowestSuitScan(bool includeTrump) const {
  int choice = 0;
  for (int s = kClub; s <= kSpade; ++s) {
    if ((!includeTrump && s == hakam_) || hand_.size(s) == 0) continue;
    if (!GetMinCardNotZorviOf(s)->isZorvi()) choice = s;
  }
  return choice;
}

MaybeCard BotRules::GetLowestCardNotZorvi() const {
  MaybeCard kept;
  int bestRank = kAce;
  for (int s = kClub; s <= kSpade; ++s) {
    if (s == hakam_ || hand_.size(s) == 0) continue;
    const CardValue c = *GetMinCardNotZorviOf(s);
    if (!c.isZorvi() && c.Rank < bestRank) {
      kept = c;
      bestRank = c.Rank;
    }
  }
  if (kept) return kept;
  if (int s = lowestSuitScan(false); s != 0) return GetMinCardNotZorviOf(s);
  if (int s = lowestSuitScan(true); s != 0) return GetMinCardNotZorviOf(s);
  return GetMinCardNotZorviOf(GetMinCardSuit());
}

template <typename Filter>
int BotRules::fewestCardsScan(Filter filter) const {
  int choice = 0;
  int fewest = 14;
  // Every test of every suit, then a select: the suit that wins follows the
  // cards, a branch on it would be missed half the time.
  for (int s = kClub; s <= kSpade; ++s) {
    const int n = hand_.size(s);
    const bool take = (n > 0) & (n < fewest) & static_cast<bool>(filter(s));
    choice = take ? s : choice;
    fewest = take ? n : fewest;
  }
  return choice;
}

int BotRules::GetMinCardWithZorviSuit() const {
  return fewestCardsScan([](int) { return true; });
}

int BotRules::GetMinCardSuitNotEnemyMageliUttr() const {
  // isEnemyMageliUttr for the four suits, in one walk.
  // Without a branch on the seat: which seats are enemies follows the cards.
  unsigned enemyAsked = 0;
  walkSeatsAfter(playerId_, [&](int seat) {
    enemyAsked |= askedBit(knowledge_.GetMangeliUttr(seat)) & -((enemyBits_ >> seat) & 1u);
    return true;
  });
  return fewestCardsScan([enemyAsked](int s) { return ((enemyAsked >> s) & 1u) == 0; });
}

int BotRules::GetMinCardSuitNotZorvi() const {
  if (int s = fewestCardsScan([this](int x) { return !isAllZorviIn(x) && x != hakam_; })) return s;
  if (int s = fewestCardsScan([this](int x) { return !isAllZorviIn(x); })) return s;
  return fewestCardsScan([](int) { return true; });
}

int BotRules::GetMinCardSuit() const {
  if (int s = fewestCardsScan([this](int x) { return !isAllZorviIn(x) && x != hakam_; })) return s;
  if (int s = fewestCardsScan([this](int x) { return x != hakam_; })) return s;
  return fewestCardsScan([](int) { return true; });
}

int BotRules::GetPartersMangeliUtterSuit(int /*notThisSuit*/) const {
  // The last suit (in suit order) the bot holds that a partner still to play
  // asked for: the suits those partners asked for, found in one walk.
  unsigned asked = 0;
  walkSeatsAfter(playerId_, [&](int seat) {
    asked |= askedBit(knowledge_.GetMangeliUttr(seat)) & -((partnerBits_ >> seat) & 1u);
    return true;
  });
  for (int s = kSpade; s >= kClub; --s)
    if (((asked >> s) & 1u) != 0 && hasThisSuitCard(s)) return s;
  return 0;
}

int BotRules::GetPartnerKapeSuit() const {
  switch (view_.config.noOfPlayer) {
    case 4: return GetPartnerKapeSuit4Player();
    case 6: return GetPartnerKapeSuit6Player();
    default: return 0;
  }
}

// The first partners and enemies still to play after the bot, in turn
// order (0 where there are fewer), found in one walk.
// Each list has one spare slot past its end: a seat is written into both
// lists every step, into the spare slot of the list it does not join (or of
// a full one), so that no branch follows whose seat it is.
struct BotRules::SeatsAhead {
  std::array<int, 3> partner{};
  std::array<int, 4> enemy{};
};

BotRules::SeatsAhead BotRules::seatsAhead() const {
  SeatsAhead out;
  unsigned partners = 0, enemies = 0;
  walkSeatsAfter(playerId_, [&](int seat) {
    const unsigned mine = (partnerBits_ >> seat) & 1u;
    out.partner[mine != 0 && partners < 2 ? partners : 2] = seat;
    out.enemy[mine == 0 && enemies < 3 ? enemies : 3] = seat;
    partners += mine;
    enemies += mine ^ 1u;
    return true;
  });
  out.partner[2] = 0;
  out.enemy[3] = 0;
  return out;
}

int BotRules::GetPartnerKapeSuit4Player() const {
  const SeatsAhead ahead = seatsAhead();
  const int p0 = ahead.partner[0], e1 = ahead.enemy[1];
  int result = 0;
  for (int s = kClub; s <= kSpade; ++s) {
    const bool take = (s != hakam_) & hasThisSuitCard(s) & canCut(s, p0) & !canCut(s, e1);
    result = take ? s : result;
  }
  return result;
}

int BotRules::GetPartnerKapeSuit6Player() const {
  const SeatsAhead ahead = seatsAhead();
  const int p0 = ahead.partner[0], p1 = ahead.partner[1], e1 = ahead.enemy[1], e2 = ahead.enemy[2];
  int result = 0;
  for (int s = kClub; s <= kSpade; ++s) {
    if (s == hakam_ || !hasThisSuitCard(s) || !canCut(s, p0)) continue;
    if (p0 == 0 || EnemyKape(s, p0) == 0 || (canCut(s, e1) && canCut(s, p1) && canCut(s, e2))) result = s;
  }
  if (result != 0) return result;
  for (int s = kClub; s <= kSpade; ++s) {
    if (s == hakam_ || !hasThisSuitCard(s)) continue;
    if (canCut(s, p1) && !canCut(s, e2)) result = s;
  }
  return result;
}

int BotRules::GetEnemyNotKapeSuit() const {
  for (int s = kClub; s <= kSpade; ++s)
    if (s != hakam_ && hasThisSuitCard(s) && EnemyKape(s, playerId_) == 0) return s;
  return 0;
}

// The seats from the one after `pid` up to (not including) the trick leader;
// p = 0 starts at seat 1. Never more than one round of the table.
template <typename Visit>
void BotRules::walkSeatsAfter(int pid, Visit visit) const {
  const int n = view_.config.noOfPlayer;
  const int leader = knowledge_.firstPid;
  int seat = MathUtil::getNextPlayerId(pid, n);
  for (int steps = 0; steps < n && seat != leader; ++steps) {
    if (!visit(seat)) return;
    seat = MathUtil::getNextPlayerId(seat, n);
  }
}

SeatList BotRules::GetRemainingPartnerIds(int pid) const {
  SeatList out;
  walkSeatsAfter(pid, [&](int seat) {
    if (isMyPartner(seat)) out.push_back(seat);
    return true;
  });
  return out;
}

SeatList BotRules::GetRemainingEnemyIds(int pid) const {
  SeatList out;
  walkSeatsAfter(pid, [&](int seat) {
    if (!isMyPartner(seat)) out.push_back(seat);
    return true;
  });
  return out;
}

bool BotRules::canCut(int suit, int seat) const {
  return (static_cast<unsigned>(seat - 1) < 15u) & (((cutters(suit) >> (seat & 15)) & 1u) != 0);
}

// The first seat of `candidates` walking after `pid` (0 when none).
int BotRules::firstOf(std::uint16_t candidates, int pid) const {
  int found = 0;
  walkSeatsAfter(pid, [&](int seat) {
    if ((candidates >> seat) & 1u) found = seat;
    return found == 0;
  });
  return found;
}

bool BotRules::PartnerMangeliContaints(int s, int playerId) const {
  bool found = false;
  walkSeatsAfter(playerId, [&](int seat) {
    found = isMyPartner(seat) && knowledge_.GetMangeliUttr(seat) == s;
    return !found;
  });
  return found;
}

bool BotRules::isEnemyMageliUttr(int i) const {
  bool found = false;
  walkSeatsAfter(playerId_, [&](int seat) {
    found = !isMyPartner(seat) && knowledge_.GetMangeliUttr(seat) == i;
    return !found;
  });
  return found;
}

CardValue BotRules::best(int suit) const {
  return view_.remainingCards ? view_.remainingCards->GetMaxCardFromRemainingCards(suit) : CardValue(suit, 0);
}

}  // namespace zorvi
