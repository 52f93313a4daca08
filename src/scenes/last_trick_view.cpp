/*
 * Keeps a copy of the last trick the board reported and draws it in a panel on request. record()
 * replaces the stored cards on each onTrickEvaluated, open or not, and build() turns them into
 * pictures and labels under `content`, so drawing never needs the live trick. An open panel is
 * rebuilt when a trick ends or the language changes; a closed one waits for Show(). The board's
 * subscription runs from start() to on_destroy(), the language one from on_enable() to
 * on_disable().
 */
#include "scenes/last_trick_view.h"

#include "scenes/menu_widgets.h"
#include "shop/card_model.h"
#include "table/board_manager.h"
#include "table/seat.h"
#include "text/localization_manager.h"

namespace zorvi::game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Vec2 kPanel{1240, 520};

// A label the view writes, in the language's face.
engine::Label* written(GameObject* parent, std::string name, std::string text, Vec2 at, Vec2 size, float font,
                       Color colour) {
  engine::Label* l = widgets::label(parent, std::move(name), at, size, std::move(text), font, colour);
  l->font = font_in_language();
  return l;
}

}  // namespace

void LastTrickView::start() {
  board_ = BoardManager::instance;
  // Without a board nothing is subscribed, and the null `board_` makes on_destroy() skip its part
  // too.
  if (!board_) return;
  BoardManager* board = board_;
  token_ = board->onTrickEvaluated.subscribe([this, board](const Trick& trick, int winner) { record(board, trick, winner); });
}

void LastTrickView::on_enable() {
  // A language change writes the title again, and the lines too while open.
  languageToken_ = LocalizationManager::OnChangeFonts.subscribe([this] {
    if (engine::Label* t = title.get()) {
      t->text = text_in_language("last_trick");
      t->font = font_in_language();
    }
    if (isOpen()) build();
  });
}

void LastTrickView::on_disable() { LocalizationManager::OnChangeFonts.unsubscribe(languageToken_); }

void LastTrickView::on_destroy() {
  // `board_` is a raw pointer: comparing it with the current instance first avoids calling into a
  // board that has been replaced.
  if (board_ && BoardManager::instance == board_) board_->onTrickEvaluated.unsubscribe(token_);
}

void LastTrickView::record(BoardManager* board, const Trick& trick, int winner) {
  cards_.clear();
  winner_ = winner;
  for (const Move& m : trick.moves()) {
    Played p{m.playerID, m.CV, {}};
    // A seat that is missing or has no name label leaves the name empty; its card is still kept.
    if (Seat* s = board->seat(m.playerID); s && s->playerName) p.name = s->playerName->text;
    cards_.push_back(std::move(p));
  }
  if (isOpen()) build();
}

bool LastTrickView::isOpen() const { return panel && panel->active_self(); }

void LastTrickView::Toggle() {
  if (isOpen())
    Hide();
  else
    Show();
}

void LastTrickView::Show() {
  if (!panel) return;
  // Built before it is shown, so tricks and language changes that came while it was closed are in
  // it.
  build();
  panel->set_active(true);
}

void LastTrickView::Hide() {
  if (panel) panel->set_active(false);
}

void LastTrickView::build() {
  GameObject* c = content.get();
  if (!c) return;
  for (const auto& child : c->children()) engine::destroy(child.get());
  if (cards_.empty()) {
    written(c, "none", text_in_language("last_trick_none"), {0, -20}, {kPanel.x - 80, 80}, 40, Color::white());
    return;
  }
  const int n = static_cast<int>(cards_.size());
  // Up to seven cards get the full 150; eight share 1160 / 8 = 145 each, so the row stays inside
  // the panel.
  const float slot = std::min(150.0f, (kPanel.x - 80) / static_cast<float>(n));
  const Vec2 card{slot * 0.86f, slot * 0.86f * 1.45f};
  std::string takerName;
  for (int i = 0; i < n; ++i) {
    const Played& p = cards_[static_cast<std::size_t>(i)];
    const bool took = p.seat == winner_;
    if (took) takerName = p.name;
    // Centres the row on 0: four cards of slot 150 stand at -225, -75, 75 and 225.
    const float x = (static_cast<float>(i) - (n - 1) / 2.0f) * slot;
    const float y = took ? 40.0f : 20.0f;  // the card that took it stands a little higher
    // Added before the card and 12 larger each way, it shows as a gold rim of 6 around it.
    if (took) widgets::picture(c, "taker", {x, y}, {card.x + 12, card.y + 12}, "solid", kGold);
    std::string face;
    if (CardModel::instance)
      if (auto f = CardModel::instance->getCardFace(p.card.Suit, p.card.Rank)) face = *f;
    // With no card model, or no face for this card, a plain rectangle stands in.
    widgets::picture(c, "card", {x, y}, card, face.empty() ? "solid" : face);
    written(c, "name", p.name, {x, y - card.y / 2 - 30}, {slot, 44}, slot < 120 ? 20 : 26,
            took ? kGold : Color::white());
  }
  std::string line = text_in_language("last_trick_taker");
  // A translation without "{0}" is shown unchanged.
  if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, takerName);
  written(c, "taker_line", line, {0, -kPanel.y / 2 + 50}, {kPanel.x - 80, 56}, 34, kGold);
}

LastTrickView* build_last_trick_view(GameObject* root) {
  GameObject* view = engine::create_object("LastTrick", root);
  GameObject* panel = widgets::picture(view, "panel", {0, 120}, kPanel, "ui/panel");
  engine::Label* title =
      written(panel, "title", text_in_language("last_trick"), {0, kPanel.y / 2 - 50}, {kPanel.x - 200, 70}, 44, kGold);
  // The behaviour sits on `view`, not on the panel, so hiding the panel does not switch off the
  // object that records tricks.
  auto* manager = view->add_component<LastTrickView>();
  manager->panel = panel;
  manager->title = title;
  manager->content = engine::create_object("content", panel);
  // A click anywhere on it closes it.
  panel->add_component<engine::Button>()->on_click.subscribe([manager] { manager->Hide(); });
  panel->set_active(false);
  return manager;
}

}  // namespace zorvi::game
