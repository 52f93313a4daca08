/*
 * Builds the menu's labels, buttons, toggle and slider, and keeps what they show in step with
 * their state. The builder functions make pictures and labels through widgets, then attach a
 * behaviour to the new object for the later work: LocalizedText or InLanguage for text, ToggleLook
 * or SliderLook for controls. The looks poll: a frame in which the control differs from what was
 * last drawn redraws it. BalanceLabel redraws on the wallet's change event instead.
 */
#include "scenes/menu_controls.h"

#include "profile/wallet.h"
#include "scenes/menu_widgets.h"
#include "menu/how_to_play.h"
#include "scenes/menu_english.h"
#include "text/localized_text.h"

namespace zorvi::game::menu {

using engine::GameObject;
using engine::Vec2;

namespace {

const char* font_of(Enums::Language language) {
  switch (language) {
    case Enums::Language::Hindi: return kFontHindi;
    case Enums::Language::Gujarati: return kFontGujarati;
    case Enums::Language::English: break;
  }
  return kFontEnglish;
}

}  // namespace

std::string authored(const char* key, Enums::Language language) {
  const LocalizationManager* m = LocalizationManager::instance;
  // Until a manager exists and its table is loaded, the requested language is ignored and the text
  // is English.
  if (!m || !m->table_loaded) return english_text(key);
  return text_in(key, language);
}

void InLanguage::start() { apply(); }

// Run from start(), so a label built before the table was loaded gets the table's text if it has
// arrived by then. A later load needs another call.
void InLanguage::apply() {
  if (engine::Label* l = game_object()->get_component<engine::Label>()) {
    l->text = authored(key.c_str(), language);
    l->font = font_of(language);
  }
}

engine::Label* keyed(GameObject* parent, std::string name, Vec2 centre, Vec2 size, const char* key, float font_size,
                     engine::Color colour, engine::TextAlign align) {
  engine::Label* l = widgets::label(parent, std::move(name), centre, size, english_text(key),
                                    font_size, colour, align);
  l->game_object()->add_component<LocalizedText>()->key = key;
  return l;
}

engine::Label* keyed_in(GameObject* parent, std::string name, Vec2 centre, Vec2 size, const char* key,
                        Enums::Language language, float font_size, engine::Color colour, engine::TextAlign align) {
  engine::Label* l = widgets::label(parent, std::move(name), centre, size, authored(key, language), font_size, colour, align);
  l->font = font_of(language);
  auto* fixed = l->game_object()->add_component<InLanguage>();
  fixed->key = key;
  fixed->language = language;
  return l;
}

engine::Button* keyed_button(GameObject* parent, std::string name, Vec2 centre, Vec2 size, std::string picture,
                             const char* key, float font_size) {
  engine::Button* b = widgets::button(parent, std::move(name), centre, size, std::move(picture), "");
  keyed(b->game_object(), "caption", {0, size.y * 0.04f}, {size.x * 0.86f, size.y * 0.7f}, key, font_size);
  return b;
}

engine::Toggle* toggle(GameObject* parent, std::string name, Vec2 centre, Vec2 size, const char* key, float font_size) {
  // The nearly transparent picture spans the whole control, caption included. The box and tick
  // give up raycast_target so that they don't take the pointer from it.
  GameObject* o = widgets::picture(parent, std::move(name), centre, size, "solid", {0, 0, 0, 0.001f});
  auto* t = o->add_component<engine::Toggle>();
  const float side = size.y * 0.8f;
  const float box_x = -size.x / 2 + side / 2 + 4;
  GameObject* box = widgets::picture(o, "box", {box_x, 0}, {side, side}, "ui/panel_light");
  box->get_component<engine::Image>()->raycast_target = false;
  GameObject* mark = widgets::picture(box, "mark", {0, 0}, {side * 0.62f, side * 0.62f}, "solid", {0.15f, 0.75f, 0.3f, 1});
  mark->get_component<engine::Image>()->raycast_target = false;
  if (key) {
    // The caption fills what the box leaves. For a size of 240 by 80 the side is 64, box_x is -84
    // and text_w is 152, so the caption runs from x -40 to 112, 12 units clear of the box.
    const float text_w = size.x - side - 24;
    keyed(o, "caption", {box_x + side / 2 + 12 + text_w / 2, 0}, {text_w, size.y}, key, font_size,
          engine::Color::white(), engine::TextAlign::Left);
  }
  auto* look = o->add_component<ToggleLook>();
  look->toggle = t;
  look->mark = mark;
  look->box = box->get_component<engine::Image>();
  return t;
}

void ControlLook::start() { show(); }

void ControlLook::update() {
  if (!idle()) show();
}

bool ToggleLook::idle() const {
  const engine::Toggle* t = toggle.get();
  // valid_ is false until the first show(), so a toggle that begins off, matching shown_'s initial
  // false, is still drawn once.
  return !t || (valid_ && shown_ == t->is_on());
}

void ToggleLook::show() {
  engine::Toggle* t = toggle.get();
  if (!t) return;
  shown_ = t->is_on();
  valid_ = true;
  if (GameObject* m = mark.get()) m->set_active(shown_);
  if (engine::Image* b = box.get()) b->tint = t->interactable ? engine::Color::white() : engine::Color{0.7f, 0.7f, 0.7f, 1};
}

engine::Slider* slider(GameObject* parent, std::string name, Vec2 centre, Vec2 size) {
  GameObject* o = widgets::picture(parent, std::move(name), centre, size, "solid", {0, 0, 0, 0.001f});
  auto* s = o->add_component<engine::Slider>();
  GameObject* track = widgets::picture(o, "track", {0, 0}, {size.x, size.y * 0.3f}, "solid", {0.1f, 0.1f, 0.15f, 0.9f});
  track->get_component<engine::Image>()->raycast_target = false;
  GameObject* fill = widgets::picture(o, "fill", {0, 0}, {0, size.y * 0.3f}, "solid", {1, 0.8f, 0.3f, 1});
  fill->get_component<engine::Image>()->raycast_target = false;
  GameObject* handle = widgets::picture(o, "handle", {0, 0}, {size.y, size.y}, "ui/coin");
  handle->get_component<engine::Image>()->raycast_target = false;
  auto* look = o->add_component<SliderLook>();
  look->slider = s;
  look->fill = fill;
  look->handle = handle;
  return s;
}

bool SliderLook::idle() const {
  const engine::Slider* s = slider.get();
  return !s || shown_ == s->value();
}

void SliderLook::show() {
  engine::Slider* s = slider.get();
  if (!s) return;
  shown_ = s->value();
  const float range = s->max_value() - s->min_value();
  // A slider with an empty range is drawn at its left end, without dividing by zero. With w 1160
  // and f 0.25 the handle stands at x -290, and the fill is 290 wide and centred at -435, so it
  // ends under the handle.
  const float f = range > 0 ? (s->value() - s->min_value()) / range : 0;
  const float w = s->transform().size().x;
  if (GameObject* h = handle.get()) h->transform().set_local_position({-w / 2 + f * w, 0, 0});
  if (GameObject* fl = fill.get()) {
    fl->transform().set_local_position({-w / 2 + f * w / 2, 0, 0});
    fl->transform().set_size({f * w, fl->transform().size().y});
  }
}

std::string grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1500000 has seven digits, so
    // commas come before i = 1 and i = 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

void BalanceLabel::refresh() {
  if (engine::Label* l = game_object()->get_component<engine::Label>()) l->text = grouped(Wallet::balance());
}

void BalanceLabel::on_enable() {
  // Refreshed before the listening check, because the balance may have changed while the label was
  // disabled and not subscribed.
  refresh();
  if (listening_) return;
  // The callback holds a bare `this`, so the subscription must end before the label is destroyed;
  // on_disable ends it with this token.
  token_ = Wallet::on_changed.subscribe([this](std::int64_t) { refresh(); });
  listening_ = true;
}

void BalanceLabel::on_disable() {
  if (!listening_) return;
  Wallet::on_changed.unsubscribe(token_);
  listening_ = false;
}

}  // namespace zorvi::game::menu
