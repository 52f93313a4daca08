/*
 * Shows the state of the running trick at a glance: a glow behind the winning card, a cross on
 * dead jokers, the trump's name and a prompt to hide. After start() subscribes to the board and
 * the dealer, each round change runs refresh(), which works from the board's current state. If the
 * winning card is still on its way, placeGlow() notes its seat and hides the glow; the landing
 * event then sets a flag and wakes the component, and update() finishes the marking. Otherwise the
 * component sleeps.
 */
#include "scenes/table_glance.h"

#include "scenes/menu_widgets.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "profile/user_prefs.h"
#include "table/dealer.h"
#include "table/seat.h"
#include "table/table_layout.h"
#include "table/trick_helper.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGlow{1.0f, 0.86f, 0.4f, 0.55f};
constexpr Color kDeadTint{0.42f, 0.42f, 0.42f, 1};
constexpr Color kCross{0.75f, 0.1f, 0.1f, 0.9f};

// The card lying in seat `seat`'s trick slot, if any.
GameObject* cardInSlot(int seat) {
  TrickHelper* th = TrickHelper::instance;
  // Seats count from 1 and slots from 0, hence the bounds here and the - 1 below.
  if (!th || seat < 1 || seat > static_cast<int>(th->trickCards.size())) return nullptr;
  for (const auto& child : th->trickCards[static_cast<std::size_t>(seat - 1)]->children())
    if (!child->is_destroyed() && cardOf(child.get())) return child.get();
  return nullptr;
}

}  // namespace

void TableGlance::start() {
  board_ = BoardManager::instance;
  if (!board_) return;
  changed_ = board_->onRoundChanged.subscribe([this] { refresh(); });
  dealt_ = Dealer::OnCardDealt.subscribe([this] { dealt(); });
}

void TableGlance::on_destroy() {
  // These two events belong to objects that may have been replaced, so they are touched only while
  // the same instance is current. Dealer's event is static and needs no such check.
  if (board_ && BoardManager::instance == board_) board_->onRoundChanged.unsubscribe(changed_);
  if (trick_ && TrickHelper::instance == trick_) trick_->onCardLanded.unsubscribe(landedToken_);
  Dealer::OnCardDealt.unsubscribe(dealt_);
}

void TableGlance::dealt() {
  BoardManager* b = board_;
  if (!b || !b->round() || !hideLine || BoardManager::gameMode != GameMode::Hide) return;
  Seat* human = b->humanSeat();
  // Switches the prompt both ways: on when the human is to move and must hide, off in other cases,
  // also when there is no human seat.
  hideLine->set_active(human && b->round()->mustHide() && b->currentTurn == human->playerId);
}

void TableGlance::refresh() {
  BoardManager* b = board_;
  if (!b || !b->round()) return;
  // Only ever turns the prompt off; turning it on is left to dealt().
  if (hideLine && hideLine->active_self() && !b->round()->mustHide()) hideLine->set_active(false);
  // Seat 0 stands for no winner and hides the glow, so the board is asked for one only when a card
  // has been played.
  placeGlow(b->currentTrick.empty() ? 0 : b->getTrickWinner());
  markDeadJokers();
  nameTrump();
}

void TableGlance::on_enable() {
  languageToken_ = LocalizationManager::OnChangeFonts.subscribe([this] { writeTrumpName(); });
}

void TableGlance::on_disable() { LocalizationManager::OnChangeFonts.unsubscribe(languageToken_); }

void TableGlance::writeTrumpName() {
  auto* l = trumpName ? trumpName->get_component<engine::Label>() : nullptr;
  // 0 means that no trump has been named yet. The suit is kept so that a language change can write
  // the line again.
  if (!l || trumpNamed_ == 0) return;
  std::string line = text_in_language("glance_hakam");
  // The placeholder is three characters long and is replaced by the suit's own text: suit 2 looks
  // up "glance_suit_2". A translation without it is shown as it stands.
  if (auto at = line.find("{0}"); at != std::string::npos)
    line.replace(at, 3, text_in_language("glance_suit_" + std::to_string(trumpNamed_)));
  l->text = line;
  l->font = font_in_language();
}

void TableGlance::nameTrump() {
  const int suit = board_->round()->Hakam();
  // An unchanged suit stops here, so repeated refreshes neither rewrite the name nor count the
  // caption again.
  if (suit < 1 || suit > 4 || suit == trumpNamed_ || !trumpName) return;
  const bool first = trumpNamed_ == 0;
  trumpNamed_ = suit;
  writeTrumpName();
  trumpName->set_active(true);
  if (!first || !trumpCaption) return;
  platform::SettingsStore& store = UserPrefs::store();
  // A value stored in another form than Int counts as 0 showings.
  const std::int32_t shown = store.form_of(kCaptionsKey) == platform::ValueForm::Int ? store.get_int(kCaptionsKey) : 0;
  if (shown >= kCaptionGames) return;
  store.set_int(kCaptionsKey, shown + 1);
  trumpCaption->set_active(true);
}

void TableGlance::update() {
  if (!landed_) {
    sleep();  // until the marked card lands (TrickHelper::onCardLanded)
    return;
  }
  // Cleared before the checks, so that one landing is handled once.
  landed_ = false;
  if (!landing_) return;
  // The trick may have been cleared between the landing and this update.
  if (!board_ || board_->currentTrick.empty()) {
    landing_ = false;
    return;
  }
  placeGlow(marked_);
  // A joker that was not yet in its slot was passed over by refresh(), so the jokers are looked at
  // again.
  markDeadJokers();
}

