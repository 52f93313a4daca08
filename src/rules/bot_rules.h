#pragma once
// A bot's card choice on plain data: the queries over its hand and the table
// knowledge, the six strategies by place in the trick and trump known, and
// the dispatch between them. One BotRules is made for one decision; it
// changes nothing it is given and returns what the seat must do.
//
// A seat takes its turn through Round::decideBotTurn and Round::botThrowCard
// (round.h), which call ChooseCard and ThrowHakamCard below, apply the
// knowledge, check the card is legal and count the fallbacks.
// `d.card` is a value: play any card of the hand equal to it.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>

#include "rules/card_value.h"
#include "rules/random_source.h"
#include "rules/bot_decision.h"
#include "rules/bot_hand.h"
#include "rules/bot_helper.h"
#include "rules/table_view.h"

namespace zorvi {

// Receives the notes a bot writes on its branches (development log only).
class BotNotes {
 public:
  virtual ~BotNotes() = default;
  virtual void note(const char* text) = 0;
  virtual void note(const char* text, int number) = 0;
};

// The partners and enemies of a seat as seat bits (bit p: seat p), for a
// table of n seats (index n, 0..8) and the seat's parity.
struct SeatBits {
  std::uint16_t partners = 0;
  std::uint16_t enemies = 0;
};
inline constexpr auto kSeatBits = [] {
  std::array<std::array<SeatBits, 2>, 9> out{};
  for (int n = 0; n <= 8; ++n) {
    const std::uint16_t seats = tableSeats(n);
    for (int odd = 0; odd < 2; ++odd) {
      out[static_cast<std::size_t>(n)][static_cast<std::size_t>(odd)].partners =
          static_cast<std::uint16_t>(seats & (odd != 0 ? 0xAAu : 0x154u));
      out[static_cast<std::size_t>(n)][static_cast<std::size_t>(odd)].enemies =
          static_cast<std::uint16_t>(seats & (odd != 0 ? 0x154u : 0xAAu));
    }
  }
  return out;
}();

namespace bot_detail {
// The jack of a suit: "jack or higher" asks for the lowest card from it up.
constexpr CardValue jackOrHigher(int suit) { return {suit, 11}; }
}  // namespace bot_detail

class BotRules {
 public:
  // `out`, when given, is where the decision is written (else inside).
  BotRules(const BotHand& hand, const TableView& view, const BotHelper& knowledge, RandomSource& random,
           int playerId, BotNotes* notes = nullptr, BotDecision* out = nullptr);
  BotRules(const BotRules&) = delete;
  BotRules& operator=(const BotRules&) = delete;

  int playerId() const { return playerId_; }
  int hakam() const { return hakam_; }

  // Card queries on the bot's own hand.
  bool hasThisSuitCard(int suit) const { return hand_.size(suit) > 0; }
  bool hasJoker() const { return hand_.size(kJokerSuit) > 0; }
  MaybeCard GetMinCardOf(int suit) const;
  MaybeCard GetMaxCardOf(int suit) const;
  MaybeCard GetMinCardNotZorviOf(int suit) const;
  MaybeCard GetMaxCardThan(CardValue cv) const;
  MaybeCard GetZorviOf(int suit) const;
  MaybeCard GetAnyZorvi() const;
  MaybeCard GetZorvi(int suit, bool mustFollowSuit) const;
  bool isAllZorviIn(int suit) const;
  MaybeCard GetAnyCardOfSuit(int suit);
  MaybeCard GetAnyCard();
  MaybeCard GetAnyCardThanJoker();
  MaybeCard GetLowestCardNotZorvi() const;

  // Suit choices: a suit 1..4, or 0.
  int GetMinCardWithZorviSuit() const;
  int GetMinCardSuitNotEnemyMageliUttr() const;
  int GetMinCardSuitNotZorvi() const;
  int GetMinCardSuit() const;
  int GetPartersMangeliUtterSuit(int notThisSuit = 0) const;
  int GetPartnerKapeSuit() const;
  int GetPartnerKapeSuit4Player() const;
  int GetPartnerKapeSuit6Player() const;
  int GetEnemyNotKapeSuit() const;

  // Seats and knowledge.
  bool isMyPartner(int pid) const { return pid >= 1 && isPartner(pid, playerId_); }
  SeatList GetRemainingPartnerIds(int pid) const;
  SeatList GetRemainingEnemyIds(int pid) const;
  int EnemyKape(int suit, int pid) const { return firstCutter(suit, pid, enemyBits_); }
  int PartnerKape(int suit, int pid) const { return firstCutter(suit, pid, partnerBits_); }
  bool PartnerMangeliContaints(int s, int playerId) const;
  bool isEnemyMageliUttr(int i) const;

