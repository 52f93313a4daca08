// The middle-seat and last-seat strategies once the trump is known.
#include "rules/bot_rules.h"

namespace zorvi {

using bot_detail::jackOrHigher;

// Takes one snapshot of the trick for the strategies below. The trick pointer is dereferenced
// unchecked, so a current trick must exist. The field top is filled only when the seat holds the
// led suit, so follow has to be tested before top is read.
BotRules::TrickRead BotRules::readTrick() const {
  const Trick& trick = *view_.currentTrick;
  TrickRead t;
  t.L = trick.ledSuit();
  t.H = hakam_;
  const Move w = winningMove();
  t.W = w.CV;
  t.follow = hasThisSuitCard(t.L);
  t.partnerWins = isMyPartner(w.playerID);
  t.tenInTrick = trick.TrickContainsZorvi();
  t.trumps = hasThisSuitCard(t.H);
  if (t.follow) t.top = hand_.highest(t.L);
  return t;
}

MaybeCard BotRules::MiddleTurnAfterHakam() {
  note("Middle Turn After Hakam Bot :", playerId_);
  const TrickRead t = readTrick();
  if (t.follow)
    note("Must Follow Suit");
  else
    decision_.addInfo = t.L;
  // The trump test comes first and relies on a trump being fixed: were H 0, a joker, whose suit is
  // also 0, would be taken for a trump. A dead joker has suit -1, matches neither test and goes to
  // the led-suit case.
  if (t.W.Suit == t.H) return middleAfterTrumpWins(t);
  if (t.W.isJoker()) return middleAfterJokerWins(t);
  return middleAfterLedWins(t);
}

// A: a trump wins the trick.
MaybeCard BotRules::middleAfterTrumpWins(const TrickRead& t) {
  const auto [L, H, W, follow, partnerWins, tenInTrick, trumps, top] = t;
  note("Koie Kapelu 6");
  // Only ranks are compared, and strictly: with W a king, 13 > 12 enters this branch when best(H)
  // is a queen, while 13 > 13 for another king goes to the else branch.
  if (W > best(H)) {
    note("bhare ma bhare panu 6");
    if (partnerWins) {
      note("apda partner nu panu 6");
      if (MaybeCard z = GetZorvi(L, follow)) return z;
    }
    note("bhare panu partnre nu nathi");
    return cheap(L, follow);
  }
  note("Kapela Pana karta bhare pana bar 6");
  // Zero stands for no seat. A non-zero answer replaces playerId_ in the PartnerKape call below,
  // so that question is asked from the enemy's seat.
  const int e = EnemyKape(L, playerId_);
  if (e != 0) {
    note("Enemy Kape 6");
    if (PartnerKape(L, e) != 0) {
      note("Partner mathe kape 6 etle zorvi");
      MaybeCard z = GetZorvi(L, follow);
      return z ? z : cheap(L, follow);
    }
    note("Partner Kapto Nathi");
    if (tenInTrick) {
      note("Hath ma zorvi 6");
      if (follow) return hasJoker() ? joker() : GetMinCardNotZorviOf(L);
      if (trumps) {
        if (MaybeCard x = GetMaxCardThan(W)) return x;
        if (hasJoker()) return joker();
      }
    } else if (follow) {
      return GetMinCardNotZorviOf(L);
    }
    if (trumps) {
      note("Apde KApvanu 6");
      return GetMaxCardOf(H);
    }
  } else {
    note("Koi enemy kaptu nathi");
    if (partnerWins) {
      note("Partner e kapelu 6");
      MaybeCard z = GetZorvi(L, follow);
      return z ? z : cheap(L, follow);
    }
    note("Partner e kapelu nathi");
    if (int p = PartnerKape(L, playerId_); p != 0) {
      note("Bijo Partner Mathe Kapvano 6 etle zorvi : partnerId", p);
      MaybeCard z = GetZorvi(L, follow);
      return z ? z : cheap(L, follow);
    }
    note("Koi kaptu j nathi");
    if (follow) return GetMinCardNotZorviOf(L);
    if (trumps) {
      note("Apde kapvanu 6");
      // The dereference relies on trumps, which means a card of H is held. A jack against a queen,
      // 11 >= 12, fails and falls through to the throw.
      if (*GetMaxCardOf(H) >= W) {
        if (MaybeCard x = GetMaxCardThan(W)) return x;
      }
    }
  }
  note("Apdathi Kaij thay m nathi");
  return GetLowestCardNotZorvi();
}

// B: a live joker wins the trick.
MaybeCard BotRules::middleAfterJokerWins(const TrickRead& t) {
  const auto [L, H, W, follow, partnerWins, tenInTrick, trumps, top] = t;
  note("Koi e Joker Nakhelu 6");
  if (partnerWins) {
    note("Partnere j Joker nakhelu 6");
    if (MaybeCard z = GetZorvi(L, follow)) return z;
    return follow ? GetMinCardOf(L) : GetLowestCardNotZorvi();
  }
  note("Partnere joker nathi nakhyu");
  // Trumps are not considered in this case: an enemy's joker is answered with a joker or a cheap
  // card.
  if (hasJoker()) return joker();
  note("Apdathi kai thay m nathi");
  return cheap(L, follow);
}

// C: a card of the led suit wins (or the led dead joker).
MaybeCard BotRules::middleAfterLedWins(const TrickRead& t) {
  const auto [L, H, W, follow, partnerWins, tenInTrick, trumps, top] = t;
  note("Koie Kapelu nathi");
  const char* message = "Apdathi kaij na tahyu";
  if (W > best(L)) {
    note("Bhare ma bhare panu 6");
    if (EnemyKape(L, playerId_) == 0) {
      note("Koi enemy kapto nathi");
      if (partnerWins) {
        note("Bhare panu partner nu j 6 etle zorvi");
        MaybeCard z = GetZorvi(L, follow);
        return z ? z : cheap(L, follow);
      }
      note("Bhare Panu partner nu nathi");
      if (tenInTrick) {
        note("hath ma zorvi 6");
        if (!follow && trumps) {
          note("Apde Kapvanu 6");
          return GetMinCardOf(H);
        }
        if (hasJoker()) return joker();
      }
      if (!follow && trumps) {
        note("Apde Kapvanu 6");
        return GetMinCardOf(H);
      }
    }
    // A zero EnemyKape also arrives here when the block above returned nothing, that is when the
    // seat follows suit or holds no trump.
    note("Enemy Kape 6");
    if (tenInTrick) {
      note("hath ma zorvi 6");
      if (follow) return hasJoker() ? joker() : GetMinCardOf(L);
      if (trumps) {
        note("Apde Max Pana Thi Kapvanu 6 Kapvanu 6");
        return GetMaxCardOf(H);
      }
    }
    // A ten in the trick has by now caused a return unless the seat is void without trumps, so
    // this passes only for a void seat that holds trumps while no ten lies in the trick.
    if (!(follow && !tenInTrick) && trumps) {
      note("Apde Kapvanu 6");
      const CardValue t = *GetMaxCardOf(H);
      if (t >= best(H)) return t;
      if (MaybeCard x = GetMaxCardThan(jackOrHigher(H))) return x;
    }
  } else {
    note("Ani karta Bhare pana bar 6 ");
    const int e = EnemyKape(L, playerId_);
    if (e == 0) {
      note("Enemy kapto j nathi");
      if (PartnerKape(L, playerId_) != 0) {
        note("Partner kape 6 etle zorvi");
        MaybeCard z = GetZorvi(L, follow);
        return z ? z : cheap(L, follow);
      }
      if (tenInTrick) {
        note("hath ma zorvi 6 ");
        if (follow && top >= W) return top;
        if (!follow && trumps) {
          if (MaybeCard x = GetMinCardOf(H)) return x;
        }
        if (hasJoker()) return joker();
      }
      note("koi kaptu nathi");
      // The rank -1 of a led dead joker passes this test too; a ten or higher goes on to the
      // checks below.
      if (W.Rank <= 9) {
        note("Trick card is below a ten: playing jack or higher of ", L);
        if (MaybeCard x = GetMaxCardThan(jackOrHigher(L))) return x;
      }
    }
    note("Enemy Kape 6");
    if (PartnerKape(L, e) != 0) {
      note("upr partner kape 6 etle zorvi");
      MaybeCard z = GetZorvi(L, follow);
      return z ? z : cheap(L, follow);
    }
    note("Partner nathi kapto");
    if (tenInTrick) {
      note("hath ma zorvi 6");
      if (follow && top >= W) return top;
      if (!follow && trumps) {
        note("Apde Kapvanu 6");
        const CardValue t = *GetMaxCardOf(H);
        if (t >= best(H)) return t;
      }
      if (hasJoker()) return joker();
    }
    if (follow && top >= W) {
      const CardValue x = *GetMaxCardThan(W);
      // A ten is held back on this path, since seats still to play could take it: over a 9, a pick
      // of 10 is swapped for a low card of the led suit, while a pick of king is played.
      return x.isZorvi() ? GetMinCardNotZorviOf(L) : MaybeCard(x);
    }
    if (!follow && trumps) {
      note("Apde zorvi karta bhare panathi kapi levanu 6");
      if (MaybeCard x = GetMaxCardThan(jackOrHigher(H))) return x;
    }
    message = "Koi condition ma na gyu";
  }
  note(message);
  return cheap(L, follow);
}

// The last seat sees the trick complete but for its own card, so unlike the middle turn it never
// asks EnemyKape or PartnerKape; the current winner and a ten in the trick decide. The cases
// return a card themselves or fall to the shared throw at the end.
MaybeCard BotRules::LastTurnAfterHakam() {
  note("Last Turn After Hakam Bot: ", playerId_);
  const auto [L, H, W, follow, partnerWins, tenInTrick, trumps, top] = readTrick();
  if (!follow) decision_.addInfo = L;

  bool toPartner = false;  // step "the partner wins"
  if (W.Suit == H) {       // A: a trump wins the trick
    note("Koi e kapelu 6");
    if (partnerWins) {
      note("Bhare Card Partner nu 6");
      toPartner = true;
    } else {
      if (W.Rank < 10) {
        note("Trick Nu Max Card 10 karta nanu 6");
        if (follow) return GetMinCardNotZorviOf(L);
        // The ten of trumps outranks a winning trump below ten, 10 against 9, and no seat plays
        // afterwards to overtake it.
        if (MaybeCard z = GetZorviOf(H)) return z;
      }
      if (tenInTrick) {
        note("Hath Ma zorvi 6");
        if (follow) return hasJoker() ? joker() : GetMinCardNotZorviOf(L);
        if (MaybeCard x = GetMaxCardThan(W)) return x;
        if (hasJoker()) return joker();
      }
      note("Kai j thay m nathi");
    }
  } else if (W.isJoker()) {  // B: a live joker wins the trick
    if (partnerWins) {
      note("Joker Partner nu 6");
      if (MaybeCard z = GetZorvi(L, follow)) return z;
      if (follow) return GetMinCardOf(L);
    }
    if (hasJoker()) return joker();
  } else {  // C: a card of the led suit wins (or the led dead joker)
    note("Koi e kapelu nathi");
    if (partnerWins) {
      note("Bhare card partner nu 6");
      toPartner = true;
    } else {
      note("Bhare Panu partner nu nathi");
      if (W.Rank < 10) {
        note("Trick Max card 10 karta nanu 6");
        if (follow) {
          MaybeCard x = GetMaxCardThan(W);
          return x ? x : GetMinCardNotZorviOf(L);
        }
        note("Apde Zorvi thi kapi levanu 6");
        // Any trump beats a led-suit winner and nobody plays after this seat, so the ten is
        // brought in first and the smallest trump is the fallback.
        if (MaybeCard z = GetZorviOf(H)) return z;
        if (MaybeCard m = GetMinCardOf(H)) return m;
      }
      if (tenInTrick) {
        note("hath ma zorvi padeli 6");
        if (follow) {
          if (MaybeCard x = GetMaxCardThan(W)) return x;
          if (hasJoker()) return joker();
          return GetMinCardNotZorviOf(L);
        }
        note("Apde Kapvanu 6");
        if (MaybeCard z = GetZorviOf(H)) return z;
        if (MaybeCard m = GetMinCardNotZorviOf(H)) return m;
        if (hasJoker()) return joker();
      }
      note("Bhare Panu hoy to nakhvu");
      if (follow) {
        MaybeCard x = GetMaxCardThan(W);
        return x ? x : GetMinCardNotZorviOf(L);
      }
      if (MaybeCard m = GetMinCardOf(H)) return m;
      note("Koi condition ma na gyu!");
      return GetLowestCardNotZorvi();
    }
  }
  if (toPartner) {
    if (MaybeCard z = GetZorvi(L, follow)) return z;
  }
  // Throw.
  if (follow) return GetMinCardNotZorviOf(L);
  // A void seat gets here when its partner wins and GetZorvi answered none, or when it found no
  // answer to a winning trump or joker. The suit is picked first, then the card within it.
  return GetMinCardNotZorviOf(GetMinCardSuitNotZorvi());
}

}  // namespace zorvi