// Moves the landing subscription to the current helper; calling it again with the same one does
// nothing, so placeGlow() can do so each time.
void TableGlance::followLandings(TrickHelper* th) {
  if (th == trick_) return;
  if (trick_ && TrickHelper::instance == trick_) trick_->onCardLanded.unsubscribe(landedToken_);
  trick_ = th;
  if (!th) return;
  landedToken_ = th->onCardLanded.subscribe([this](int seat) {
    // Landings at other seats do not wake the component. The callback only raises a flag, and
    // update() does the drawing.
    if (!landing_ || seat != marked_) return;
    landed_ = true;
    wake();
  });
}

void TableGlance::placeGlow(int seat) {
  TrickHelper* th = TrickHelper::instance;
  followLandings(th);
  const bool has = th && seat >= 1 && seat <= static_cast<int>(th->trickCards.size());
  marked_ = has ? seat : 0;
  // The glow shows once the card lies in its slot.
  landing_ = has && !th->landedCard(seat);
  if (!has || landing_) {
    if (glow_) glow_->set_active(false);
    return;
  }
  GameObject* slot = th->trickCards[static_cast<std::size_t>(seat - 1)];
  GameObject* area = slot->parent();
  if (!area) return;
  // The glow must share the slot's parent, because it copies the slot's local position. If that
  // parent has changed, a new glow is made there.
  if (!glow_ || glow_->parent() != area) {
    if (glow_) engine::destroy(glow_.get());
    GameObject* g = widgets::picture(area, "TrickGlow", {0, 0}, {0, 0}, "solid", kGlow);
    g->get_component<engine::Image>()->raycast_target = false;
    g->set_as_first_sibling();  // under the slots: the cards lie over it
    glow_ = g;
  }
  const Vec2 size = trickCardSize();
  const float scale = slot->transform().local_scale().x;
  glow_->transform().set_local_position(slot->transform().local_position());
  // A rim of 13 on each side: a card of 100 by 140 at scale 0.5 gets a glow of 76 by 96. The
  // slot's x scale is used for both sides.
  glow_->transform().set_size({size.x * scale + 26, size.y * scale + 26});
  glow_->set_active(true);
}

void TableGlance::markDeadJokers() {
  for (const Move& m : board_->currentTrick.moves()) {
    if (!m.CV.isDeadJoker()) continue;
    GameObject* card = cardInSlot(m.playerID);
    // The cross doubles as the sign that this card is done; without the check each refresh would
    // lay another over it.
    if (!card || card->find_child(kDeadMark)) continue;
    if (Card* c = cardOf(card); c && c->cardImage) c->cardImage->tint = kDeadTint;
    const Vec2 size = trickCardSize();
    GameObject* cross = engine::create_object(kDeadMark, card);
    cross->transform().set_size(size);
    for (float turn : {32.0f, -32.0f}) {
      GameObject* bar = widgets::picture(cross, "bar", {0, 0}, {size.x * 1.1f, 12}, "solid", kCross);
      bar->get_component<engine::Image>()->raycast_target = false;
      bar->transform().set_local_euler_angles({0, 0, turn});
    }
  }
}

TableGlance* build_table_glance(GameObject* root) {
  GameObject* holder = engine::create_object("TableGlance", root);
  auto* glance = holder->add_component<TableGlance>();
  engine::Label* line = widgets::label(holder, "HideLine", {0, -170}, {900, 70}, text_in_language("glance_hide_prompt"), 40,
                                       {1.0f, 0.86f, 0.4f, 1});
  line->font = font_in_language();
  follow_language(line, "glance_hide_prompt");
  line->raycast_target = false;
  glance->hideLine = line->game_object();
  line->game_object()->set_active(false);
  // Beside the trump badge's corner, not on it: the badge itself keeps its
  // size as it grows in the middle and goes back.
  if (GameObject* badge = root->find_child("TrumpBadge")) {
    // Made only when there is a badge to stand beside. Without one trumpName stays unset, and
    // nameTrump() returns before it records a suit or counts a caption.
    GameObject* note = engine::create_object("TrumpNote", root);
    note->transform().set_anchors({1, 1}, {1, 1});
    note->transform().set_local_position(badge->transform().local_position());
    note->set_sibling_index(badge->sibling_index() + 1);  // under the popups, as the badge is
    engine::Label* name = widgets::label(note, "Name", TableLayout::kTrumpName.centre, TableLayout::kTrumpName.size, "", 28, {1.0f, 0.86f, 0.4f, 1});
    // Not given to follow_language, as the line is put together from two texts; writeTrumpName()
    // renews it when the language's fonts change.
    name->font = font_in_language();
    glance->trumpName = name->game_object();
    name->game_object()->set_active(false);
    GameObject* caption = widgets::picture(note, "Caption", TableLayout::kTrumpCaption.centre, TableLayout::kTrumpCaption.size, "solid", {0.05f, 0.06f, 0.16f, 0.85f});
    caption->get_component<engine::Image>()->raycast_target = false;
    engine::Label* explained = widgets::label(caption, "text", {0, 0}, {340, 100}, text_in_language("glance_hakam_caption"), 24);
    explained->font = font_in_language();
    follow_language(explained, "glance_hakam_caption");
    glance->trumpCaption = caption;
    caption->set_active(false);
  }
  return glance;
}

}  // namespace zorvi::game
