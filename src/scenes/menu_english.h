#pragma once
// The main menu's texts in English, built in: the authored text of its
// keyed labels, shown while the text table cannot be read. Made from the
// text table by tools/menu_english/generate.py.

#include <map>
#include <string>
#include <string_view>

namespace zorvi::game::menu {

const std::map<std::string_view, std::string_view>& english_texts();
// The key's English text; the key itself for a key the menu does not name.
std::string english_text(std::string_view key);

}  // namespace zorvi::game::menu
