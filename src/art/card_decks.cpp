/*
 * Turns the numbers of face sets and card backs into pixels drawn from the SVG decks, or into
 * recipe strings that describe such a picture without parsing a deck. A CardArt is built on a deck
 * root, which find_deck_root() can supply, and its render methods go through document(), which
 * parses a deck file at first need and keeps it. Faces are fitted and centred in the asked box,
 * while backs are stretched to it. Numbers outside the catalogues end in ArtError when rendering.
 */
#include "art/card_decks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <type_traits>

#include "art/own_art.h"

namespace zorvi::art {

namespace fs = std::filesystem;

const std::vector<FaceSet>& face_sets() {
  // The position in this array is the set number that face_set() looks up, so moving an entry
  // changes which deck a number means. An entry with an empty joker id needs a filled joker style;
  // the others leave it at its defaults.
  static const FaceSet kSets[] = {
      {"Paris", "svg-gm-paris", "paris.svgz", "",
       {"#ffffff", "#1f3f8f", "#c8202a", "#1f3f8f", "#e8b923", 0.05, "DejaVu Serif", "#000000", JokerFigure::Court}, 0.6423},
      {"Dondorf", "svg-dondorf", "dondorf.svgz", "joker", {}, 0.6423},
      {"Jolly Royal", "svg-jolly-royal", "jolly-royal.svgz", "",
       {"#fbf7fb", "#c9a6c9", "#c0102a", "#3a2a58", "#d9a521", 0.07, "DejaVu Sans", "#b9b4c0", JokerFigure::Letter}, 0.7314},
      {"Ornamental", "svg-nicu-ornamental", "ornamental.svgz", "red_joker", {}, 0.7354},
      {"Silhouettes", "svg-oxygen-white", "oxygen-white.svgz", "joker", {}, 0.7072},
      {"Egyptians", "svg-ancient-egyptians", "Ancient_Egyptians.svgz", "",
       {"#efe4c4", "#b8944a", "#a3262a", "#1d3d6b", "#d4a437", 0.06, "DejaVu Serif", "#9c8452", JokerFigure::Portrait}, 0.7516},
      {"Penguins", "svg-penguins", "penguins.svgz", "",
       {"#ffffff", "#2b6cb0", "#d7261e", "#111111", "#f2b705", 0.06, "DejaVu Sans", "#000000", JokerFigure::Penguin}, 0.7474},
  };
  static_assert(std::extent_v<decltype(kSets)> == kFaceSetCount, "one entry for every face set counted");
  static const std::vector<FaceSet> sets(std::begin(kSets), std::end(kSets));
  return sets;
}

const std::vector<CardBack>& card_backs() {
  // A back's number is not the number of its deck's face set: back 1 comes from the Jolly Royal
  // deck, which is face set 2, and the Penguins set has no back here.
  static const CardBack kBacks[] = {
      {"Royal Blue", "svg-gm-paris", "paris.svgz", "back"},
      {"Crimson", "svg-jolly-royal", "jolly-royal.svgz", "back"},
      {"Edelweiss", "svg-dondorf", "dondorf.svgz", "back"},
      {"Night Sky", "svg-oxygen-white", "oxygen-white.svgz", "back"},
      {"Aces", "svg-nicu-ornamental", "ornamental.svgz", "back"},
      {"Pyramids", "svg-ancient-egyptians", "Ancient_Egyptians.svgz", "back"},
  };
  static_assert(std::extent_v<decltype(kBacks)> == kCardBackCount, "one entry for every card back counted");
  static const std::vector<CardBack> backs(std::begin(kBacks), std::end(kBacks));
  return backs;
}

std::string card_element_id(int index) {
  static const char* const suits[] = {"club", "diamond", "heart", "spade"};
  static const char* const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "1"};
  // The joker's index 52 is refused here too, so callers must branch before asking. Index 13 gives
  // 13 % 13 = 0 and 13 / 13 = 1, hence "2_diamond"; index 51 gives "1_spade", as the ace stands
  // last in the ranks but is called 1.
  if (index < 0 || index >= 52) throw ArtError("no card face " + std::to_string(index));
  return std::string(ranks[index % 13]) + "_" + suits[index / 13];
}

std::string find_deck_root() {
  const char* env = std::getenv("ZORVI_CARDDECKS");
  // A variable that is set but empty counts as not set.
  const std::string root = env && *env ? env : "/usr/share/carddecks";
  std::error_code ec;
  if (!fs::is_directory(root, ec))
    throw ArtError("card decks not found in " + root +
                   " (install the Debian package kdegames-card-data-kf5, or set ZORVI_CARDDECKS)");
  return root;
}

CardArt::CardArt(std::string deck_root) : root_(std::move(deck_root)) {}

