#pragma once
// Picture ids: the strings by which the game names every picture it shows.
//
//   card/face/<set 0..6>/<0..52>   a card face (clubs 2..ace 0..12, diamonds
//                                  13..25, hearts 26..38, spades 39..51, joker 52)
//   card/back/<i>                  a card back
//   bg/<i>   table/<i>             backgrounds, table tops
//   avatar/<i>                     avatars: 0..3 the player's, 4.. the bots'
//   badge/<suit 1..4>              trump badges: club, diamond, heart, spade
//   ui/<name>                      pieces of the table and menus (ui_names())
//
// PictureSource turns an id and a pixel size into pixels.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "art/card_decks.h"
#include "art/picture_cache.h"
#include "art/pixels.h"

namespace zorvi::art {

enum class PictureKind { CardFace, CardBack, Background, Table, Avatar, Badge, Ui };

struct PictureId {
  PictureKind kind = PictureKind::Ui;
  int set = 0;        // face set, for card faces
  int index = 0;      // face, back, background, table, avatar or suit
  std::string name;   // for ui pictures
  bool operator==(const PictureId&) const = default;
};

// Parses and checks an id against what exists; nullopt when it names nothing.
std::optional<PictureId> parse_picture_id(std::string_view id);
std::string to_string(const PictureId& id);

// Id helpers for the game side.
std::string card_face_id(int set, int index);
std::string card_back_id(int back);

class PictureSource {
 public:
  // deck_root: folder of the card decks (find_deck_root() when empty; the
  // decks are then only looked for when a card is first asked for).
  // cache_folder: where drawn pictures are kept between runs ("" for nowhere).
  explicit PictureSource(std::string deck_root = "", std::string cache_folder = "");

  // Renders `id` at width x height. Throws ArtError for an unknown id, a
  // bad size or a deck that cannot be read.
  Pixels render(std::string_view id, int width, int height);
  Pixels render(const PictureId& id, int width, int height);
  // A quick draft: backgrounds and table tops without their costly parts,
  // anything else as render() draws it. Never kept in the cache.
  Pixels render_draft(std::string_view id, int width, int height);

  // Pictures drawn ahead, when the game was built (tools/prerender), kept in
  // `folder` by what they are made from, as the cache folder keeps them.
  // built() reads one from there; a folder that does not exist is not made.
  void set_built_folder(const std::string& folder);
  bool has_built_folder() const { return built_ != nullptr; }
  // The picture as drawn at build time, when the folder holds it whole at
  // that size and made from what it would be made from now; nullopt
  // otherwise (the caller draws it).
  std::optional<Pixels> built(std::string_view id, int width, int height);
  // The same, opened for reading its rows (RGBA, as Pixels holds them) where
  // the caller wants them; nullptr for a miss.
  std::unique_ptr<PictureFolder::Reader> open_built(std::string_view id, int width, int height);
  // What a picture is made from (our SVG text, or the deck file with its
  // size and date and the element) with its size: the key of its kept file.
  // Throws ArtError when a deck picture's deck is not there.
  std::string recipe(const PictureId& id, int width, int height);

  // Width over height of the faces of a set (card slots use it); throws
  // ArtError for a set that does not exist.
  static double face_aspect(int set);
  const CardArt* card_art() const { return cards_.get(); }
  int cache_hits() const { return cache_hits_; }

 private:
  CardArt& cards();
  Pixels draw(const PictureId& id, const std::string& svg, int width, int height);
  std::string recipe_of(const PictureId& id, const std::string& svg, int width, int height);
  std::string deck_root_;
  std::unique_ptr<CardArt> cards_;
  PictureCache cache_;
  std::unique_ptr<PictureCache> built_;
  int cache_hits_ = 0;
};

}  // namespace zorvi::art
