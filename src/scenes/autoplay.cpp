#include "scenes/autoplay.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "seats/bot_helper.h"
#include "seats/player.h"
#include "rules/bot_rules.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/engine_random.h"

namespace zorvi::game {

namespace {

engine::GameObject* chooseCard(const Player& human) {
  BoardManager* board = BoardManager::instance;
  if (!board || !BotHelper::instance) return nullptr;
  BotHand hand;
  for (engine::GameObject* g : human.handCards) hand.addCard(cardOf(g)->CV);
  const TableView view = board->view();
  const BotDecision d = zorvi::ChooseCard(hand, view, BotHelper::instance->knowledge(), engineRandom(), human.playerId);
  engine::GameObject* first = nullptr;
  for (engine::GameObject* g : human.handCards) {
    if (!Player::looksEnabled(g)) continue;
    if (!first) first = g;
    if (d.card && cardOf(g)->CV == *d.card) return g;
  }
  return first;
}

}  // namespace

bool AutoPlayer::idle() const {
  const Player* human = Player::instance;
  return !human || !human->isMyTurn() || (!human->hideCard && human->isPlayed);
}

void AutoPlayer::update() {
  Player* human = Player::instance;
  if (!human || !human->isMyTurn() || engine().input().pending() != 0) return;
  engine::GameObject* target = nullptr;
  if (human->hideCard) {
    if (!human->handCards.empty()) target = human->handCards.front();
  } else if (!human->isPlayed) {
    target = chooseCard(*human);
  }
  Card* card = cardOf(target);
  if (!card || !card->button) return;
  engine().push_input(engine::InputEvent::click_on(card->button));
  ++clicks;
}

}  // namespace zorvi::game
