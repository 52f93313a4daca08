#pragma once
// The rules page: one page per language (English, Hindi, Gujarati, in that
// order); when shown it shows the page of the chosen language, the English
// one for anything else. Each page's texts are the text table's entries in
// that page's own language (text_in), so a page reads the same whatever
// language the rest of the menu is in.
//
// ScrollView moves its content up and down under a fixed window: dragged,
// or stepped with scroll_by (the page's arrow buttons). Pieces of the
// content outside the window are hidden (there is no clipping), so the
// content is made of pieces of modest height.

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui.h"
#include "text/localization_manager.h"

namespace zorvi::game {

class HowToPlay : public engine::Behaviour {
 public:
  std::array<engine::ObjectRef<engine::GameObject>, 3> texts;

  // The page shown for the stored language.
  static int page_for_current_language();

 protected:
  void on_enable() override;
};

// The text of `key` in `language` from the shared text manager's table;
// the key itself when there is no manager or no entry.
std::string text_in(std::string_view key, Enums::Language language);

class ScrollView : public engine::PointerHandler {
 public:
  // The content, a child whose children are the pieces, laid out from its
  // top (y = 0) downwards.
  engine::ObjectRef<engine::GameObject> content;
  float viewHeight = 600;  // the window, centred on this object
  float contentHeight = 0;

  float offset() const { return offset_; }
  float max_offset() const;
  // Moves by about dy (positive: on down the page), to where a piece begins.
  void scroll_by(float dy);
  void scroll_to(float y);

  void on_drag(const engine::PointerEvent& e) override { scroll_to(offset_ + e.delta.y); }

 protected:
  void start() override { scroll_to(0); }

 private:
  void place();
  float offset_ = 0;
};

}  // namespace zorvi::game
