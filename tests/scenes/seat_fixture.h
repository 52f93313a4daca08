#pragma once
// A table of scene Game stopped before its set-up deals, with the seats in
// place, so that a test can give every seat the cards it wants and run one
// turn: the seats get their card objects (humanHolds, botHolds), the trick
// its cards (trickIs), then turnOf(seat) gives the board a Round continuing
// from that position with `seat` to play.

#include <sstream>
#include <string>

#include "rules/deck.h"
#include "rules/round.h"
#include "scenes/table_fixture.h"
#include "seats/bot_helper.h"
#include "table/setup_game_board.h"
#include "table/trick_helper.h"

namespace zorvi::game::testing {

class SeatFixture : public TableFixture {
 protected:
  void seat(TableSetup t) {
    configure(t);
    buildGameScene(engine, GameSceneOptions{false});
    SetupGameBoard::instance->game_object()->stop_all_sequences();
    driver.frame();
    SetupGameBoard::instance->SpawnBots();
    driver.frame();
    board = BoardManager::instance;
    human = Player::instance;
  }

  static std::vector<CardValue> cards(const std::string& text) {
    std::vector<CardValue> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(*parseCard(word));
    return out;
  }

  // The human's hand, face up and sorted.
  void humanHolds(const std::string& text) {
    for (CardValue cv : cards(text)) {
      human->addCard(cv);
      held[human->playerId].push_back(cv);
    }
    for (auto* g : human->handCards) {
      cardOf(g)->isFaceUp = true;
      cardOf(g)->ShowCard();
    }
    human->SortHand();
  }
  void botHolds(int s, const std::string& text) {
    for (CardValue cv : cards(text)) {
      bot(s)->addCard(cv);
      held[s].push_back(cv);
    }
    bot(s)->SortHand();
  }
  // Cards already in the trick, "seat:card" in play order.
  void trickIs(const std::string& text) {
    std::istringstream in(text);
    for (std::string word; in >> word;) {
      const auto colon = word.find(':');
      trick.addToTrick(*parseCard(word.substr(colon + 1)), std::stoi(word.substr(0, colon)));
    }
  }
  // The board's Round continues from here with `seat` to play: its hand as
  // given, the trick so far, the trump, the hidden card of `hiddenBy` (face
  // down while no trump is fixed), every other card of the decks remaining.
  Round& turnOf(int seat, int hakam = 0, int hiddenBy = 0, const char* hidden = nullptr, int handsPlayed = 0) {
    RoundPosition p;
    p.seat = seat;
    for (CardValue cv : held[seat]) p.hand.addCard(cv);
    p.trick = trick;
    p.Hakam = hakam;
    p.handsPlayed = handsPlayed;
    FastRandom random(1);
    Deck deck(Dealer::deckCount, Dealer::hasJoker, p.remaining, random);
    for (const Move& m : trick.moves()) p.remaining.removeFromRemainCards(m.CV.isDeadJoker() ? CardValue::Joker() : m.CV);
    p.knowledge.setUp(Dealer::noOfPlayer, Dealer::deckCount);
    p.knowledge.firstPid = trick.empty() ? seat : trick[0].playerID;
    if (hidden) {
      p.hiddenCard = *parseCard(hidden);
      p.hiddenBy = hiddenBy;
    }
    Round& r = board->continueRound(Dealer::tableConfig(), p);
    board->currentTurn = seat;
    return r;
  }
  // A dealt Round with `dealer` first, each seat given its dealt cards.
  Round& dealt(int dealer, std::uint64_t seed = 7) {
    FastRandom random(seed);
    Round& r = board->newRound(Dealer::tableConfig(), dealer, random);
    for (int i = 0; i < r.dealtCount(); ++i) board->seat(r.dealtSeat(i))->addCard(r.dealtCard(i));
    board->currentTurn = r.currentTurn();
    return r;
  }

  std::string enabledCards() const {
    std::string out;
    for (auto* g : human->handCards)
      if (Player::looksEnabled(g)) out += (out.empty() ? "" : " ") + cardText(cardOf(g)->CV);
    return out;
  }

  BoardManager* board = nullptr;
  Player* human = nullptr;
  std::map<int, std::vector<CardValue>> held;  // the cards given to each seat
  Trick trick;
};

}  // namespace zorvi::game::testing
