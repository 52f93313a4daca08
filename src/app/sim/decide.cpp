// `zorvi-sim decide`: one table position, read and checked field by field,
// answered with the card the bot to play chooses.
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/bot_expert.h"
#include "rules/deck.h"
#include "rules/round.h"
#include "sim.h"

namespace zorvi::sim {

namespace {

using nlohmann::json;

// Thrown by the checks below at the first fault found and caught in decide(), which turns it into
// one line on stderr and status 2.
struct BadPosition {
  std::string field;
  std::string message;
};

// Being noreturn, it lets the checks use their value straight after the test, with no return of
// their own on the failing path.
[[noreturn]] void bad(const std::string& field, const std::string& message) { throw BadPosition{field, message}; }

// Field names and card texts come from the position: their control
// characters are written escaped, so the error stays one line.
std::string oneLine(const std::string& s) {
  std::string out;
  // Read as unsigned, so the bytes of UTF-8 text are 0x80 or more and pass unchanged rather than
  // counting as below 0x20. Escape, 0x1b, becomes \x1b: the high half gives 1, the low half 11,
  // which is b.
  for (unsigned char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The full list of accepted names. A misspelt optional field is reported as unknown instead of
// being silently left out of the position.
const std::set<std::string> kFields = {"seats", "decks",  "jokers",   "mode",     "seat",       "hand",     "trick",
                                       "trump", "handsPlayed", "played", "askedSuit", "voids", "hiddenCard", "hiddenBy"};

// For nested values, where the name reported (trick[0].seat) is longer than the key looked up
// (seat).
const json& need(const json& j, const char* key, const std::string& field) {
  auto it = j.find(key);
  if (it == j.end()) bad(field, "missing");
  return *it;
}

const json& need(const json& j, const char* field) {
  auto it = j.find(field);
  if (it == j.end()) bad(field, "missing");
  return *it;
}

// The range is tested at 64 bits before narrowing, so 4294967297 is refused rather than turning
// into 1. A number written as 3.0 is not an integer here.
int integer(const json& v, const std::string& field, int lo, int hi) {
  if (!v.is_number_integer()) bad(field, "not an integer");
  const auto x = v.get<std::int64_t>();
  if (x < lo || x > hi) bad(field, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int>(x);
}

// Dead jokers are let through only for the trick; hand, played and hidden cards pass false.
CardValue card(const json& v, const std::string& field, bool deadAllowed) {
  if (!v.is_string()) bad(field, "not a card text");
  const auto cv = parseCard(v.get<std::string>());
  if (!cv) bad(field, "unknown card \"" + v.get<std::string>() + "\"");
  if (cv->isDeadJoker() && !deadAllowed) bad(field, "a dead joker (XJ) lies only in the trick");
  return *cv;
}

std::vector<CardValue> cards(const json& v, const std::string& field) {
  if (!v.is_array()) bad(field, "not an array of cards");
  std::vector<CardValue> out;
  for (std::size_t i = 0; i < v.size(); ++i) out.push_back(card(v[i], field + "[" + std::to_string(i) + "]", false));
  return out;
}

// JSON object keys are strings, so seats used as keys are parsed by hand. The test against 100
// comes before the multiplication, which keeps the value at 1009 or less however many digits
// follow.
int seatKey(const std::string& key, const std::string& field, int seats) {
  int seat = 0;
  for (char c : key) {
    if (c < '0' || c > '9' || seat > 100) bad(field, "seat \"" + key + "\" is not a seat number");
    seat = seat * 10 + (c - '0');
  }
  if (key.empty() || seat < 1 || seat > seats) bad(field, "seat \"" + key + "\" out of range 1.." + std::to_string(seats));
  return seat;
}

// Carries the table's configuration beside the round's own position, so that a Round can be built
// from this one object.
struct Position : RoundPosition {
  TableConfig config;
};

// Building a deck asks for a random source, but here only the number of copies of each card
// matters, not their order, so a fixed answer will do.
class NoRandom final : public RandomSource {
 public:
  int Range(int min, int) override { return min; }
};

Position readPosition(const json& j) {
  if (!j.is_object()) bad("position", "not a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kFields.count(it.key())) bad(it.key(), "unknown field");

  Position p;
  const int seats = integer(need(j, "seats"), "seats", 1, 8);
  const int decks = integer(need(j, "decks"), "decks", 1, 4);
  const json& jokers = need(j, "jokers");
  if (!jokers.is_boolean()) bad("jokers", "not true or false");
  const json& mode = need(j, "mode");
  if (!mode.is_string() || (mode != "hide" && mode != "katte")) bad("mode", "not \"hide\" or \"katte\"");
  p.config = TableConfig::make(decks, jokers.get<bool>(), mode == "hide" ? GameMode::Hide : GameMode::Katte);
  // The seat count follows from the configuration made of the deck count; the field is a
  // cross-check, not a free choice.
  if (seats != p.config.noOfPlayer)
    bad("seats", std::to_string(seats) + " seats do not match " + std::to_string(decks) + " decks (" +
                     std::to_string(p.config.noOfPlayer) + " seats)");
  p.seat = integer(need(j, "seat"), "seat", 1, seats);
  p.Hakam = integer(need(j, "trump"), "trump", 0, 4);
  p.handsPlayed = integer(need(j, "handsPlayed"), "handsPlayed", 0, 12);

  // The deck's composition: how many copies of each card the table holds.
  RemainingCards deck;
  NoRandom none;
  Deck built(p.config.deckCount, p.config.hasJoker, deck, none);
  // Starts as the full deck; only trick and played cards are taken out below. The bot's hand and
  // the hidden card are checked against the deck but stay in the remaining cards. deck itself is
  // left whole as the limit for use().
  p.remaining = deck;
  std::map<std::pair<int, int>, int> used;
  // Counts a card wherever it is shown: hand, trick, played or hidden. If the decks hold one copy
  // and it stands both in hand and in played, the second call makes n 2 and is refused.
  auto use = [&](CardValue cv, const std::string& field) {
    // A dead joker is still one of the deck's jokers, so both kinds share one count.
    const CardValue counted = cv.isDeadJoker() ? CardValue::Joker() : cv;
    const int n = ++used[{counted.Suit, counted.Rank}];
    if (n > deck.count(counted))
      bad(field, "more copies of " + cardText(counted) + " than the decks hold (" + std::to_string(deck.count(counted)) + ")");
  };

  const std::vector<CardValue> hand = cards(need(j, "hand"), "hand");
  for (const CardValue& cv : hand) use(cv, "hand");

  // The trick, in play order, ending with the seat before the bot.
  const json& trick = need(j, "trick");
  if (!trick.is_array()) bad("trick", "not an array of moves");
  if (static_cast<int>(trick.size()) >= seats) bad("trick", "holds a card of every seat");
  // Walks back from the bot one seat per trick card, wrapping from 1 to the last seat. With 4
  // seats, the bot at 2 and three cards, it goes 2, 1, 4, 3: seat 3 led. An empty trick makes the
  // bot the leader.
  const int leader = [&] {
    int s = p.seat;
    for (std::size_t k = 0; k < trick.size(); ++k) s = s == 1 ? seats : s - 1;
    return s;
  }();
  int expected = leader;
  for (std::size_t i = 0; i < trick.size(); ++i) {
    const std::string field = "trick[" + std::to_string(i) + "]";
    const json& m = trick[i];
    if (!m.is_object()) bad(field, "not an object with seat and card");
    for (auto it = m.begin(); it != m.end(); ++it)
      if (it.key() != "seat" && it.key() != "card") bad(field + "." + it.key(), "unknown field");
    const int s = integer(need(m, "seat", field + ".seat"), field + ".seat", 1, seats);
    // Seats must follow the turn order from the leader, so a missing or swapped move is caught
    // here instead of crediting a card to the wrong player.
    if (s != expected)
      bad(field + ".seat", "seat " + std::to_string(s) + " is out of turn (seat " + std::to_string(expected) +
                               " plays here, the bot at seat " + std::to_string(p.seat) + " next)");
    const CardValue cv = card(need(m, "card", field + ".card"), field + ".card", true);
    if (cv.isDeadJoker() && p.Hakam == 0) bad(field + ".card", "a dead joker needs a trump");
    use(cv, field + ".card");
    p.trick.addToTrick(cv, s);
    p.remaining.removeFromRemainCards(cv.isDeadJoker() ? CardValue::Joker() : cv);
    expected = MathUtil::getNextPlayerId(expected, seats);
  }

  // Optional. Cards of the current trick must not be repeated here, since use() has already
  // counted them.
  if (auto it = j.find("played"); it != j.end()) {
    for (const CardValue& cv : cards(*it, "played")) {
      use(cv, "played");
      p.remaining.removeFromRemainCards(cv);
    }
  }

  // Hide mode before the trump: a card lies hidden, and whose it is.
  const bool hiddenNeeded = p.config.gameMode == GameMode::Hide && p.Hakam == 0;
  const bool hasHidden = j.contains("hiddenCard"), hasHiddenBy = j.contains("hiddenBy");
  // Both fields are required in this state and refused in any other, so a leftover hidden card
  // cannot contradict a known trump.
  if (hiddenNeeded) {
    if (!hasHidden) bad("hiddenCard", "missing (Hide mode with no trump yet)");
    if (!hasHiddenBy) bad("hiddenBy", "missing (Hide mode with no trump yet)");
    p.hiddenCard = card(j["hiddenCard"], "hiddenCard", false);
    if (p.hiddenCard->isJoker()) bad("hiddenCard", "a joker is never hidden");
    use(*p.hiddenCard, "hiddenCard");
    p.hiddenBy = integer(j["hiddenBy"], "hiddenBy", 1, seats);
  } else if (hasHidden || hasHiddenBy) {
    bad(hasHidden ? "hiddenCard" : "hiddenBy", "only in Hide mode while the trump is 0");
  }

  // The bot's own hidden card is out of its hand but still one of its 13. After 3 tricks with such
  // a card, at most 13 - 3 - 1 = 9 may be in hand; fewer are accepted.
  const int ownHidden = p.hiddenCard && p.hiddenBy == p.seat ? 1 : 0;
  const int maxHand = 13 - p.handsPlayed - ownHidden;
  if (static_cast<int>(hand.size()) > maxHand)
    bad("hand", std::to_string(hand.size()) + " cards, more than the " + std::to_string(maxHand) +
                    " left after " + std::to_string(p.handsPlayed) + " tricks");
  // An empty hand is allowed when the hidden card is the bot's own, as a reveal gives it back to
  // play.
  if (hand.empty() && !ownHidden) bad("hand", "empty: the bot has no card to play");
  for (const CardValue& cv : hand) p.hand.addCard(cv);

  p.knowledge.setUp(seats, decks);
  p.knowledge.firstPid = leader;
  if (auto it = j.find("askedSuit"); it != j.end()) {
    if (!it->is_object()) bad("askedSuit", "not an object of seat: suit");
    // Keys are the seats and values the suits; the value's own path, such as askedSuit.3, is named
    // in an error.
    for (auto a = it->begin(); a != it->end(); ++a) {
      const int s = seatKey(a.key(), "askedSuit", seats);
      p.knowledge.addToMangeliUtter(integer(a.value(), "askedSuit." + a.key(), 0, 4), s);
    }
  }
  if (auto it = j.find("voids"); it != j.end()) {
    if (!it->is_object()) bad("voids", "not an object of seat: [suits]");
    for (auto v = it->begin(); v != it->end(); ++v) {
      const int s = seatKey(v.key(), "voids", seats);
      if (!v.value().is_array()) bad("voids." + v.key(), "not an array of suits");
      for (const json& suit : v.value()) p.knowledge.addInfo(s, integer(suit, "voids." + v.key(), -1, 4));
    }
  }
  // used also holds the tens in the bot's hand and the hidden card, so this marks too many as
  // played and the steps after it give those back. With one ten of a suit in hand and one in
  // played, it makes two calls and one is returned.
  for (const auto& [key, n] : used)
    if (key.second == kZorviRank)
      for (int k = 0; k < n; ++k) p.knowledge.onZorviPlayed(key.first);
  // Tens in hands (the bot's, the hidden card) are not yet played.
  for (const CardValue& cv : hand)
    if (cv.isZorvi()) ++p.knowledge.Zorvi[cv.Suit - 1];
  // The hidden card is known to the position but not yet on the table, so its ten is given back
  // like those in hand.
  if (p.hiddenCard && p.hiddenCard->isZorvi()) ++p.knowledge.Zorvi[p.hiddenCard->Suit - 1];
  return p;
}

// The Expert's answer: its card (after opening the hidden card when its
// void does), the trump after it, whether it revealed, and its reason.
int decideExpert(const Position& p, std::uint64_t seed, int samples, std::ostream& out, std::ostream& err) {
  Round round(p.config, p);
  // A positive sample count overrides the budget; zero or less picks the one for the table's
  // seats.
  const ExpertBudget budget = samples > 0 ? ExpertBudget{samples, 1} : ExpertBudget::forSeats(p.config.noOfPlayer);
  ExpertTurn t = ExpertDecide(round, p.seat, budget, seed);
  // Kept apart because t is overwritten after a reveal, and the answer must still say that one
  // happened.
  const bool reveals = t.reveals;
  if (reveals) {
    // The order matters: the reveal sets the trump, the trick's jokers are then turned dead, and
    // only after that is the card chosen again on the changed table. The reason and value printed
    // are those of this second decision.
    round.revealHiddenCard();
    round.killJokers();
    t = ExpertDecide(round, p.seat, budget, seed);
  }
  // The card is actually played on the round, so a choice the rules refuse ends as an error
  // instead of an answer. The test for a missing card comes first, as the play dereferences it.
  if (!t.card || round.play(p.seat, *t.card).status != RoundStatus::Ok) {
    err << "zorvi-sim: position field hand: no card the bot can play\n";
    return 2;
  }
  nlohmann::ordered_json answer = {{"card", cardText(*t.card)},
                                   {"strategy", "Expert"},
                                   {"trump", round.Hakam()},
                                   {"reveals", reveals},
                                   {"reason", expertReasonText(t.reason)},
                                   {"value", t.value}};
  out << answer.dump() << '\n';
  return 0;
}

}  // namespace

// Returns 0 with one JSON line on out, or 2 with one line on err. The position is checked in full
// before a Round is built from it.
int decide(const std::string& text, std::uint64_t seed, std::ostream& out, std::ostream& err, bool expert,
           int samples) {
  // With exceptions turned off, bad text comes back as a discarded value, tested next.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    err << "zorvi-sim: position: not JSON\n";
    return 2;
  }
  Position p;
  try {
    p = readPosition(j);
  } catch (const BadPosition& e) {
    err << "zorvi-sim: position field " << oneLine(e.field) << ": " << oneLine(e.message) << '\n';
    return 2;
  }
  if (expert) return decideExpert(p, seed, samples, out, err);
  // The bot's turn as at the table, through the round's two steps: a reveal
  // opens the hidden card (the trump is its suit, the card back with its
  // owner), the badge turns the trick's jokers dead, then the bot throws.
  Round round(p.config, p);
  // One generator serves both the decision and the throw after a reveal, so its state carries on
  // from the first to the second.
  FastRandom random(seed);
  const BotDecision d = round.decideBotTurn(p.seat, random);
  MaybeCard played = d.card;
  bool fallback = d.fallback;
  if (d.reveals) {
    round.revealHiddenCard();
    round.killJokers();
    const BotDecision t = round.botThrowCard(p.seat, random);
    played = t.card;
    // A fallback in either step is reported, while the strategy printed is that of the first
    // decision.
    fallback = fallback || t.fallback;
  }
  if (!played || round.play(p.seat, *played).status != RoundStatus::Ok) {
    err << "zorvi-sim: position field hand: no card the bot can play\n";
    return 2;
  }
  // Read after any reveal and the play, so it is the new trump when the hidden card was opened.
  const int trump = round.Hakam();
  nlohmann::ordered_json answer = {{"card", cardText(*played)},
                 {"strategy", std::string(strategyName(d.strategy))},
                 {"trump", trump},
                 {"reveals", d.reveals}};
  // Added only when true; a reader must take a missing key as false.
  if (fallback) answer["fallback"] = true;
  out << answer.dump() << '\n';
  return 0;
}

}  // namespace zorvi::sim
