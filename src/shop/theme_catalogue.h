#pragma once
// The four theme catalogues (card faces, card backs, backgrounds, table
// tops), authored in assets/shop/themes.json, and the stored bought lists.
//
// A catalogue has exactly the entries the art draws (art/card_counts.h): an
// entry's id is its position, 0, 1, 2, ... An authored entry whose id is not
// its position, or of another form, is left out (logged) and every entry up
// to the count that the file does not give is free, so the shop, the card
// art lookup and the scene controller always agree on the size.
//
// A bought list is the bought ids of one kind in decimal, each followed by
// a comma, in order of purchase ("3,1,"). Reading one skips every piece that
// is not a whole number inside the catalogue, a number already seen, and a
// last piece without its comma; the rest is kept.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::Enums {
enum class ThemeItem : int { CardFace = 1, CardBack = 2, Background = 3, Table = 4 };
}  // namespace zorvi::Enums

namespace zorvi::game {

// One authored catalogue entry.
struct Themes {
  int id = 0;
  Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
  bool isBuyable = false;
  int price = 0;
  std::string sprite;  // picture id of the tile
};

struct ThemeCatalogues {
  std::vector<Themes> CardFaces, CardBack, Background, Tables;
  const std::vector<Themes>& of(Enums::ThemeItem kind) const;
};

inline constexpr Enums::ThemeItem kThemeKinds[] = {Enums::ThemeItem::CardFace, Enums::ThemeItem::CardBack,
                                                   Enums::ThemeItem::Background, Enums::ThemeItem::Table};

// Entries of a kind's catalogue (the art's count).
int catalogue_size(Enums::ThemeItem kind);
// Stored key of a kind's bought list: "CardFace", "CardBack", "Background", "Table".
const char* bought_list_key(Enums::ThemeItem kind);
// Stored key of a kind's choice: "card_Face", "card_Back", "bg", "table".
const char* choice_key(Enums::ThemeItem kind);
// The picture of entry `id` where it is used (a face set's ace of spades for
// the faces): "card/face/3/51", "card/back/2", "bg/1", "table/3".
std::string theme_picture(Enums::ThemeItem kind, int id);

// A stored choice, or the first entry when it is outside the catalogue.
int chosen_index(Enums::ThemeItem kind, int stored);

ThemeCatalogues parse_theme_catalogues(std::string_view json, std::string_view where);
// The authored catalogues, read from the data folder each call.
ThemeCatalogues authored_theme_catalogues();
std::filesystem::path shop_data_folder();
void set_shop_data_folder(std::filesystem::path folder);

// The ids a stored bought list holds, in order, garbage and repeats skipped.
std::vector<int> read_bought_list(std::string_view text, int catalogue_size);
// Whether `id` is in the list (whole numbers compared: 13 is not 1 or 3).
bool is_bought_in(std::string_view text, int id, int catalogue_size);
// The list's readable ids with `id` after them, in the stored form.
std::string with_bought(std::string_view text, int id, int catalogue_size);

}  // namespace zorvi::game
