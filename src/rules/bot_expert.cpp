// The Expert: sampled deals of the unseen cards, each played out to the end
// for every legal card; the best mean result is the card.
#include "rules/bot_expert.h"

#include <cmath>
#include <vector>

#include "rules/bot_expert_sampler.h"
#include "rules/round.h"

namespace zorvi {

namespace {

// A won game counts 1; a zorvikot a tenth more for the side that sweeps;
// the tens and the tricks only break ties (at most a few hundredths over a
// whole game, less than one sample in a hundred).
constexpr double kZorvikot = 0.1;
constexpr double kPerTen = 0.0005;
constexpr double kPerTrick = 0.0001;

std::uint64_t mix(std::uint64_t seed, std::uint64_t a) {
  std::uint64_t z = seed ^ (0x9E3779B97F4A7C15ull * (a + 1));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The distinct legal cards of the hand, suits ascending, then ranks.
std::vector<CardValue> candidates(const Round& round, int seat, const LegalPlay& legal) {
  std::vector<CardValue> out;
  const BotHand& hand = round.hand(seat);
  for (int s = kJokerSuit; s <= kSpade; ++s) {
    if (!legal.allows({s, 0})) continue;
    for (unsigned m = hand.ranks(s); m != 0; m &= m - 1) out.emplace_back(s, std::countr_zero(m));
  }
  return out;
}

// What both the sampled playouts and the search settle before weighing a
// card: no turn to take, the hidden card to open, or no choice to make. True
// when `turn` is the answer; otherwise `legal` and `cards` (two or more) are
// the seat's play and its cards to weigh.
bool settled(const Round& round, int seat, ExpertTurn& turn, LegalPlay& legal, std::vector<CardValue>& cards) {
  if (seat != round.currentTurn() || round.isOver() || round.mustHide() || round.trickComplete()) return true;
  legal = round.legalCards(seat);
  if (legal.opensHiddenCard) {
    turn.reveals = true;
    return true;
  }
  cards = candidates(round, seat, legal);
  turn.candidates = static_cast<int>(cards.size());
  if (cards.empty()) return true;
  if (cards.size() == 1) {
    turn.card = cards[0];
    turn.reason = ExpertReason::OnlyCard;
    return true;
  }
  return false;
}

}  // namespace

bool StrategiesTurn(Round& r, FastRandom& random) {
  const int s = r.currentTurn();
  const BotDecision d = r.decideBotTurn(s, random);
  MaybeCard card = d.card;
  if (d.reveals) {
    r.revealHiddenCard();
    r.killJokers();  // the badge at once, as in the plain game
    card = r.botThrowCard(s, random).card;
  }
  if (!card) return false;
  const PlayOutcome o = r.play(s, *card);
  if (o.status != RoundStatus::Ok) return false;
  if (o.fixedHakam) r.killJokers();
  return true;
}

namespace {

// One step of a random legal card at the seat on turn (a void opens the
// hidden card first).
bool randomStep(Round& r, FastRandom& random) {
  const int s = r.currentTurn();
  if (r.legalCards(s).opensHiddenCard) {
    r.revealHiddenCard();
    r.killJokers();
  }
  const LegalPlay legal = r.legalCards(s);
  const BotHand& hand = r.hand(s);
  int n = 0;
  for (int suit = kJokerSuit; suit <= kSpade; ++suit)
    if (legal.allows({suit, 0})) n += hand.size(suit);
  if (n == 0) return false;
  int pick = random.Range(0, n);
  for (int suit = kJokerSuit; suit <= kSpade; ++suit) {
    if (!legal.allows({suit, 0})) continue;
    if (pick < hand.size(suit)) {
      const PlayOutcome o = r.play(s, hand.at(suit, pick));
      if (o.status != RoundStatus::Ok) return false;
      if (o.fixedHakam) r.killJokers();
      return true;
    }
    pick -= hand.size(suit);
  }
  return false;
}

// Plays the game out; answers the team that took the current trick (0 when
// the round stopped first).
int playOut(Round& r, FastRandom& random, bool randomPlayouts) {
  int trickTeam = 0;
  for (int steps = 0; steps < 256 && !r.isOver(); ++steps) {
    if (r.trickComplete()) {
      const TrickOutcome t = r.endTrick();
      if (trickTeam == 0) trickTeam = teamOf(t.winner);
      continue;
    }
    if (!(randomPlayouts ? randomStep(r, random) : StrategiesTurn(r, random))) break;
  }
  return trickTeam;
}

double outcome(const Round& r, int team) {
  const RoundResult res = r.result();
  const int other = 3 - team;
  double v = res.winnerTeam == team ? 1.0 : 0.0;
  if (res.isZorviKot) v += res.winnerTeam == team ? kZorvikot : -kZorvikot;
  v += kPerTen * (res.tens(team) - res.tens(other)) + kPerTrick * (res.tricks(team) - res.tricks(other));
  return v;
}

// Whether `card` would hold the trick if played now (the trump it declares
// counted, the trick's jokers then dead).
bool holdsNow(const Round& round, int seat, CardValue card, const LegalPlay& legal) {
  const TableConfig& config = round.config();
  Trick t = round.trick();
  int hakam = round.Hakam();
  const bool declares = hakam == 0 && card.Suit >= kClub && (legal.setsHakamPadvani || round.hakamPadvani(seat));
  if (declares) {
    hakam = card.Suit;
    t.IgnoreJokers(config.hasJoker);
  }
  t.addToTrick(card, seat);
  return t.getTrickWinner(config.hasJoker, hakam) == seat;
}

ExpertReason reasonFor(const Round& round, int seat, CardValue card, double trickShare,
                       const std::vector<CardValue>& cards, const LegalPlay& legal) {
  if (cards.size() == 1) return ExpertReason::OnlyCard;
  const Trick& trick = round.trick();
  const BotHand& hand = round.hand(seat);
  const int hakam = round.Hakam();
  if (trick.empty()) {
    // The remaining cards include the seat's own: the card is the best left
    // when nothing unplayed ranks above it.
    if (card.Suit >= kClub && card.Suit != hakam &&
        round.remainingCards().GetMaxCardFromRemainingCards(card.Suit).Rank <= card.Rank)
      return ExpertReason::LeadsBestCard;
    for (int p = 1; p <= round.noOfPlayer(); ++p)
      if (p != seat && isPartner(p, seat) && card.Suit >= kClub && round.knowledge().GetMangeliUttr(p) == card.Suit)
        return ExpertReason::LeadsPartnersSuit;
    if (card.Suit >= kClub && hand.lowest(card.Suit) == card) return ExpertReason::LeadsLowCard;
    return ExpertReason::BestChance;
  }
  const int winner = round.trickWinner();
  const bool partnerHolds = winner != seat && isPartner(winner, seat);
  const bool holds = holdsNow(round, seat, card, legal);
  const bool takes = holds && trickShare >= 0.5;
  if (card.isZorvi() && partnerHolds && !holds) return ExpertReason::GivesTenToPartner;
  if (takes && (trick.tens() > 0 || card.isZorvi())) return ExpertReason::TakesTrickWithTen;
  const int hakamAfter = hakam != 0 ? hakam
                         : (card.Suit >= kClub && (legal.setsHakamPadvani || round.hakamPadvani(seat))) ? card.Suit
                                                                                                        : 0;
  if (takes && hakamAfter != 0 && card.Suit == hakamAfter && trick.ledSuit() != hakamAfter)
    return ExpertReason::CutsWithTrump;
  if (takes) return ExpertReason::TakesTheTrick;
  if (holds) return ExpertReason::BestChance;
  if (partnerHolds) return ExpertReason::LeavesTrickToPartner;
  bool trumpPlayable = false, tenPlayable = false;
  int lowest = kAce + 1;
  for (const CardValue& c : cards) {
    if (hakam != 0 && c.Suit == hakam) trumpPlayable = true;
    if (c.isZorvi()) tenPlayable = true;
    if (c.Suit >= kClub && c.Rank < lowest) lowest = c.Rank;
  }
  if (trumpPlayable && card.Suit != hakam && card.Suit != kJokerSuit) return ExpertReason::KeepsTrumpForLater;
  if (tenPlayable && !card.isZorvi()) return ExpertReason::KeepsTenSafe;
  if (card.Suit >= kClub && card.Rank == lowest) return ExpertReason::ThrowsLowCard;
  return ExpertReason::BestChance;
}

}  // namespace

ExpertBudget ExpertBudget::forSeats(int noOfPlayer) {
  if (noOfPlayer >= 8) return {128, 1};
  if (noOfPlayer >= 6) return {176, 1};
  return {256, 1};
}

const char* expertReasonKey(ExpertReason reason) {
  switch (reason) {
    case ExpertReason::BestChance: return "hint_best_chance";
    case ExpertReason::OnlyCard: return "hint_only_card";
    case ExpertReason::TakesTrickWithTen: return "hint_takes_trick_with_ten";
    case ExpertReason::GivesTenToPartner: return "hint_gives_ten_to_partner";
    case ExpertReason::CutsWithTrump: return "hint_cuts_with_trump";
    case ExpertReason::TakesTheTrick: return "hint_takes_the_trick";
    case ExpertReason::LeavesTrickToPartner: return "hint_leaves_trick_to_partner";
    case ExpertReason::KeepsTrumpForLater: return "hint_keeps_trump_for_later";
    case ExpertReason::KeepsTenSafe: return "hint_keeps_ten_safe";
    case ExpertReason::ThrowsLowCard: return "hint_throws_low_card";
    case ExpertReason::LeadsBestCard: return "hint_leads_best_card";
    case ExpertReason::LeadsPartnersSuit: return "hint_leads_partners_suit";
    case ExpertReason::LeadsLowCard: return "hint_leads_low_card";
  }
  return "hint_best_chance";
}

const char* expertReasonText(ExpertReason reason) {
  switch (reason) {
    case ExpertReason::BestChance: return "gives the best chance to win the game";
    case ExpertReason::OnlyCard: return "the only card you may play";
    case ExpertReason::TakesTrickWithTen: return "takes the trick with the ten in it";
    case ExpertReason::GivesTenToPartner: return "gives the ten to a partner who holds the trick";
    case ExpertReason::CutsWithTrump: return "cuts the trick with a trump";
    case ExpertReason::TakesTheTrick: return "takes the trick";
    case ExpertReason::LeavesTrickToPartner: return "leaves the trick to the partner who holds it";
    case ExpertReason::KeepsTrumpForLater: return "keeps the trump for later";
    case ExpertReason::KeepsTenSafe: return "keeps the ten away from the opponents";
    case ExpertReason::ThrowsLowCard: return "throws the lowest card, keeps the better ones";
    case ExpertReason::LeadsBestCard: return "leads the best card left in the suit";
    case ExpertReason::LeadsPartnersSuit: return "leads the suit the partner asked for";
    case ExpertReason::LeadsLowCard: return "leads a low card of the suit";
  }
  return "gives the best chance to win the game";
}

ExpertTurn ExpertDecide(const Round& round, int seat, const ExpertBudget& budget, std::uint64_t seed) {
  ExpertTurn turn;
  LegalPlay legal;
  std::vector<CardValue> cards;
  if (settled(round, seat, turn, legal, cards)) return turn;
  const int team = teamOf(seat);
  std::vector<double> sum(cards.size(), 0.0);
  std::vector<int> trickWins(cards.size(), 0);
  std::vector<int> runs(cards.size(), 0);
  const ExpertSampler sampler(round, seat);
  FastRandom dealRandom(mix(seed, 0));
  SampledDeal deal;
  const int playouts = budget.playouts < 1 ? 1 : budget.playouts;
  for (int i = 0; i < budget.samples; ++i) {
    sampler.deal(dealRandom, deal);
    const Round world(Round::Copy{}, round, seat, deal.hands, deal.hiddenCard);
    for (int k = 0; k < playouts; ++k) {
      // Every card meets the same deal and the same draws.
      const std::uint64_t drawSeed = mix(seed, static_cast<std::uint64_t>(i) * 64 + static_cast<std::uint64_t>(k) + 1);
      for (std::size_t c = 0; c < cards.size(); ++c) {
        Round r(Round::Copy{}, world);
        const PlayOutcome o = r.play(seat, cards[c]);
        if (o.status != RoundStatus::Ok) continue;
        if (o.fixedHakam) r.killJokers();
        FastRandom draws(drawSeed);
        const int trickTeam = playOut(r, draws, budget.randomPlayouts);
        sum[c] += outcome(r, team);
        trickWins[c] += trickTeam == team ? 1 : 0;
        ++runs[c];
      }
    }
    ++turn.samples;
  }
  std::size_t best = 0;
  double bestValue = -1e9;
  for (std::size_t c = 0; c < cards.size(); ++c) {
    const double v = runs[c] > 0 ? sum[c] / runs[c] : -1e9;
    if (v > bestValue) {
      bestValue = v;
      best = c;
    }
  }
  turn.card = cards[best];
  turn.value = runs[best] > 0 ? bestValue : 0;
  turn.trickShare = runs[best] > 0 ? static_cast<double>(trickWins[best]) / runs[best] : 0;
  turn.reason = reasonFor(round, seat, cards[best], turn.trickShare, cards, legal);
  return turn;
}

// --- Information-set tree search (measured against the sampled playouts) -----

namespace {

// One node of the tree: the move into it (a card of a seat) and what the
// iterations that passed through it found, from the mover's side.
struct SearchNode {
  CardValue card;
  int seat = 0;
  int parent = -1;
  std::vector<int> children;
  double reward = 0;
  int visits = 0;
  int avail = 0;  // iterations in which the move was legal
};

constexpr double kExplore = 0.7;

}  // namespace

ExpertTurn ExpertSearch(const Round& round, int seat, int iterations, std::uint64_t seed) {
  ExpertTurn turn;
  LegalPlay legal;
  std::vector<CardValue> cards;
  if (settled(round, seat, turn, legal, cards)) return turn;
  std::vector<SearchNode> tree(1);
  tree.reserve(static_cast<std::size_t>(iterations) * 2 + 1);
  const ExpertSampler sampler(round, seat);
  FastRandom random(mix(seed, 0));
  SampledDeal deal;
  for (int it = 0; it < iterations; ++it) {
    sampler.deal(random, deal);
    Round r(Round::Copy{}, round, seat, deal.hands, deal.hiddenCard);
    int node = 0;
    // Down the tree while every legal move has a child; one new child, then
    // the strategies to the end.
    for (int depth = 0; depth < 64 && !r.isOver(); ++depth) {
      if (r.trickComplete()) {
        r.endTrick();
        continue;
      }
      const int s = r.currentTurn();
      if (r.legalCards(s).opensHiddenCard) {
        r.revealHiddenCard();
        r.killJokers();
      }
      const std::vector<CardValue> moves = candidates(r, s, r.legalCards(s));
      if (moves.empty()) break;
      std::vector<CardValue> untried;
      int best = -1;
      double bestScore = -1e9;
      for (const CardValue& m : moves) {
        int child = -1;
        for (int c : tree[static_cast<std::size_t>(node)].children)
          if (tree[static_cast<std::size_t>(c)].card == m && tree[static_cast<std::size_t>(c)].seat == s) child = c;
        if (child < 0) {
          untried.push_back(m);
          continue;
        }
        SearchNode& n = tree[static_cast<std::size_t>(child)];
        ++n.avail;
        const double score = n.reward / n.visits + kExplore * std::sqrt(std::log(static_cast<double>(n.avail)) / n.visits);
        if (score > bestScore) {
          bestScore = score;
          best = child;
        }
      }
      CardValue move;
      if (!untried.empty()) {
        move = untried[static_cast<std::size_t>(random.Range(0, static_cast<int>(untried.size())))];
        SearchNode fresh;
        fresh.card = move;
        fresh.seat = s;
        fresh.parent = node;
        fresh.avail = 1;
        tree.push_back(fresh);
        const int id = static_cast<int>(tree.size()) - 1;
        tree[static_cast<std::size_t>(node)].children.push_back(id);
        node = id;
      } else {
        move = tree[static_cast<std::size_t>(best)].card;
        node = best;
      }
      const PlayOutcome o = r.play(s, move);
      if (o.status != RoundStatus::Ok) break;
      if (o.fixedHakam) r.killJokers();
      if (!untried.empty()) break;
    }
    playOut(r, random, false);
    for (int n = node; n > 0; n = tree[static_cast<std::size_t>(n)].parent) {
      SearchNode& x = tree[static_cast<std::size_t>(n)];
      ++x.visits;
      x.reward += outcome(r, teamOf(x.seat));
    }
    ++turn.samples;
  }
  int pick = -1;
  for (int c : tree[0].children)
    if (pick < 0 || tree[static_cast<std::size_t>(c)].visits > tree[static_cast<std::size_t>(pick)].visits) pick = c;
  if (pick < 0) {
    turn.card = cards[0];
    return turn;
  }
  const SearchNode& chosen = tree[static_cast<std::size_t>(pick)];
  turn.card = chosen.card;
  turn.value = chosen.visits > 0 ? chosen.reward / chosen.visits : 0;
  turn.reason = reasonFor(round, seat, chosen.card, 0, cards, legal);
  return turn;
}

ExpertTurn ExpertHint(const Round& round, int seat, const ExpertBudget& budget, std::uint64_t seed) {
  ExpertTurn turn = ExpertDecide(round, seat, budget, seed);
  if (turn.reveals) return ExpertTurn{};
  return turn;
}

}  // namespace zorvi
