#include "rules/bot_expert_sampler.h"

#include <algorithm>

#include "rules/deck.h"
#include "rules/round.h"

namespace zorvi {

namespace {

constexpr std::uint8_t kJokerBit = 1u;  // refused_ bit of suit 0
constexpr int kCodes = 5 * 16;

template <typename T>
void shuffle(std::vector<T>& v, FastRandom& random) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(random.Range(0, i + 1))]);
}

}  // namespace

ExpertSampler::ExpertSampler(const Round& round, int seat) : seat_(seat), seats_(round.noOfPlayer()) {
  // What is unplayed (public), less what the seat holds or hid itself.
  std::array<int, kCodes> count{};
  const RemainingCards& remaining = round.remainingCards();
  for (int s = kJokerSuit; s <= kSpade; ++s)
    for (int r = 0; r <= kAce; ++r) count[static_cast<std::size_t>(s * 16 + r)] = remaining.count({s, r});
  for (const CardValue& cv : round.cards(seat)) --count[Deck::cardCode(cv)];
  const bool hiddenDown = round.hiddenCardDown() && round.hiddenCard().has_value();
  if (hiddenDown && round.hideCardPlayer() == seat) --count[Deck::cardCode(*round.hiddenCard())];
  // The opened hidden card went back face up: every seat knows who holds it.
  if (round.openedCardHeld() && round.hiddenCard() && round.hideCardPlayer() != seat) {
    pinnedOwner_ = round.hideCardPlayer();
    pinnedCode_ = Deck::cardCode(*round.hiddenCard());
    --count[pinnedCode_];
  }
  for (int code = 0; code < kCodes; ++code)
    for (int k = 0; k < count[static_cast<std::size_t>(code)]; ++k) unseen_.push_back(static_cast<std::uint8_t>(code));

  const BotHelper& knowledge = round.knowledge();
  for (int p = 1; p <= seats_; ++p) {
    if (p == seat) continue;
    const auto slot = static_cast<std::size_t>(p);
    // Every seat holds thirteen less one card a trick (and its card in the
    // trick, and the card it hid while that lies hidden): public.
    bool inTrick = false;
    for (const Move& m : round.trick().moves()) inTrick = inTrick || m.playerID == p;
    capacity_[slot] = 13 - round.handsPlayed() - (inTrick ? 1 : 0) - (hiddenDown && round.hideCardPlayer() == p ? 1 : 0) -
                      (p == pinnedOwner_ ? 1 : 0);
    if (capacity_[slot] < 0) capacity_[slot] = 0;
    // Void bits are suit + 1 (-1 the dead-joker suit): suits 0..4 here.
    refused_[slot] = static_cast<std::uint8_t>((knowledge.noCardsBits(p) >> 1) & 0x1Fu);
    if (refused_[slot] != 0 && capacity_[slot] > 0) constrained_ = true;
  }
  if (hiddenDown && round.hideCardPlayer() != seat) {
    capacity_[0] = 1;
    refused_[0] = kJokerBit;  // a joker is never hidden
  }
}

void ExpertSampler::put(SampledDeal& out, int slot, std::uint8_t code) const {
  if (slot == 0)
    out.hiddenCard = Deck::fromCode(code);
  else
    out.hands[static_cast<std::size_t>(slot - 1)].addDealt(code);
}

void ExpertSampler::deal(FastRandom& random, SampledDeal& out) const {
  for (int tries = 0; tries < 24; ++tries) {
    if (dealQuick(random, out)) return;
  }
  if (dealChecked(random, out)) return;
  // Knowledge no deal satisfies (a written position may say so): the voids
  // are left out rather than deal nothing.
  ExpertSampler loose = *this;
  loose.refused_ = {};
  loose.refused_[0] = refused_[0];
  loose.constrained_ = false;
  loose.dealQuick(random, out);
}

// Shuffled, then each card to a slot that takes it, weighted by the room
// left; false at a dead end (some room left, none that takes the card).
bool ExpertSampler::dealQuick(FastRandom& random, SampledDeal& out) const {
  out = SampledDeal{};
  if (pinnedOwner_ != 0) out.hands[static_cast<std::size_t>(pinnedOwner_ - 1)].addDealt(pinnedCode_);
  std::vector<std::uint8_t> cards = unseen_;
  shuffle(cards, random);
  std::array<int, kSlots> room = capacity_;
  std::size_t first = 0;
  // The hidden card first: the first card of the shuffle it may be.
  if (room[0] > 0) {
    for (std::size_t i = 0; i < cards.size(); ++i)
      if (accepts(0, cards[i])) {
        std::swap(cards[0], cards[i]);
        put(out, 0, cards[0]);
        room[0] = 0;
        first = 1;
        break;
      }
    if (first == 0) return false;
  }
  if (!constrained_) {
    int slot = 1;
    for (std::size_t i = first; i < cards.size(); ++i) {
      while (slot <= seats_ && room[static_cast<std::size_t>(slot)] == 0) ++slot;
      if (slot > seats_) break;  // more unplayed cards than hands hold (a written position)
      put(out, slot, cards[i]);
      --room[static_cast<std::size_t>(slot)];
    }
    return true;
  }
  for (std::size_t i = first; i < cards.size(); ++i) {
    int total = 0, any = 0;
    for (int slot = 1; slot <= seats_; ++slot) {
      const int r = room[static_cast<std::size_t>(slot)];
      any += r;
      if (r > 0 && accepts(slot, cards[i])) total += r;
    }
    if (any == 0) break;
    if (total == 0) return false;
    int pick = random.Range(0, total);
    for (int slot = 1; slot <= seats_; ++slot) {
      const int r = room[static_cast<std::size_t>(slot)];
      if (r <= 0 || !accepts(slot, cards[i])) continue;
      if (pick < r) {
        put(out, slot, cards[i]);
        --room[static_cast<std::size_t>(slot)];
        break;
      }
      pick -= r;
    }
  }
  return true;
}

