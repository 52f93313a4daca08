#pragma once
// A whole table on the headless runtime: the statics of a table, an
// in-memory store with the starting balance, scene Game built with the human
// seat auto-played, and a watch over what the round does.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "rules/deck.h"
#include "engine/runtime.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "scenes/game_scene.h"
#include "seats/bot.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/score_board.h"

namespace zorvi::game::testing {

struct TableSetup {
  int decks = 2;
  bool jokers = true;
  GameMode mode = GameMode::Katte;
  int bet = 1000;
  int dealer = 0;  // Dealer::dealerPlyayerId before the game (0: draw)
};

class TableFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStartCoins = 10000;

  void SetUp() override {
    UserPrefs::set_store(&store);
    Wallet::change(kStartCoins - Wallet::balance());
    engine::Random::seed(12345);
  }
  void TearDown() override {
    Dealer::OnCardDealt.clear();
    engine::Log::set_enabled(true);
    UserPrefs::set_store(nullptr);
    Dealer::deckCount = 2;
    Dealer::hasJoker = true;
    Dealer::dealerPlyayerId = 0;
    BoardManager::gameMode = GameMode::Katte;
    BoardManager::betAmount = 0;
  }

  void configure(const TableSetup& t) {
    Dealer::deckCount = t.decks;
    Dealer::hasJoker = t.jokers;
    Dealer::dealerPlyayerId = t.dealer;
    BoardManager::gameMode = t.mode;
    BoardManager::betAmount = t.bet;
  }

  void build(bool autoplay = true) {
    buildGameScene(engine, GameSceneOptions{autoplay});
    watch();
  }

  // Records the tricks and the card-dealt moment of the scene just built.
  void watch() {
    tricks.clear();
    winners.clear();
    dealtRaised = 0;
    BoardManager::instance->onTrickEvaluated.subscribe([this](const Trick& t, int w) {
      tricks.push_back(t);
      winners.push_back(w);
    });
    dealtToken = Dealer::OnCardDealt.subscribe([this] { ++dealtRaised; });
  }

  bool runGame(double maxSeconds = 400) {
    const bool done = driver.run_until([] { return BoardManager::instance && BoardManager::instance->isGameOver; }, maxSeconds);
    Dealer::OnCardDealt.unsubscribe(dealtToken);
    if (!done) describe();
    return done;
  }

  // What the table looks like now (when a game does not end).
  static void describe() {
    BoardManager* b = BoardManager::instance;
    if (!b) return;
    std::string trick;
    for (const Move& m : b->currentTrick.moves()) trick += std::to_string(m.playerID) + ":" + cardText(m.CV) + " ";
    std::string human;
    if (Player* p = Player::instance)
      for (auto* g : p->handCards) human += cardText(g->get_component<Card>()->CV) + (Player::looksEnabled(g) ? "+ " : "- ");
    ADD_FAILURE() << "turn " << b->currentTurn << " hands " << b->handsPlayed << " trump " << b->Hakam
                  << " hidden by " << b->hideCardPlayer << " trick [" << trick << "] human [" << human << "]"
                  << " isPlayed " << (Player::instance ? Player::instance->isPlayed : false) << " hidden card under "
                  << (Player::instance && Player::instance->hiddenCard ? Player::instance->hiddenCard->parent()->name() : "-");
  }

  // The deck's cards by short text.
  static std::map<std::string, int> deckCards(int decks, bool jokers) {
    RemainingCards remaining;
    FastRandom random(1);
    Deck deck(decks, jokers, remaining, random);
    std::map<std::string, int> out;
    for (int s = 0; s <= 4; ++s)
      for (const CardValue& cv : remaining.list(s)) ++out[cardText(cv)];
    return out;
  }

  Bot* bot(int seat) const { return BoardManager::instance->Players[static_cast<std::size_t>(seat - 1)]->get_component<Bot>(); }

  platform::MemorySettingsStore store;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  std::vector<Trick> tricks;
  std::vector<int> winners;
  int dealtRaised = 0;
  engine::Event<>::Token dealtToken = 0;
};

}  // namespace zorvi::game::testing
