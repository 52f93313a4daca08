#pragma once
// The card decks we draw from: seven face sets and the card backs, taken at
// run time from the SVG decks of the Debian package kdegames-card-data-kf5.
// Where a deck has no joker of its own we draw one in its colours.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/card_counts.h"
#include "art/pixels.h"
#include "art/svg.h"

namespace zorvi::art {

// Colours and shape of the joker we draw for a deck that has none.
// How our joker is drawn, to sit among the deck's own court cards.
enum class JokerFigure {
  Court,     // a double-ended engraved court figure, flat inks and black lines
  Letter,    // a large shaded letter under a jester's cap, as the deck's courts
  Portrait,  // a framed golden panel with an eye and a column of signs
  Penguin,   // a double-ended penguin in a jester's cap, in a black frame
};

struct JokerStyle {
  std::string paper;      // card background
  std::string frame;      // inner frame line
  std::string ink_red;    // the two inks of the jester
  std::string ink_dark;
  std::string accent;     // bells, stars
  double corner = 0.06;   // corner radius as a share of the card width
  std::string font = "DejaVu Serif";
  std::string edge = "#000000";  // the card's outline, as the deck draws its own
  JokerFigure figure = JokerFigure::Court;
};

struct FaceSet {
  std::string name;       // shown in the shop
  std::string folder;     // below the deck root
  std::string file;       // the .svgz inside the folder
  std::string joker_id;   // element of the deck's own joker; empty: ours
  JokerStyle joker_style; // used when joker_id is empty
  double aspect;          // width over height of its faces, known without parsing the deck
};

struct CardBack {
  std::string name;
  std::string folder;
  std::string file;
  std::string element;
};

inline constexpr int kJokerIndex = 52;

// kFaceSetCount sets and kCardBackCount backs (art/card_counts.h).
const std::vector<FaceSet>& face_sets();
const std::vector<CardBack>& card_backs();

// Element id of face `index` (0..51) in every deck: clubs 2..ace at 0..12,
// diamonds 13..25, hearts 26..38, spades 39..51. Throws ArtError otherwise.
std::string card_element_id(int index);

// Where the decks are: $ZORVI_CARDDECKS when set, else the package's folder.
// Throws ArtError with the package to install when it is not there.
std::string find_deck_root();

// Loads deck documents on first use (only the sets asked for) and renders
// faces and backs. Keeps parsed documents, not pictures: the front-end
// caches what it uploads.
class CardArt {
 public:
  explicit CardArt(std::string deck_root);

  // Width over height of the faces of a set, for sizing card slots (from
  // the catalogue: no deck is parsed for it).
  double face_aspect(int set) const;
  // The same, measured on the deck itself.
  double measured_aspect(int set);
  // What a face or back is made from, for the picture cache: the deck
  // file with its size and date, the element and the size.
  std::string face_recipe(int set, int index, int width, int height) const;
  std::string back_recipe(int back, int width, int height) const;
  // A face fitted inside width x height, centred, its own shape kept.
  Pixels render_face(int set, int index, int width, int height);
  // A back stretched to width x height.
  Pixels render_back(int back, int width, int height);
  // Number of deck files parsed so far (a set is loaded once).
  int documents_loaded() const { return static_cast<int>(docs_.size()); }

 private:
  SvgDocument& document(const std::string& folder, const std::string& file);
  std::string root_;
  std::map<std::string, std::unique_ptr<SvgDocument>> docs_;
  std::map<int, double> aspects_;
};

}  // namespace zorvi::art
