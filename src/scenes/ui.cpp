/*
 * Finds the label belonging to an object, passing a null object through.
 */
#include "scenes/ui.h"

namespace zorvi::game {

Label* first_label(engine::GameObject* obj) {
  if (!obj) return nullptr;
  return obj->get_component_in_children<Label>(true);
}

}  // namespace zorvi::game
