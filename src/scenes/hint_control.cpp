#include "scenes/hint_control.h"

#include "engine/ui.h"
#include "profile/user_prefs.h"
#include "rules/bot_expert.h"
#include "rules/round.h"
#include "scenes/menu_widgets.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "text/localized_text.h"

namespace zorvi::game {

using engine::GameObject;

namespace {

// A turn of the game: the trick and the place in it.
int turnIndex(const Round& round) { return round.handsPlayed() * 16 + round.trick().size(); }

}  // namespace

bool HintControl::humanWaits() const {
  const Player* human = Player::instance;
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!human || !round || !human->isMyTurn() || human->isPlayed || human->hideCard) return false;
  // The Round's turn too, with no hidden card still to be opened by it.
  return round->currentTurn() == human->playerId && !round->isOver() && !round->trickComplete() &&
         !round->legalCards(human->playerId).opensHiddenCard;
}

void HintControl::clear() {
  if (mark) {
    mark->set_parent(game_object());
    mark->set_active(false);
  }
  marked_ = nullptr;
  if (reasonBox) reasonBox->set_active(false);
}

void HintControl::update() {
  const bool waits = humanWaits();
  if (button && button->active_self() != waits) button->set_active(waits);
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  // The mark and the line last for the turn they were asked in.
  if (shownTurn_ >= 0 && (!waits || !round || turnIndex(*round) != shownTurn_)) {
    clear();
    shownTurn_ = -1;
  }
}

void HintControl::OnHint() {
  if (!humanWaits()) return;
  Player* human = Player::instance;
  const Round& round = *BoardManager::instance->round();
  const int seat = human->playerId;
  const int turn = turnIndex(round);
  // The turn's own seed: the table's draws stay as they are.
  const auto seed = static_cast<std::uint64_t>(turn) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(seat);
  const ExpertTurn hint = ExpertHint(round, seat, ExpertBudget::forSeats(round.noOfPlayer()), seed);
  if (!hint.card) return;
  GameObject* target = nullptr;
  for (GameObject* g : human->handCards)
    if (const Card* c = cardOf(g); c && c->CV == *hint.card) target = g;
  if (!target) return;
  clear();
  marked_ = target;
  shownTurn_ = turn;
  if (mark) {
    mark->set_parent(target);
    mark->transform().set_local_position({0, target->transform().size().y * 0.5f + 22, 0});
    mark->set_active(true);
  }
  if (reasonBox && reason) {
    if (auto* text = reason->game_object()->get_component<LocalizedText>()) {
      text->key = expertReasonKey(hint.reason);
      text->setText();
    }
    reasonBox->set_active(true);
  }
  if (countedTurn_ != turn) {
    countedTurn_ = turn;
    platform::SettingsStore& store = UserPrefs::store();
    store.set_int(kCountKey, store.get_int(kCountKey) + 1);
  }
}

HintControl* buildHintControl(GameObject* parent) {
  GameObject* root = engine::create_object("Hint", parent);
  auto* control = root->add_component<HintControl>();
  engine::Button* b = widgets::button(root, "HintButton", {830, -190}, {180, 80}, "ui/button_green", "Hint", 36);
  if (engine::Label* caption = b->game_object()->get_component_in_children<engine::Label>())
    caption->game_object()->add_component<LocalizedText>()->key = "hint";
  b->on_click.subscribe([control] { control->OnHint(); });
  control->button = b->game_object();
  control->button->set_active(false);

  GameObject* box = widgets::picture(root, "HintReason", {0, -205}, {760, 56}, "solid", engine::Color{0, 0, 0, 0.55f});
  control->reason = widgets::label(box, "Text", {0, 0}, {740, 50}, "", 30);
  control->reason->game_object()->add_component<LocalizedText>();
  control->reasonBox = box;
  box->set_active(false);

  GameObject* mark = widgets::picture(root, "HintMark", {0, 0}, {120, 28}, "ui/turn_marker");
  mark->set_active(false);
  control->mark = mark;
  return control;
}

}  // namespace zorvi::game
