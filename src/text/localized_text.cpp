/*
 * Applies the current language's font and text to a label, at the start and again at each language
 * change. Both ways lead to setFonts(), which sets the font, and in LocalizedText the size, and
 * ends in setText(). The subscription follows enable and disable, and listening_ keeps it to one
 * at a time.
 */
#include "text/localized_text.h"

#include <utility>

#include "engine/ui.h"
#include "text/localization_manager.h"

namespace zorvi::game {

engine::Label* LocalizedLabel::label() const {
  if (auto* l = game_object()->get_component<engine::Label>()) return l;
  return engine::first_label(game_object());
}

void LocalizedLabel::awake() {
  // Reached by name when the scene controller passes a language change on.
  on_message("setFonts", [this] { setFonts(); });
}

void LocalizedLabel::on_enable() {
  if (listening_) return;
  // The handler captures this, so the token is kept for on_disable() to remove it.
  token_ = LocalizationManager::OnChangeFonts.subscribe([this] { setFonts(); });
  listening_ = true;
}

void LocalizedLabel::on_disable() {
  if (!listening_) return;
  LocalizationManager::OnChangeFonts.unsubscribe(token_);
  listening_ = false;
}

void LocalizedLabel::setText() {
  engine::Label* l = label();
  if (!l || key.empty()) return;
  const LocalizationManager* m = LocalizationManager::instance;
  // Without a usable table every keyed label would read "No string Found":
  // the authored text says more.
  if (!m || !m->table_loaded) return;
  l->text = m->GetStringFromKey(key);
}

void LocalizedText::record_base() {
  // Only the first size seen counts; recording again after a change to Hindi would take the
  // enlarged size as the base.
  if (has_base_) return;
  if (engine::Label* l = label()) {
    base_size_ = l->font_size;
    has_base_ = true;
  }
}

float LocalizedText::base_font_size() const {
  if (has_base_) return base_size_;
  engine::Label* l = label();
  return l ? l->font_size : 0;
}

void LocalizedText::start() {
  record_base();
  setFonts();
}

void LocalizedText::setFonts() {
  record_base();
  if (engine::Label* l = label()) {
    const LocalizationManager* m = LocalizationManager::instance;
    auto lang = current_language();
    // Without a usable table the labels keep their authored (English) text,
    // so they are drawn as English ones.
    if (m && !m->table_loaded) lang = Enums::Language::English;
    if (!lang) {
      l->font = m ? m->fontEnglish : kFontEnglish;  // size as it is
    } else if (*lang == Enums::Language::English) {
      l->font = m ? m->fontEnglish : kFontEnglish;
      l->font_size = base_size_;
    } else {
      const bool hindi = *lang == Enums::Language::Hindi;
      l->font = m ? (hindi ? m->fontHindi : m->fontGujarati) : (hindi ? kFontHindi : kFontGujarati);
      // Added to the recorded size, not the current one: 30 becomes 42 and stays 42 however often
      // the language changes between Hindi and Gujarati.
      l->font_size = base_size_ + kIndicExtraSize;
    }
  }
  setText();
}

void LocalizedTextEdited::setFonts() {
  if (engine::Label* l = label()) {
    auto lang = current_language();
    const LocalizationManager* m = LocalizationManager::instance;
    if (m && !m->table_loaded) lang = Enums::Language::English;
    // The enum value is the index, so customeFonts must keep the order English 0, Hindi 1,
    // Gujarati 2; no language counts as English.
    std::size_t i = lang ? static_cast<std::size_t>(*lang) : 0;
    if (!customeFonts[i].empty()) l->font = customeFonts[i];
  }
  setText();
}

LocalizedTextEdited* follow_language(engine::Label* label, std::string key) {
  if (!label) return nullptr;
  auto* t = label->game_object()->add_component<LocalizedTextEdited>();
  t->key = std::move(key);
  t->customeFonts = {kFontEnglish, kFontHindi, kFontGujarati};
  return t;
}

}  // namespace zorvi::game
