/*
 * Assembles the shared panel window from the widget builders and attaches the components that tie
 * a label to the player's language. The label helpers return the label they were given, so calls
 * can be nested.
 */
#include "scenes/panel_parts.h"

#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game::panel_parts {

using engine::GameObject;
using engine::Vec2;

engine::Label* localized(engine::Label* label, const char* key) {
  label->game_object()->add_component<LocalizedText>()->key = key;
  return label;
}

// Drawn in the language's face, its size kept.
engine::Label* in_language(engine::Label* label) {
  auto* fonts = label->game_object()->add_component<LocalizedTextEdited>();
  fonts->customeFonts = {kFontEnglish, kFontHindi, kFontGujarati};
  return label;
}

GameObject* window(GameObject* root, Vec2 size, const char* title_key) {
  widgets::cover(root, "dim", kDim);
  GameObject* panel = widgets::picture(root, "panel", {0, 0}, size, "ui/panel");
  localized(widgets::label(panel, "title", {0, size.y / 2 - 70}, {size.x - 300, 90}, title_key, 60, kGold), title_key);
  widgets::button(panel, "close", {size.x / 2 - 70, size.y / 2 - 70}, {90, 90}, "ui/close", "")
      ->on_click.subscribe([root] { root->set_active(false); });
  // Scales the panel but not the dim cover beside it. The title and close button are the panel's
  // children and grow with it, so their offsets stay unscaled.
  panel_fit::fit(panel, size);
  return panel;
}

}  // namespace zorvi::game::panel_parts