  // Katte mode, void in the led suit with no trump: declares the longest suit
  // and returns its card (the ten when no enemy can cut, else the lowest).
  MaybeCard ChooseHakamCard();
  // Hide mode, after the hidden card was opened: the card to throw.
  MaybeCard ThrowHakamCard();

  // The six strategies; each returns the card, or none after a reveal.
  MaybeCard FirstTurnBeforeHakam();
  MaybeCard FirstTurnAfterHakam();
  MaybeCard MiddleTurnBeforeHakam();
  MaybeCard MiddleTurnAfterHakam();
  MaybeCard LastTurnBeforeHakam();
  MaybeCard LastTurnAfterHakam();

  // The dispatch by place in the trick and trump known, with the fallback.
  const BotDecision& ChooseCard();

  // What the strategies recorded so far.
  const BotDecision& decision() const { return decision_; }

 private:
  // The trick as the middle and last seats read it.
  struct TrickRead {
    int L = 0;  // led suit (-1 when a dead joker leads)
    int H = 0;  // trump
    CardValue W;  // the winning card so far
    bool follow = false;
    bool partnerWins = false;
    bool tenInTrick = false;
    bool trumps = false;  // the bot holds a trump
    CardValue top;        // its highest card of L, when it follows
  };
  TrickRead readTrick() const;
  MaybeCard middleAfterTrumpWins(const TrickRead& t);
  MaybeCard middleAfterJokerWins(const TrickRead& t);
  MaybeCard middleAfterLedWins(const TrickRead& t);

  template <typename Filter>
  int fewestCardsScan(Filter filter) const;
  template <typename Visit>
  void walkSeatsAfter(int pid, Visit visit) const;
  struct SeatsAhead;
  SeatsAhead seatsAhead() const;
  bool canCut(int suit, int seat) const;
  // The seats able to cut `suit`: void in it and not void in the trump.
  std::uint16_t cutters(int suit) const {
    return knowledge_.seatsVoidIn(suit) & static_cast<std::uint16_t>(~knowledge_.seatsVoidIn(hakam_));
  }
  // The first seat after `pid`, among the seats `among`, that can cut `suit`
  // (the walk only when one of them can).
  int firstCutter(int suit, int pid, std::uint16_t among) const {
    // Not the bot itself (seat bits are 1..8: any other id clears a bit no
    // seat has).
    const std::uint16_t candidates = cutters(suit) & among & static_cast<std::uint16_t>(~(1u << (playerId_ & 15)));
    return candidates == 0 ? 0 : firstOf(candidates, pid);
  }
  int firstOf(std::uint16_t candidates, int pid) const;
  // The bit of an asked suit (clubs..spades), 0 for anything else.
  static unsigned askedBit(int suit) { return static_cast<unsigned>(suit - kClub) < 4u ? 1u << suit : 0u; }
  CardValue best(int suit) const;
  // The trick's winning move (the trick is not empty): as its owner keeps
  // it, else found from the trick.
  Move winningMove() const {
    const Trick& trick = *view_.currentTrick;
    if (view_.trickWinner && *view_.trickWinner >= 0 && hakam_ == view_.Hakam) return trick[*view_.trickWinner];
    return trick.GetMaxTrickMove(view_.config.hasJoker, hakam_);
  }
  MaybeCard joker() { return GetAnyCardOfSuit(kJokerSuit); }
  MaybeCard cheap(int led, bool follow) const {
    return follow ? GetMinCardNotZorviOf(led) : GetLowestCardNotZorvi();
  }
  MaybeCard fixTrump(int led);
  void setAskedSuit(int suit);
  void note(const char* text) const {
    if (notes_) notes_->note(text);
  }
  void note(const char* text, int number) const {
    if (notes_) notes_->note(text, number);
  }
  int lowestSuitScan(bool includeTrump) const;

