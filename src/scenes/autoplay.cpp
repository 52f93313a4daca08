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

int turnKey(const Round& round) { return round.handsPlayed() * 8 + round.trick().size(); }

}  // namespace

engine::GameObject* AutoPlayer::pick(const Player& human, bool* choiceDue) const {
  if (human.hideCard) return human.handCards.empty() ? nullptr : human.handCards.front();
  if (human.isPlayed) return nullptr;
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) return nullptr;
  // Chosen once per turn, when the hand is open and something may be
  // clicked.
  if (turnKey(*round) != chosenFor_) {
    bool anyEnabled = false;
    for (engine::GameObject* g : human.handCards) anyEnabled = anyEnabled || Player::looksEnabled(g);
    if (anyEnabled && !anyFaceDown(human) && choiceDue) *choiceDue = true;
    return nullptr;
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

void AutoPlayer::choose(const Player& human) {
  const Round* round = BoardManager::instance->round();
  const BotDecision d =
      zorvi::ChooseCard(round->hand(human.playerId), round->view(), round->knowledge(), engineRandom(), human.playerId);
  chosen_ = d.card;
  chosenFor_ = turnKey(*round);
}

bool AutoPlayer::follow(Player& human) {
  if (followed_.get() == &human) return true;
  if (!human.followTurn(this) || !human.followHand(this)) return false;
  followed_ = &human;
  return true;
}

bool AutoPlayer::idle() const {
  const Player* human = Player::instance;
  if (!human || !human->turnUnderWay()) return true;
  bool choiceDue = false;
  const Card* card = cardOf(pick(*human, &choiceDue));
  return !choiceDue && (!card || !card->button);
}

void AutoPlayer::update() {
  Player* human = Player::instance;
  if (!human) return;
  // Nothing to click until the human's turn to hide or play begins, which
  // wakes us.
  if (!human->turnUnderWay()) {
    if (follow(*human)) sleep();
    return;
  }
  bool choiceDue = false;
  engine::GameObject* target = pick(*human, &choiceDue);
  Card* card = cardOf(target);
  if (!choiceDue && (!card || !card->button)) {
    // Nothing to click until the hand changes (a card opens or comes back).
    if (follow(*human)) sleep();
    return;
  }
  if (engine().input().pending() != 0 || BoardManager::isPaused()) return;
  if (choiceDue) {
    choose(*human);
    card = cardOf(pick(*human, nullptr));
    if (!card || !card->button) return;  // the chosen card on its way back: the next look
  }
  engine().push_input(engine::InputEvent::click_on(card->button));
  ++clicks;
}

}  // namespace zorvi::game
