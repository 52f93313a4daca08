#pragma once
// The round engine of scene Game: once the cards are dealt it runs one game
// of up to thirteen tricks, asking each seat in turn for a card, deciding
// each trick, handing it to the score board and letting the winner lead.
// It reaches a seat by its number only (seat(k)), whoever sits there.

#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "rules/remaining_cards.h"
#include "rules/table_config.h"
#include "rules/table_view.h"
#include "rules/trick.h"
#include "table/game_over.h"

namespace zorvi::engine {
class Label;
}

namespace zorvi::game {

class Card;
class Seat;

class BoardManager : public engine::MakeSingleton<BoardManager> {
 public:
  static inline GameMode gameMode = GameMode::Katte;
  static inline int betAmount = 0;
  // After a game: the outcome at each moment (game_over.h). Listeners
  // subscribe when enabled and unsubscribe when disabled.
  static inline engine::Event<const GameOutcome&, AfterGame> OnGameOver;
  // Before the first frame of a table (the ad manager shows its banner).
  static inline engine::Event<> OnTableStart;

  std::vector<engine::GameObject*> Players;  // index = seat - 1; the human last
  int Hakam = 0;
  int currentTurn = 0;
  int hideCardPlayer = 0;
  int handsPlayed = 0;
  Trick currentTrick;
  RemainingCards remainingCards;
  engine::GameObject* overlay = nullptr;
  engine::Label* betCoins = nullptr;
  engine::GameObject* rateUsPopup = nullptr;

  // Raised after each trick is decided (the trick, its winner) and when the
  // game-over step has counted the game. For observers: tests, the simulator.
  engine::Event<const Trick&, int> onTrickEvaluated;
  engine::Event<> onGameOver;
  bool isGameOver = false;

  void OnCardDealt();
  engine::Sequence HideCard();
  engine::Sequence StartGame();
  engine::Sequence TurnHandler();
  engine::Sequence EvaluateTrick();
  engine::Sequence GameOver();
  engine::Sequence showTrickAnimation(int winner);
  engine::Sequence ShowHakam();

  void addToTrick(engine::GameObject* c, int pId);
  int getTrickWinner() const;
  Move GetMaxTrickMove() const;
  bool TrickContainsZorvi() const;
  void IgnoreJokers();
  CardValue GetMaxCardFromRemainingCards(int suit) const;
  void removeFromRemainCards(CardValue cv);
  void SortRemaingCard();
  void OpenHiddenCard();
  void PauseGame();
  void HideBotsCard();

  // The seat of seat number `playerId` (Players[playerId - 1]); nullptr when
  // the table has no such seat.
  Seat* seat(int playerId) const;
  // The human's seat: the last one.
  Seat* humanSeat() const;
  // The time scale is 0: the table stands still and plays no card.
  static bool isPaused();

  // What a seat may read of the table now.
  TableView view() const;
  // Hide mode: whether the hidden card still lies face down, and its value.
  bool hiddenCardDown() const;
  CardValue hiddenCardValue() const;

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_destroy() override;

 private:
  // The table's own part after a game: the statistics (games won when
  // decided, games played when counted) and the rate-us popup when settled.
  void afterGame(const GameOutcome& outcome, AfterGame moment);

  std::vector<engine::ObjectRef<Card>> trickCards_;  // the card objects of currentTrick
  GameOutcome outcome_;
  engine::Event<>::Token dealtToken_ = 0;
  engine::Event<const GameOutcome&, AfterGame>::Token overToken_ = 0;
};

}  // namespace zorvi::game
