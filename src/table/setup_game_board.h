#pragma once
// The table set-up when scene Game starts: the table information, the seats,
// the score rows, the boot collection and the first dealer (drawn by a card
// per seat in the first game of the run, the next seat in every later game);
// and the bots' names and pictures.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/singleton.h"

namespace zorvi::engine {
class Label;
}

namespace zorvi::game {

class RandomPlayerManager : public engine::Behaviour {
 public:
  std::string playerNamesString;  // 82 names separated by commas, the first four "-"
  static inline std::vector<std::string> playerNames;
  static inline std::vector<int> dp;  // picture number of each bot seat, in seat order
  // The pictures the next fill() gives the bots (a game taken up), once.
  static inline std::optional<std::vector<int>> nextDp;

  RandomPlayerManager();
  static const char* defaultNames();
  // Fills playerNames and dp (also run before the first frame).
  void fill();

 protected:
  void start() override { fill(); }
};

class SetupGameBoard : public engine::MakeSingleton<SetupGameBoard> {
 public:
  std::array<engine::Template, 3> trickTemplates;  // 4, 6, 8 seats
  // The bot seat anchors of each table size, anchor k for seat k + 1.
  std::vector<engine::GameObject*> fourPlayerTrans, sixPlayerTrans, eightPlayerTrans;
  engine::Template botTemplate;  // a seat object carrying a computer seat
  engine::GameObject* humanSeat = nullptr;  // the human's seat object (seated last)
  engine::Color userGroupColor{0.2f, 0.6f, 1.0f, 1};
  engine::Color botGroupColor{1.0f, 0.35f, 0.3f, 1};
  engine::Label* deckCountText = nullptr;
  engine::Label* gameModeText = nullptr;
  engine::Label* jokerText = nullptr;

  engine::Sequence setUpBoard();
  void ShowTableInfoText();
  // Seats the bots and the human. A seat template that makes no seat, or a
  // table without the human's seat, aborts the set-up (seatingFailed).
  void SpawnBots();
  // The seats could not be set: the table is not dealt.
  bool seatingFailed = false;
  void SpawnTrickCard(int i);
  void ChooseFirstDealer();
  engine::Sequence DealRandomCard();
  std::vector<CardValue> creatRandomCards();
  engine::Sequence showAnimation(engine::GameObject* g, int playerID);

 protected:
  void awake() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