  const BotHand& hand_;
  const TableView& view_;
  const BotHelper& knowledge_;
  RandomSource& random_;
  int playerId_;
  BotNotes* notes_;
  int hakam_;
  std::optional<BotDecision> own_;  // made only when no answer is given to write into
  BotDecision& decision_;
  std::uint16_t partnerBits_ = 0;  // seats of the bot's team, as bits
  std::uint16_t enemyBits_ = 0;
};

// The decision of the seat `playerId` holding `hand` on its turn.
BotDecision ChooseCard(const BotHand& hand, const TableView& view, const BotHelper& knowledge,
                       RandomSource& random, int playerId, BotNotes* notes = nullptr);

// The card thrown after the hidden card was opened: `hand` holds the hidden
// card again when it was this seat's, `view.Hakam` is the revealed trump.
MaybeCard ThrowHakamCard(const BotHand& hand, const TableView& view, const BotHelper& knowledge,
                         RandomSource& random, int playerId, BotNotes* notes = nullptr);

// The card a bot hides when it leads the first trick in Hide mode: a random
// non-empty suit, then a random card of it (never a joker).
MaybeCard ChooseHiddenCard(const BotHand& hand, RandomSource& random);

// Records what a decision reveals about seat `playerId`.
inline void applyKnowledge(BotHelper& knowledge, const BotDecision& d, int playerId) {
  if (d.mangeliUtter != 0 && knowledge.GetMangeliUttr(playerId) == 0) knowledge.addToMangeliUtter(d.mangeliUtter, playerId);
  if (d.addInfo != kNoSuit) knowledge.addInfo(playerId, d.addInfo);
}

inline BotRules::BotRules(const BotHand& hand, const TableView& view, const BotHelper& knowledge, RandomSource& random,
                   int playerId, BotNotes* notes, BotDecision* out)
    : hand_(hand),
      view_(view),
      knowledge_(knowledge),
      random_(random),
      playerId_(playerId),
      notes_(notes),
      hakam_(view.Hakam),
      decision_(out ? *out : own_.emplace()) {
  // The two teams split the table's seats: the enemies are the rest.
  // (teamSeats: odd seats one team, even seats the other.) Read from a table
  // made once for every table size, rather than worked out per decision.
  const int n = view.config.noOfPlayer;
  const SeatBits& bits = kSeatBits[static_cast<std::size_t>(n < 0 ? 0 : (n > 8 ? 8 : n))]
                                  [static_cast<std::size_t>(playerId & 1)];
  partnerBits_ = bits.partners;
  enemyBits_ = bits.enemies;

}

// The small card queries, inline: the strategies ask them many times.

inline MaybeCard BotRules::GetMinCardOf(int suit) const {
  if (hand_.size(suit) == 0) {
    note("Trying To Choose Card Of Suit Than Does Not Exist : at GetMinCardOf ", suit);
    return std::nullopt;
  }
  return hand_.lowest(suit);
}

inline MaybeCard BotRules::GetMaxCardOf(int suit) const {
  if (hand_.size(suit) == 0) {
    note("Trying To Choose Card Of Suit Than Does Not Exist : ", suit);
    return std::nullopt;
  }
  return hand_.highest(suit);
}

inline MaybeCard BotRules::GetMinCardNotZorviOf(int suit) const {
  if (hand_.size(suit) == 0) {
    note("Trying To Choose Card Of Suit Than Does Not Exist : at GetMinCardOf ", suit);
    return std::nullopt;
  }
  const unsigned notTens = hand_.ranks(suit) & ~(1u << kZorviRank);
  if (notTens == 0) return hand_.highest(suit);  // only tens
  return CardValue(suit, std::countr_zero(notTens));
}

inline MaybeCard BotRules::GetMaxCardThan(CardValue cv) const {
  if (hand_.size(cv.Suit) == 0) {
    note("Trying To Choose Card Of Suit Than Does Not Exist : at GetMaxCardThan ", cv.Suit);
    return std::nullopt;
  }
  CardValue found;
  if (hand_.lowestAtLeast(cv.Suit, cv.Rank, found)) return found;
  if (notes_) {
    // "No Max Card Found Than <rank> of <suit>": the rank goes into the text.
    char text[40];
    std::snprintf(text, sizeof text, "No Max Card Found Than %d of ", cv.Rank);
    notes_->note(text, cv.Suit);
  }
  return std::nullopt;
}

inline MaybeCard BotRules::GetZorviOf(int suit) const {
  if (hand_.size(suit) == 0) {
    note("Don't have this suit: ", suit);
    return std::nullopt;
  }
  if (hand_.ranks(suit) & (1u << kZorviRank)) return CardValue(suit, kZorviRank);
  note("Don't have zorvi of this suit: ", suit);
  return std::nullopt;
}

inline bool BotRules::isAllZorviIn(int suit) const {
  return (hand_.ranks(suit) & ~(1u << kZorviRank)) == 0;
}

}  // namespace zorvi
