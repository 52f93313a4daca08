#include "menu/how_to_play.h"

#include <algorithm>

namespace zorvi::game {

int HowToPlay::page_for_current_language() {
  return static_cast<int>(current_language().value_or(Enums::Language::English));
}

void HowToPlay::on_enable() {
  for (auto& page : texts)
    if (page) page->set_active(false);
  if (engine::GameObject* page = texts[static_cast<std::size_t>(page_for_current_language())].get())
    page->set_active(true);
}

std::string text_in(std::string_view key, Enums::Language language) {
  if (const LocalizationManager* m = LocalizationManager::instance)
    for (const LocalizationData& e : m->dataDictionary) {
      if (e.Key != key) continue;
      switch (language) {
        case Enums::Language::Hindi: return e.ValueH;
        case Enums::Language::Gujarati: return e.ValueG;
        case Enums::Language::English: return e.ValueE;
      }
    }
  return std::string(key);
}

float ScrollView::max_offset() const { return std::max(0.0f, contentHeight - viewHeight); }

void ScrollView::scroll_by(float dy) {
  engine::GameObject* c = content.get();
  if (!c || dy == 0) {
    scroll_to(offset_ + dy);
    return;
  }
  // Lands where a piece begins, so the window starts with a whole piece:
  // the last piece top at or above the target, past the present one when
  // moving down.
  const float target = std::clamp(offset_ + dy, 0.0f, max_offset());
  float best = -1;
  for (const auto& piece : c->children()) {
    const float top = -(piece->transform().local_position().y + piece->transform().size().y / 2);
    if (top <= target + 0.5f && top > best && (dy < 0 || top > offset_ + 0.5f)) best = top;
  }
  if (best < 0 || (target >= max_offset() && dy > 0)) best = target;
  scroll_to(best);
}

void ScrollView::scroll_to(float y) {
  offset_ = std::clamp(y, 0.0f, max_offset());
  place();
}

void ScrollView::place() {
  engine::GameObject* c = content.get();
  if (!c) return;
  // The content's top sits at the window's top, moved up by the offset.
  c->transform().set_local_position({0, viewHeight / 2 + offset_, 0});
  const float top = viewHeight / 2, bottom = -viewHeight / 2;
  for (const auto& piece : c->children()) {
    const float y = piece->transform().local_position().y + viewHeight / 2 + offset_;
    const float half = piece->transform().size().y / 2;
    piece->set_active(y + half <= top + 1 && y - half >= bottom - 1);
  }
}

}  // namespace zorvi::game
