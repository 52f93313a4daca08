#pragma once
// A table of scene Game stopped before its set-up deals, with the seats in
// place, so that a test can give every seat the cards it wants and run one
// turn.

#include <sstream>
#include <string>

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
    for (CardValue cv : cards(text)) human->addCard(cv);
    for (auto* g : human->handCards) {
      cardOf(g)->isFaceUp = true;
      cardOf(g)->ShowCard();
    }
    human->SortHand();
  }
  void botHolds(int s, const std::string& text) {
    for (CardValue cv : cards(text)) bot(s)->addCard(cv);
    bot(s)->SortHand();
  }
  // Cards already in the trick, "seat:card" in play order.
  void trickIs(const std::string& text) {
    std::istringstream in(text);
    for (std::string word; in >> word;) {
      const auto colon = word.find(':');
      board->currentTrick.addToTrick(*parseCard(word.substr(colon + 1)), std::stoi(word.substr(0, colon)));
    }
  }

  std::string enabledCards() const {
    std::string out;
    for (auto* g : human->handCards)
      if (Player::looksEnabled(g)) out += (out.empty() ? "" : " ") + cardText(cardOf(g)->CV);
    return out;
  }

  BoardManager* board = nullptr;
  Player* human = nullptr;
};

}  // namespace zorvi::game::testing
