/*
 * Sets up one bot's position and asks ChooseCard for its decision. The constructor registers a
 * whole deck in remaining, takes the trick's cards out again and tells knowledge who led. A test
 * then adjusts the position through the chained played, voids and asked calls or by writing the
 * public fields, and last calls choose or card. Each of those calls builds a new view, so changes
 * made before it count.
 */
#pragma once
// A bot's table in a few lines: its hand, the trick so far, the trump; every
// card of the deck not in the trick counts as remaining unless removed.
#include <memory>
#include <string>

#include "rules/deck.h"
#include "fixture_cards.h"
#include "rules/bot_rules.h"

namespace zorvi::testing_support {

// Returns the lower bound of each draw, so that shuffles and random choices come out the same in
// every run.
class ZeroRandom final : public RandomSource {
 public:
  int Range(int min, int) override { return min; }
};

// Collects the notes of a decision, to show which branch ran.
class NoteLog final : public BotNotes {
 public:
  void note(const char* text) override { lines.emplace_back(text); }
  // Text and number are joined without a separator, so has must be given both as one string.
  void note(const char* text, int number) override { lines.push_back(std::string(text) + std::to_string(number)); }
  bool has(const std::string& text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
  std::vector<std::string> lines;
};

struct BotTable {
  TableConfig config;
  int seat;
  BotHand hand;
  Trick trick;
  RemainingCards remaining;
  BotHelper knowledge;
  int hakam = 0;
  int handsPlayed = 3;
  int hideCardPlayer = 0;
  bool hiddenDown = false;
  NoteLog notes;

  BotTable(int decks, bool jokers, GameMode mode, int seat_, const std::string& handText,
           const std::string& trickText = "", int trump = 0)
      : config(TableConfig::make(decks, jokers, mode)), seat(seat_), hakam(trump) {
    ZeroRandom zero;
    // Built just for its effect on remaining; the hand comes from handText, so the bot's own cards
    // stay in remaining too.
    Deck deck(config.deckCount, config.hasJoker, remaining, zero);
    for (const CardValue& cv : cardsOf(handText)) hand.addCard(cv);
    trick = trickOf(trickText);
    // The deck registers only live jokers, so an XJ in the trick is taken out as a plain joker.
    for (const Move& m : trick.moves()) remaining.removeFromRemainCards(m.CV.isDeadJoker() ? CardValue::Joker() : m.CV);
    knowledge.setUp(config.noOfPlayer, config.deckCount);
    // With an empty trick the bot itself leads; with "1:5C 2:9C" the leader is seat 1.
    knowledge.firstPid = trick.empty() ? seat : trick[0].playerID;
  }

  BotTable& played(const std::string& text) {
    for (const CardValue& cv : cardsOf(text)) remaining.removeFromRemainCards(cv);
    return *this;
  }
  BotTable& voids(int s, std::initializer_list<int> suits) {
    for (int suit : suits) knowledge.addInfo(s, suit);
    return *this;
  }
  BotTable& asked(int s, int suit) {
    // The suit goes first here, unlike in addInfo; both are ints, so a swap would still compile.
    knowledge.addToMangeliUtter(suit, s);
    return *this;
  }

  // The view points into this table's trick and remaining, so it must not outlive the table.
  TableView view() const {
    return TableView{config, hakam, handsPlayed, &trick, &remaining, hideCardPlayer, hiddenDown};
  }
  BotDecision choose(RandomSource& random) {
    const TableView v = view();
    return ChooseCard(hand, v, knowledge, random, seat, &notes);
  }
  BotDecision choose() {
    ZeroRandom zero;
    return choose(zero);
  }
  std::string card() {
    const BotDecision d = choose();
    return d.card ? cardText(*d.card) : "none";
  }
};

inline std::string textOf(const MaybeCard& c) { return c ? cardText(*c) : "none"; }

}  // namespace zorvi::testing_support