SvgDocument& CardArt::document(const std::string& folder, const std::string& file) {
  const std::string path = root_ + "/" + folder + "/" + file;
  // Keyed by full path, so a face set and a back from the same file, such as Paris and Royal Blue,
  // share one parsed document. Entries are never removed, which keeps the returned reference valid
  // while the map lives.
  auto it = docs_.find(path);
  if (it != docs_.end()) return *it->second;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw ArtError("card deck missing: " + path + " (install the Debian package kdegames-card-data-kf5)");
  auto doc = std::make_unique<SvgDocument>(SvgDocument::from_file(path));
  return *docs_.emplace(path, std::move(doc)).first->second;
}

static const FaceSet& face_set(int set) {
  const auto& sets = face_sets();
  // The sign is tested before the cast, since a negative number would turn into a huge index.
  if (set < 0 || set >= static_cast<int>(sets.size())) throw ArtError("no face set " + std::to_string(set));
  return sets[static_cast<std::size_t>(set)];
}

double CardArt::face_aspect(int set) const { return face_set(set).aspect; }

double CardArt::measured_aspect(int set) {
  auto it = aspects_.find(set);
  if (it != aspects_.end()) return it->second;
  const FaceSet& fs_ = face_set(set);
  // The two of clubs stands for the whole set. This parses the deck if it is not loaded yet, which
  // face_aspect() avoids.
  const Size s = document(fs_.folder, fs_.file).element_size(card_element_id(0));
  const double aspect = s.width / s.height;
  aspects_[set] = aspect;
  return aspect;
}

namespace {

// A deck file as the cache knows it: path, size and date.
std::string file_stamp(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A missing file still gets a stamp instead of an exception, so a recipe can be made without the
  // deck.
  if (ec) return path + "|missing";
  const auto when = fs::last_write_time(path, ec).time_since_epoch().count();
  return path + "|" + std::to_string(size) + "|" + std::to_string(when);
}

}  // namespace

std::string CardArt::face_recipe(int set, int index, int width, int height) const {
  const FaceSet& f = face_set(set);
  std::string what;
  if (index >= 0 && index < 52)
    what = card_element_id(index);
  else if (!f.joker_id.empty())
    what = f.joker_id;
  else
    what = joker_svg(f.joker_style, width, height);
  // The leading word keeps face and back recipes apart. For a joker of ours the whole SVG text is
  // included, so a change in its drawing changes the recipe as well.
  return "face v1|" + file_stamp(root_ + "/" + f.folder + "/" + f.file) + "|" + what + "|" + std::to_string(width) + "x" +
         std::to_string(height);
}

std::string CardArt::back_recipe(int back, int width, int height) const {
  const auto& backs = card_backs();
  if (back < 0 || back >= static_cast<int>(backs.size())) throw ArtError("no card back " + std::to_string(back));
  const CardBack& b = backs[static_cast<std::size_t>(back)];
  return "back v1|" + file_stamp(root_ + "/" + b.folder + "/" + b.file) + "|" + b.element + "|" + std::to_string(width) +
         "x" + std::to_string(height);
}

Pixels CardArt::render_face(int set, int index, int width, int height) {
  const FaceSet& fs_ = face_set(set);
  if (index < 0 || index >= kFacesPerSet) throw ArtError("no card face " + std::to_string(index));
  const double aspect = measured_aspect(set);
  // Fit the card's own shape into the box.
  int w = width, h = height;
  // With an aspect of 0.75 and a box of 200 x 200, the box ratio 1 is wider, so w becomes 150 and
  // h stays 200; the card then lands at x = 25. The cast avoids integer division, and the lower
  // bound of 1 keeps very thin boxes from rounding to nothing.
  if (static_cast<double>(width) / height > aspect)
    w = std::max(1, static_cast<int>(std::lround(height * aspect)));
  else
    h = std::max(1, static_cast<int>(std::lround(width / aspect)));
  Pixels card;
  if (index < 52)
    card = document(fs_.folder, fs_.file).render_element(card_element_id(index), w, h);
  else if (!fs_.joker_id.empty())
    card = document(fs_.folder, fs_.file).render_element(fs_.joker_id, w, h);
  else
    card = render_svg_text(joker_svg(fs_.joker_style, w, h), w, h);
  if (w == width && h == height) return card;
  Pixels out(width, height);
  blit_over(out, card, (width - w) / 2, (height - h) / 2);
  return out;
}

Pixels CardArt::render_back(int back, int width, int height) {
  const auto& backs = card_backs();
  if (back < 0 || back >= static_cast<int>(backs.size())) throw ArtError("no card back " + std::to_string(back));
  const CardBack& b = backs[static_cast<std::size_t>(back)];
  return document(b.folder, b.file).render_element(b.element, width, height);
}

}  // namespace zorvi::art