// Card by card, only to slots after which the rest can still be dealt
// (Hall's condition over the sets of suits): never a dead end when any deal
// exists.
bool ExpertSampler::dealChecked(FastRandom& random, SampledDeal& out) const {
  out = SampledDeal{};
  if (pinnedOwner_ != 0) out.hands[static_cast<std::size_t>(pinnedOwner_ - 1)].addDealt(pinnedCode_);
  std::vector<std::uint8_t> cards = unseen_;
  shuffle(cards, random);
  std::array<int, kSlots> room = capacity_;
  int roomTotal = 0;
  for (int r : room) roomTotal += r;
  if (static_cast<int>(cards.size()) > roomTotal) cards.resize(static_cast<std::size_t>(roomTotal));
  std::array<int, 5> left{};
  for (std::uint8_t c : cards) ++left[c >> 4];
  auto feasible = [&] {
    for (unsigned set = 1; set < 32; ++set) {
      int need = 0;
      for (int s = 0; s < 5; ++s)
        if ((set >> s) & 1u) need += left[static_cast<std::size_t>(s)];
      if (need == 0) continue;
      int can = 0;
      for (int slot = 0; slot <= seats_; ++slot)
        if ((~refused_[static_cast<std::size_t>(slot)] & set & 0x1Fu) != 0) can += room[static_cast<std::size_t>(slot)];
      if (need > can) return false;
    }
    return true;
  };
  if (!feasible()) return false;
  for (std::uint8_t code : cards) {
    const int suit = code >> 4;
    --left[static_cast<std::size_t>(suit)];
    std::array<int, kSlots> weight{};
    int total = 0;
    for (int slot = 0; slot <= seats_; ++slot) {
      auto& r = room[static_cast<std::size_t>(slot)];
      if (r <= 0 || !accepts(slot, code)) continue;
      --r;
      if (feasible()) weight[static_cast<std::size_t>(slot)] = r + 1;
      ++r;
      total += weight[static_cast<std::size_t>(slot)];
    }
    if (total == 0) return false;
    int pick = random.Range(0, total);
    for (int slot = 0; slot <= seats_; ++slot) {
      const int w = weight[static_cast<std::size_t>(slot)];
      if (w == 0) continue;
      if (pick < w) {
        put(out, slot, code);
        --room[static_cast<std::size_t>(slot)];
        break;
      }
      pick -= w;
    }
  }
  return true;
}

bool ExpertSampler::agrees(const SampledDeal& deal) const {
  std::array<int, kCodes> left{};
  for (std::uint8_t c : unseen_) ++left[c];
  int dealt = 0;
  auto take = [&](CardValue cv) {
    if (!isDeckValue(cv)) return false;
    ++dealt;
    return --left[Deck::cardCode(cv)] >= 0;
  };
  if (capacity_[0] > 0) {
    if (!deal.hiddenCard || deal.hiddenCard->isJoker() || !take(*deal.hiddenCard)) return false;
  } else if (deal.hiddenCard) {
    return false;
  }
  for (int p = 1; p <= seats_; ++p) {
    const BotHand& hand = deal.hands[static_cast<std::size_t>(p - 1)];
    if (p == seat_) {
      if (!hand.empty()) return false;
      continue;
    }
    const bool pinned = p == pinnedOwner_;
    if (hand.total() != capacity_[static_cast<std::size_t>(p)] + (pinned ? 1 : 0)) return false;
    bool pinSeen = !pinned;
    for (const CardValue& cv : hand.cards()) {
      if (!pinSeen && Deck::cardCode(cv) == pinnedCode_) {
        pinSeen = true;  // the opened hidden card, whatever its seat was void in
        continue;
      }
      if (!accepts(p, Deck::cardCode(cv)) || !take(cv)) return false;
    }
    if (!pinSeen) return false;
  }
  int room = 0;
  for (int r : capacity_) room += r;
  return dealt == std::min(room, static_cast<int>(unseen_.size()));
}

}  // namespace zorvi
