#pragma once
// The score of the two teams during a game (team 1: the even seats, the
// human's side) as the Round keeps it, shown after each trick; the Round's
// decision, raised as the game-over event once the trick has been shown; and
// the board's part of the result: the payout, the winner animation, then the
// score board panel with one row per seat.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "rules/score.h"
#include "table/game_over.h"
#include "table/table_layout.h"

namespace zorvi::engine {
class Image;
class Label;
class ParticleEffect;
}  // namespace zorvi::engine

namespace zorvi::game {

class ScoreBoardPlayer : public engine::Behaviour {
 public:
  engine::Image* image = nullptr;
  engine::Label* name = nullptr;
  engine::GameObject* animatedRing = nullptr;
  engine::Label* coins = nullptr;

  void set(int id);
  void activeWinnerRing();
  void setCoins(std::int64_t amt);
};

class ScoreBoard : public engine::MakeSingleton<ScoreBoard> {
 public:
  using Score = zorvi::Score;

  Score team1Score;
  Score team2Score;
  int totalZorvi = 0;
  int reqWinZorvi = 0;
  int winnerTeam = 0;
  bool isZorviKot = false;

  engine::Label* Team1Hand = nullptr;
  engine::Label* Team1ClubZorvi = nullptr;
  engine::Label* Team1DiamondZorvi = nullptr;
  engine::Label* Team1HeartZorvi = nullptr;
  engine::Label* Team1SpadeZorvi = nullptr;
  engine::Label* Team2Hand = nullptr;
  engine::Label* Team2ClubZorvi = nullptr;
  engine::Label* Team2DiamondZorvi = nullptr;
  engine::Label* Team2HeartZorvi = nullptr;
  engine::Label* Team2SpadeZorvi = nullptr;
  engine::GameObject* zorviTakenAnimation = nullptr;
  engine::GameObject* winnerAnimationPopup = nullptr;
  engine::Label* winnerAnimationPanelText = nullptr;
  engine::Label* winAniInfoText = nullptr;
  engine::GameObject* explosionEffect1 = nullptr;
  engine::GameObject* explosionEffect2 = nullptr;
  engine::GameObject* scoreBoardPopup = nullptr;
  engine::Label* team1WinnerText = nullptr;
  engine::Label* team2WinnerText = nullptr;
  engine::Label* team1InfoText = nullptr;
  engine::Label* team2InfoText = nullptr;
  engine::GameObject* team1Player = nullptr;
  engine::GameObject* team2Player = nullptr;
  engine::Template rowTemplate;  // one ScoreBoardPlayer row

  void setUpScoreBoard();
  // Sizes the panel (scoreBoardPopup's "Panel") and places its pieces for
  // that many seats.
  void fitToSeats(int seats);
  void updateScore(int winner, std::span<const Move> hand);
  void updateTeam1Score(std::span<const Move> hand);
  void updateTeam2Score(std::span<const Move> hand);
  void ShowScores();
  void checkWinner();
  // The payout and the panel's texts of the decided game; the board then
  // starts ShowAnimation (BoardManager::decide keeps the order).
  void ShowScoreBoard(const GameOutcome& outcome);
  void ShowScoreBoard();
  engine::Sequence ShowAnimation();
  engine::Sequence WaitAndDo(float time, std::function<void()> callback);

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }

 private:
  void showZorviTaken(int count);
  // The teams' scores as the Round keeps them.
  void readScores();
  int tensOfLastTrick() const;

  GameOutcome outcome_;  // what the game came to, once decided
};

}  // namespace zorvi::game
