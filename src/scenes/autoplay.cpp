#include "scenes/autoplay.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "rules/bot_rules.h"
#include "rules/round.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/engine_random.h"

namespace zorvi::game {

namespace {

bool anyFaceDown(const Player& human) {
  for (engine::GameObject* g : human.handCards)
    if (!cardOf(g)->isFaceUp) return true;
  return false;
}

}  // namespace

engine::GameObject* AutoPlayer::chooseCard(const Player& human) {
  BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) return nullptr;
  // Chosen once per turn, as the bots' strategy would (its random draws
  // taken once), when the hand is open and something may be clicked.
  const int turnKey = round->handsPlayed() * 8 + round->trick().size();
  if (turnKey != chosenFor_) {
    bool anyEnabled = false;
    for (engine::GameObject* g : human.handCards) anyEnabled = anyEnabled || Player::looksEnabled(g);
    if (!anyEnabled || anyFaceDown(human)) return nullptr;
    const BotDecision d =
        zorvi::ChooseCard(round->hand(human.playerId), round->view(), round->knowledge(), engineRandom(), human.playerId);
    chosen_ = d.card;
    chosenFor_ = turnKey;
  }
  engine::GameObject* first = nullptr;
  for (engine::GameObject* g : human.handCards) {
    if (!Player::looksEnabled(g)) continue;
    if (!first) first = g;
    if (chosen_ && cardOf(g)->CV == *chosen_) return g;
  }
  // The chosen card still on its way back (the hidden card): wait for it.
  if (chosen_ && round->legalCards(human.playerId).allows(*chosen_) && round->hand(human.playerId).contains(*chosen_))
    return nullptr;
  return first;
}

bool AutoPlayer::idle() const {
  const Player* human = Player::instance;
  return !human || !human->isMyTurn() || (!human->hideCard && human->isPlayed);
}

void AutoPlayer::update() {
  Player* human = Player::instance;
  // Nothing to click until the human's turn to hide or play begins, which
  // wakes us.
  if (human && idle() && human->followTurn(this)) {
    sleep();
    return;
  }
  if (!human || !human->isMyTurn() || engine().input().pending() != 0 || BoardManager::isPaused()) return;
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
