/*
 * Turns a game's outcome into one statistics entry when its Paid moment is raised, with the
 * wallet's balance as it stands then.
 */
#include "stats/statistics_listener.h"

#include "engine/engine.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "stats/game_statistics.h"
#include "table/board_manager.h"

namespace zorvi::game {

void StatisticsListener::OnGameOver(const GameOutcome& outcome, AfterGame moment) {
  // The event is raised at several moments of the same game; acting on just one of them counts the
  // game once.
  if (moment != AfterGame::Paid) return;
  FinishedGame game;
  game.config = outcome.config;
  game.won = outcome.humanWon();
  game.zorvikot = outcome.humanWon() && outcome.isZorviKot;
  game.tensTaken = outcome.team1Score.zorvi();
  game.balanceAfter = Wallet::balance();
  game.when = engine::clock().now();
  StatisticsStore(UserPrefs::store()).record(game);
}

void StatisticsListener::on_enable() { token_ = BoardManager::OnGameOver.subscribe(&StatisticsListener::OnGameOver); }
void StatisticsListener::on_disable() { BoardManager::OnGameOver.unsubscribe(token_); }

}  // namespace zorvi::game
