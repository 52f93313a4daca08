#include "scenes/hint_control.h"

#include <string>

#include "engine/ui.h"
#include "profile/user_prefs.h"
#include "rules/bot_expert.h"
#include "rules/round.h"
#include "scenes/menu_widgets.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"
#include "text/text_table.h"

namespace zorvi::game {

using engine::GameObject;

namespace {

// The text of `key` in the player's language, and its font: from the
// table's manager when the scene has one, else from the authored table;
// `english` when neither has it.
std::string localText(const char* key, const char* english, std::string& font) {
  const Enums::Language language = current_language().value_or(Enums::Language::English);
  font = language == Enums::Language::Hindi      ? kFontHindi
         : language == Enums::Language::Gujarati ? kFontGujarati
                                                 : kFontEnglish;
  std::string text;
  if (const LocalizationManager* texts = LocalizationManager::instance; texts && texts->table_loaded) {
    text = texts->GetStringFromKey(key);
  } else if (const LocalizationData* e = authored_text_table().find(key)) {
    text = language == Enums::Language::Hindi      ? e->ValueH
           : language == Enums::Language::Gujarati ? e->ValueG
                                                   : e->ValueE;
  }
  if (text.empty() || text == kNoStringFound) {
    font = kFontEnglish;
    return english;
  }
  return text;
}

constexpr float kLineSize = 30;
constexpr float kIndicLineSize = 36;  // Hindi and Gujarati read larger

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

bool HintControl::settled(bool waits) const {
  if (button && button->active_self() != waits) return false;
  if (shownTurn_ < 0) return true;
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  return waits && round && turnIndex(*round) == shownTurn_;
}

bool HintControl::idle() const { return settled(humanWaits()); }

void HintControl::rest(bool waits) {
  // Settled, shown or not: nothing changes here until the human's turn
  // fields or the Round change (what humanWaits() and the turn read), which
  // wake us.
  Player* human = Player::instance;
  if (!human || !settled(waits)) return;
  if (followed_.get() != human) {
    if (!human->followTurn(this) || !human->followRound(this)) return;
    followed_ = human;
  }
  sleep();
}

void HintControl::update() {
  const bool waits = humanWaits();
  if (settled(waits)) {
    rest(waits);
    return;
  }
  if (button && button->active_self() != waits) {
    button->set_active(waits);
    if (waits) writeCaption();
  }
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  // The mark and the line last for the turn they were asked in.
  if (shownTurn_ >= 0 && (!waits || !round || turnIndex(*round) != shownTurn_)) {
    clear();
    shownTurn_ = -1;
  }
  rest(waits);
}

void HintControl::on_enable() {
  languageToken_ = LocalizationManager::OnChangeFonts.subscribe([this] {
    writeCaption();
    if (reasonBox && reasonBox->active_self()) writeReason();
  });
}

void HintControl::on_disable() { LocalizationManager::OnChangeFonts.unsubscribe(languageToken_); }

void HintControl::writeCaption() {
  // In the language of the moment: it may change during a game.
  if (!caption) return;
  std::string font;
  caption->text = localText("hint", "Hint", font);
  caption->font = font;
}

void HintControl::writeReason() {
  // The line in the player's language; English while the table is missing.
  if (!reason) return;
  std::string font;
  reason->text = localText(expertReasonKey(reason_), expertReasonText(reason_), font);
  reason->font = font;
  reason->font_size = font == kFontEnglish ? kLineSize : kIndicLineSize;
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
    mark->transform().set_local_position({0, 0, 0});
    mark->transform().set_size(target->transform().size());
    mark->set_active(true);
  }
  reason_ = hint.reason;
  writeReason();
  if (reasonBox && reason) reasonBox->set_active(true);
  if (countedTurn_ != turn) {
    countedTurn_ = turn;
    platform::SettingsStore& store = UserPrefs::store();
    store.set_int(kCountKey, store.get_int(kCountKey) + 1);
  }
}

HintControl* buildHintControl(GameObject* parent) {
  GameObject* root = engine::create_object("Hint", parent);
  auto* control = root->add_component<HintControl>();
  engine::Button* b = widgets::button(root, "HintButton", {-655, -350}, {170, 76}, "ui/button_green", "Hint", 34);
  control->caption = b->game_object()->get_component_in_children<engine::Label>(true);
  b->on_click.subscribe([control] { control->OnHint(); });
  control->button = b->game_object();
  control->button->set_active(false);

  GameObject* box = widgets::picture(root, "HintReason", {60, -205}, {700, 56}, "solid", engine::Color{0, 0, 0, 0.55f});
  control->reason = widgets::label(box, "Text", {0, 0}, {680, 50}, "", kLineSize);
  control->reasonBox = box;
  box->set_active(false);

  // A gold veil over the card and a marker above it.
  GameObject* mark = widgets::picture(root, "HintMark", {0, 0}, {140, 214.8f}, "solid", engine::Color{1, 0.82f, 0.2f, 0.35f});
  widgets::picture(mark, "Arrow", {0, 130}, {120, 28}, "ui/turn_marker");
  mark->set_active(false);
  control->mark = mark;
  return control;
}

}  // namespace zorvi::game
