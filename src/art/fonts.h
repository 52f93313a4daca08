#pragma once
// Finding the fonts the game writes with: Noto Sans for Latin, Devanagari
// and Gujarati (Debian's fonts-noto-core), DejaVu Sans as the Latin fallback
// (fonts-dejavu-core). Looked up through fontconfig, then at the packages'
// installed paths.

#include <string>

namespace zorvi::art {

enum class Script { Latin, Devanagari, Gujarati };

// ISO 15924 code of the script, as the shaper wants it ("Latn", "Deva", "Gujr").
const char* script_tag(Script script);

// Path of a font file that covers `script`. Throws ArtError naming the
// Debian package to install when none is found.
std::string find_font(Script script, bool bold);

}  // namespace zorvi::art
