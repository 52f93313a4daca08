#pragma once
// Which of our faces a label is drawn in. The runtime's Label names its font
// by id; ours are the three Noto Sans faces:
//
//   "Noto Sans"             Latin (DejaVu Sans where Noto is missing)
//   "Noto Sans Devanagari"  Hindi
//   "Noto Sans Gujarati"    Gujarati
//
// Letters of Devanagari or Gujarati in the text take their script's face
// whatever the id says (neither face draws the other's letters, nor does the
// Latin one); otherwise the id decides, and an unknown or empty id is Latin.
// Within a face, what it lacks (Latin letters in a Hindi label) is drawn in
// the Latin face by the text renderer.

#include <optional>
#include <string_view>

#include "art/fonts.h"

namespace zorvi::sdl {

// The script of the first Devanagari or Gujarati letter of the text.
std::optional<art::Script> indic_script_of(std::string_view text);
// The script named by a font id; nothing for an id that is not ours.
std::optional<art::Script> script_of_font(std::string_view font);
// The face to draw the label in (see above).
art::Script label_script(std::string_view font, std::string_view text);

}  // namespace zorvi::sdl
