#pragma once
// The round engine of scene Game: once the cards are dealt it runs one game
// of up to thirteen tricks, asking each seat in turn for a card, handing
// each trick to the score board and letting the winner lead. It holds the
// game's one Round (the rules core): every rule is asked of it and every
// card is played into it; the board only sequences the turns and shows what
// the Round answers. It reaches a seat by its number only (seat(k)),
// whoever sits there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "engine/watched.h"
#include "rules/random_source.h"
#include "rules/remaining_cards.h"
#include "rules/round.h"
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
  // Read from the Round, kept in step by sync() after each of its changes:
  // the trump, the seat holding the hidden card, the tricks completed (13
  // once the score board shows the result), the trick in play.
  int Hakam = 0;
  int hideCardPlayer = 0;
  int handsPlayed = 0;
  Trick currentTrick;
  // The seat whose turn runs: the first leader after the deal, the next seat
  // after each turn, the trick's winner after each trick.
  engine::Watched<int> currentTurn{0};  // wakes what follows the turn (Player::followTurn)
  engine::GameObject* overlay = nullptr;
  engine::Label* betCoins = nullptr;
  engine::GameObject* rateUsPopup = nullptr;

  // Raised after each trick is decided (the trick, its winner) and when the
  // game-over step has counted the game. For observers: tests, the simulator.
  engine::Event<const Trick&, int> onTrickEvaluated;
  engine::Event<> onGameOver;
  // Raised by sync(): the Round has changed (a play, a reveal, dead jokers,
  // a trick ended). The human's seat refreshes which cards it may click.
  engine::Event<> onRoundChanged;
  bool isGameOver = false;

  void OnCardDealt();
  engine::Sequence HideCard();
  engine::Sequence StartGame();
  engine::Sequence TurnHandler();
  engine::Sequence EvaluateTrick();
  engine::Sequence GameOver();
  engine::Sequence showTrickAnimation(int winner);
  engine::Sequence ShowHakam();

  // Plays card object `c` of seat `pId` into the Round; a status other
  // than Ok means the card was refused and nothing changed.
  PlayOutcome addToTrick(engine::GameObject* c, int pId);
  int getTrickWinner() const;
  Move GetMaxTrickMove() const;
  bool TrickContainsZorvi() const;
  void IgnoreJokers();
  CardValue GetMaxCardFromRemainingCards(int suit) const;
  // Kept for their callers, they do nothing: the Round itself takes a card
  // out of the remaining cards when it is played and keeps them sorted.
  void removeFromRemainCards(CardValue cv);
  void SortRemaingCard();
  // The cards not yet played, by suit (0 jokers, 1..4): the Round's own
  // lists, so a method rather than a field the board would have to copy
  // after every play.
  const RemainingCards& remainingCards() const;
  // Opens the hidden card in the Round (the trump is fixed at once) and has
  // its holder show it; nothing when no card lies hidden.
  void OpenHiddenCard();
  void PauseGame();
  void HideBotsCard();
  // Seat `seat` hid `card` in the Round (asked by a click on a joker: the
  // rules chose it).
  void cardHidden(int seat, CardValue card, bool byJoker = false);

  // The seat of seat number `playerId` (Players[playerId - 1]); nullptr when
  // the table has no such seat.
  Seat* seat(int playerId) const;
  // The human's seat: the last one.
  Seat* humanSeat() const;
  // The time scale is 0: the table stands still and plays no card.
  static bool isPaused();

  // The game: dealt by the dealer (newRound), or a position to continue
  // from (tests, positions). nullptr before the deal.
  Round* round() const { return round_.get(); }
  Round& newRound(const TableConfig& config, int dealerPlyayerId, RandomSource& random);
  Round& continueRound(const TableConfig& config, const RoundPosition& position);
  // Copies what the fields above read from the Round.
  void sync();

  // What a seat may read of the table now.
  TableView view() const;
  // Hide mode: whether the hidden card still lies face down, and its value.
  bool hiddenCardDown() const;
  CardValue hiddenCardValue() const;
  // Ends the complete trick in the Round: its winner leads next.
  const TrickOutcome& endTrick();
  // The last trick the Round ended.
  const TrickOutcome& lastTrick() const { return lastTrick_; }
  // The trick just scored decided the game: raises the decision's moments
  // in order with the table's part between them (the score board's panel
  // and payout, its result animation, the games won). Once per game; pays
  // through the wallet even when the table has no score board.
  void decide();
  // The trick on show has ended in the Round and is not cleared yet.
  bool showsEndedTrick() const;
  // What the decided game came to, for the game-over event.
  GameOutcome outcome() const;

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_destroy() override;

 private:
  // The table's own part after a game, done before the listeners hear the
  // moment: games played when counted, the rate-us popup when settled.
  void afterGame(const GameOutcome& outcome, AfterGame moment);
  bool decided_ = false;
  // The table cannot go on (a seat missing, a trick left incomplete): logs
  // the error and ends the round.
  void stall(const std::string& why);
  bool stalled_ = false;

  std::unique_ptr<Round> round_;
  TrickOutcome lastTrick_;
  GameOutcome outcome_;
  engine::Event<>::Token dealtToken_ = 0;
};

}  // namespace zorvi::game
