// zorvi-sim play --engine: the same tables through the whole scene Game on
// the headless runtime, at virtual time (set-up, deal animations, waits and
// tweens), the human seat clicked by the auto-player. One thread: the scene's
// managers and the stored settings are shared by the whole process.
#include <chrono>
#include <iostream>

#include "engine/runtime.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/game_scene.h"
#include "seats/bot.h"
#include "shop/card_model.h"
#include "engine_path.h"
#include "sim.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"
#include "text/localization_manager.h"

namespace zorvi::sim {

namespace {

constexpr std::int64_t kStartCoins = 10000;
constexpr int kBoot = 1000;
constexpr double kMaxGameSeconds = 1000;  // virtual; a whole game takes about 60 to 100

std::uint64_t engineGameSeed(std::uint64_t seed, std::int64_t index) {
  std::uint64_t z = seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

PlayTotals playEngineGames(const PlayOptions& o, EngineGameWatch* watch) {
  using game::BoardManager;
  using game::Dealer;
  platform::MemorySettingsStore store;
  UserPrefs::set_store(&store);
  Dealer::deckCount = o.decks;
  Dealer::hasJoker = o.jokers;
  Dealer::setSeatsFromDecks();
  BoardManager::gameMode = o.hide ? GameMode::Hide : GameMode::Katte;
  BoardManager::betAmount = kBoot;

  PlayTotals totals;
  const auto start = std::chrono::steady_clock::now();
  {
    engine::Engine engine;
    engine::HeadlessDriver driver(engine);
    // Frames in which nothing would run pass by their clocks alone.
    driver.set_skip_idle_frames(!watch || watch->skipsIdleFrames());
    game::GameSceneOptions scene;
    scene.autoplayHuman = true;
    // The card objects of one game go on to the next instead of being made
    // and freed for each game.
    scene.keepCards = !watch || watch->keepsCards();
    game::registerGameScene(engine, scene);
    // The card pictures are the same for every game: kept over the scene
    // changes, so that the builder, which makes them only when there are
    // none, does not make them again for each game.
    engine::GameObject* pictures = engine.create("CardPictures");
    pictures->set_dont_destroy_on_load(true);
    pictures->add_component<game::CardSpriteHolder>();  // its awake fills the authored pictures
    // So is the text table, which the table's labels ask.
    pictures->add_component<game::LocalizationManager>();
    for (std::int64_t i = 0; i < o.games; ++i) {
      engine::Random::seed(engineGameSeed(o.seed, i));
      // The set-up passes the deal to the seat after this one.
      Dealer::dealerPlyayerId = engine::Random::Range(1, Dealer::noOfPlayer + 1);
      Wallet::change(kStartCoins - Wallet::balance());
      const std::int64_t fallbacksBefore = game::Bot::fallbackCount;
      engine.scenes().load_scene("Game");
      driver.frame();
      if (watch) watch->gameStarted(i);
      const bool ended = driver.run_until(
          [watch] {
            if (watch) watch->frameRan();
            return BoardManager::instance && BoardManager::instance->isGameOver;
          },
          kMaxGameSeconds);
      if (watch) watch->gameFinished(i, ended);
      ++totals.games;
      totals.fallbacks += game::Bot::fallbackCount - fallbacksBefore;
      const game::ScoreBoard* sb = game::ScoreBoard::instance;
      if (!ended || !sb) {
        std::cerr << "zorvi-sim: game " << i << " did not end within " << kMaxGameSeconds << " s of play\n";
        ++totals.fallbacks;
        continue;
      }
      const int tricks = sb->team1Score.hand + sb->team2Score.hand;
      totals.tricksPlayed += tricks;
      if (tricks < 13) ++totals.decidedEarly;
      if (sb->winnerTeam == 1) {
        ++totals.team1Wins;
        if (sb->isZorviKot) ++totals.zorvikot1;
      } else if (sb->winnerTeam == 2) {
        ++totals.team2Wins;
        if (sb->isZorviKot) ++totals.zorvikot2;
      }
      const std::int64_t expected = kStartCoins - kBoot + (sb->winnerTeam == 1 ? 2 * kBoot : 0);
      if (UserPrefs::Coins() != expected) std::cerr << "zorvi-sim: game " << i << " moved the coins wrongly\n";
    }
  }
  totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  UserPrefs::set_store(nullptr);
  engine::Log::set_enabled(true);
  return totals;
}

namespace {

PlayTotals playEngine(const PlayOptions& o) { return playEngineGames(o); }

const bool registered = [] {
  engineRunner() = &playEngine;
  return true;
}();

}  // namespace

}  // namespace zorvi::sim
