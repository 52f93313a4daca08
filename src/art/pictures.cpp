/*
 * Turns picture ids such as "bg/0" into a parsed form and back, and draws them. Our own drawings
 * become SVG text first, while card pictures go to a CardArt made on first need. render draws
 * through a cache keyed by a recipe, which must come from the same id, SVG text and size as the
 * drawing. Drafts of cards, backgrounds and tables skip that cache. A second folder of pictures
 * built beforehand is read by built and open_built, using the same recipes.
 */
#include "art/pictures.h"

#include <algorithm>

#include "art/svg_text.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "art/own_art.h"
#include "art/svg.h"

namespace zorvi::art {

namespace {

// Empty parts are kept: "card//3" gives "card", "" and "3", so a stray slash changes the count or
// leaves a part that matches nothing. The parts are views into the caller's text, which must
// outlive them.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = s.find('/', start);
    parts.push_back(s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// A whole non-negative decimal number below `limit`, nothing else.
std::optional<int> index_below(std::string_view s, int limit) {
  // Six characters at most fit an int. A leading zero is refused, so "07" is not a second spelling
  // of "7"; "0" itself passes.
  if (s.empty() || s.size() > 6 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v >= limit) return std::nullopt;
  return v;
}

std::optional<PictureId> make(PictureKind kind, std::string_view s, int limit) {
  auto i = index_below(s, limit);
  if (!i) return std::nullopt;
  return PictureId{kind, 0, *i, {}};
}

}  // namespace

std::optional<PictureId> parse_picture_id(std::string_view id) {
  const auto p = split(id);
  if (p.size() == 4 && p[0] == "card" && p[1] == "face") {
    auto set = index_below(p[2], static_cast<int>(face_sets().size()));
    auto face = index_below(p[3], kFacesPerSet);
    if (!set || !face) return std::nullopt;
    return PictureId{PictureKind::CardFace, *set, *face, {}};
  }
  if (p.size() == 3 && p[0] == "card" && p[1] == "back")
    return make(PictureKind::CardBack, p[2], static_cast<int>(card_backs().size()));
  if (p.size() != 2) return std::nullopt;
  if (p[0] == "bg") return make(PictureKind::Background, p[1], kBackgroundCount);
  if (p[0] == "table") return make(PictureKind::Table, p[1], kTableCount);
  if (p[0] == "avatar") return make(PictureKind::Avatar, p[1], kAvatarCount);
  if (p[0] == "badge") {
    auto s = index_below(p[1], 5);
    if (!s || *s == 0) return std::nullopt;
    return PictureId{PictureKind::Badge, 0, *s, {}};
  }
  if (p[0] == "ui") {
    for (const auto& name : ui_names())
      if (name == p[1]) return PictureId{PictureKind::Ui, 0, 0, name};
  }
  return std::nullopt;
}

// Writes the forms that parse_picture_id reads, so the two must change together. Set and index are
// not checked against their ranges here.
std::string to_string(const PictureId& id) {
  switch (id.kind) {
    case PictureKind::CardFace: return card_face_id(id.set, id.index);
    case PictureKind::CardBack: return card_back_id(id.index);
    case PictureKind::Background: return "bg/" + std::to_string(id.index);
    case PictureKind::Table: return "table/" + std::to_string(id.index);
    case PictureKind::Avatar: return "avatar/" + std::to_string(id.index);
    case PictureKind::Badge: return "badge/" + std::to_string(id.index);
    case PictureKind::Ui: return "ui/" + id.name;
  }
  return {};
}

std::string card_face_id(int set, int index) {
  return "card/face/" + std::to_string(set) + "/" + std::to_string(index);
}
std::string card_back_id(int back) { return "card/back/" + std::to_string(back); }

PictureSource::PictureSource(std::string deck_root, std::string cache_folder)
    : deck_root_(std::move(deck_root)), cache_(std::move(cache_folder)) {}

CardArt& PictureSource::cards() {
  // If building the CardArt throws, cards_ stays empty and the next call tries again.
  if (!cards_) cards_ = std::make_unique<CardArt>(deck_root_.empty() ? find_deck_root() : deck_root_);
  return *cards_;
}

double PictureSource::face_aspect(int set) {
  const auto& sets = face_sets();
  if (set < 0 || set >= static_cast<int>(sets.size())) throw ArtError("no face set " + std::to_string(set));
  return sets[static_cast<std::size_t>(set)].aspect;
}

Pixels PictureSource::render(std::string_view id, int width, int height) {
  auto parsed = parse_picture_id(id);
  if (!parsed) throw ArtError("unknown picture id \"" + std::string(id) + "\"");
  return render(*parsed, width, height);
}

namespace {

// A plain card while the deck is still being read: white with its rank and
// suit for a face (in the deck's proportions), a framed colour for a back.
std::string card_draft_svg(const PictureId& id, int width, int height) {
  double w = width, h = height, x = 0, y = 0;
  if (id.kind == PictureKind::CardFace) {
    const double aspect = PictureSource::face_aspect(id.set);
    // Fits the card inside the picture and centres it; the offset is computed before w or h
    // shrinks, as it needs the old value. For 200x100 at aspect 0.7, x = (200 - 70) / 2 = 65 and w
    // = 70.
    if (w / h > aspect) x = (w - h * aspect) / 2, w = h * aspect;
    else y = (h - w / aspect) / 2, h = w / aspect;
  }
  // The border unit is at least one pixel, which small cards need: at w = 70 the share alone would
  // be 0.84.
  const double r = w * 0.06, b = std::max(1.0, w * 0.012);
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                  std::to_string(height) + "'>";
  auto num = [](double v) { return std::to_string(v); };
  if (id.kind == PictureKind::CardBack) {
    // A stroke lies half on each side of its edge, so a rectangle inset by b with a stroke of 2b
    // just reaches the picture's rim. The face below does the same with b / 2 and b.
    s += "<rect x='" + num(b) + "' y='" + num(b) + "' width='" + num(w - 2 * b) + "' height='" + num(h - 2 * b) + "' rx='" +
         num(r) + "' fill='#24356f' stroke='#ffffff' stroke-width='" + num(b * 2) + "'/>";
    s += "<rect x='" + num(w * 0.12) + "' y='" + num(h * 0.08) + "' width='" + num(w * 0.76) + "' height='" + num(h * 0.84) +
         "' rx='" + num(r) + "' fill='none' stroke='#d9ad4c' stroke-width='" + num(b * 1.5) + "'/>";
    return s + "</svg>";
  }
  s += "<rect x='" + num(x + b / 2) + "' y='" + num(y + b / 2) + "' width='" + num(w - b) + "' height='" + num(h - b) +
       "' rx='" + num(r) + "' fill='#ffffff' stroke='#333333' stroke-width='" + num(b) + "'/>";
  if (id.index < 52) {
    // Thirteen faces to a suit, suits counted from 1 and ranks from 2: index 25 is suit 2, rank
    // 14, so names[12], "A". Faces from 52 on keep the blank card.
    const int suit = id.index / 13 + 1, rank = id.index % 13 + 2;
    static const char* names[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const std::string ink = svgtext::suit_is_red(suit) ? "#c8202a" : "#111111";
    s += "<text x='" + num(x + w * 0.06) + "' y='" + num(y + w * 0.22) + "' font-family='DejaVu Sans' font-weight='bold' font-size='" +
         num(w * 0.2) + "' fill='" + ink + "'>" + names[rank - 2] + "</text>";
    // Scales 100 path units to half the card's width, and the offsets centre that square on the
    // card. At w = 70, k is 0.35 and the square is 35 wide, starting at x + 17.5.
    const double k = w * 0.5 / 100;
    s += "<path transform='translate(" + num(x + w * 0.25) + " " + num(y + h / 2 - w * 0.25) + ") scale(" + num(k) + ")' d='" +
         svgtext::suit_path(suit) + "' fill='" + ink + "'/>";
  }
  return s + "</svg>";
}

}  // namespace

Pixels PictureSource::render_draft(std::string_view id, int width, int height) {
  auto parsed = parse_picture_id(id);
  if (!parsed) throw ArtError("unknown picture id \"" + std::string(id) + "\"");
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw ArtError("picture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
  if (parsed->kind == PictureKind::Background)
    return render_svg_text(background_svg(parsed->index, width, height, true), width, height);
  if (parsed->kind == PictureKind::Table)
    return render_svg_text(table_svg(parsed->index, width, height, true), width, height);
  // Goes through neither cards() nor the cache, so no CardArt is made and a draft cannot be stored
  // in place of the full picture.
  if (parsed->kind == PictureKind::CardFace || parsed->kind == PictureKind::CardBack)
    return render_svg_text(card_draft_svg(*parsed, width, height), width, height);
  // Avatars, badges and ui pictures have no draft of their own and get the full render, cache
  // included.
  return render(*parsed, width, height);
}

namespace {

// The SVG we write for one of our own pictures; empty for deck pictures.
std::string own_svg(const PictureId& id, int width, int height) {
  switch (id.kind) {
    case PictureKind::Background: return background_svg(id.index, width, height);
    case PictureKind::Table: return table_svg(id.index, width, height);
    // The avatar and badge calls take no size, so recipe_of has to put the size beside the text to
    // tell two sizes apart.
    case PictureKind::Avatar: return avatar_svg(id.index);
    case PictureKind::Badge: return badge_svg(id.index);
    case PictureKind::Ui: return ui_svg(id.name, width, height);
    case PictureKind::CardFace:
    case PictureKind::CardBack: break;
  }
  return {};
}

}  // namespace

// svg must be what own_svg gave for the same id and size; card pictures do not use it.
Pixels PictureSource::draw(const PictureId& id, const std::string& svg, int width, int height) {
  switch (id.kind) {
    case PictureKind::CardFace: return cards().render_face(id.set, id.index, width, height);
    case PictureKind::CardBack: return cards().render_back(id.index, width, height);
    default: return render_svg_text(svg, width, height);
  }
}

// Our own drawings are known by their SVG text; deck pictures by the deck
// file and element (asked of a CardArt that has parsed nothing yet).
std::string PictureSource::recipe_of(const PictureId& id, const std::string& svg, int width, int height) {
  if (id.kind == PictureKind::CardFace || id.kind == PictureKind::CardBack) {
    const CardArt& art = cards();
    return id.kind == PictureKind::CardFace ? art.face_recipe(id.set, id.index, width, height)
                                            : art.back_recipe(id.index, width, height);
  }
  return "own v1|" + std::to_string(width) + "x" + std::to_string(height) + "|" + svg;
}

std::string PictureSource::recipe(const PictureId& id, int width, int height) {
  return recipe_of(id, own_svg(id, width, height), width, height);
}

void PictureSource::set_built_folder(const std::string& folder) {
  // Dropped first, so a call that fails leaves no built folder rather than the previous one.
  built_.reset();
  std::error_code ec;
  // Opening a PictureCache creates a missing folder, so a path that is not yet a directory is
  // turned away before that. With the error_code, a failed check counts as false instead of
  // throwing.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
  auto built = std::make_unique<PictureCache>(folder);
  if (built->enabled()) built_ = std::move(built);
}

std::unique_ptr<PictureFolder::Reader> PictureSource::open_built(std::string_view id, int width, int height) {
  // A bad size or id is a plain miss here, where render throws.
  if (!built_ || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;
  auto parsed = parse_picture_id(id);
  if (!parsed) return nullptr;
  try {
    return built_->open(recipe(*parsed, width, height), width, height);
  } catch (const ArtError&) {
    return nullptr;  // a deck picture without its deck: drawn (and failing) as before
  }
}

std::optional<Pixels> PictureSource::built(std::string_view id, int width, int height) {
  auto reader = open_built(id, width, height);
  if (!reader) return std::nullopt;
  Pixels p(width, height);
  // The checksum can fail after rows have been written to p, so p is then dropped whatever it
  // holds.
  if (!reader->read_rows(p.rgba.data(), static_cast<std::size_t>(p.pitch()))) return std::nullopt;
  return p;
}

Pixels PictureSource::render(const PictureId& id, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw ArtError("picture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
  const std::string svg = own_svg(id, width, height);
  // With the cache off no recipe is worked out, and the picture is drawn on each call.
  if (!cache_.enabled()) return draw(id, svg, width, height);
  const std::string recipe = recipe_of(id, svg, width, height);
  if (auto hit = cache_.load(recipe, width, height)) {
    ++cache_hits_;
    return std::move(*hit);
  }
  // If drawing throws, store is not reached, so a failed picture is not kept.
  Pixels p = draw(id, svg, width, height);
  cache_.store(recipe, p);
  return p;
}

}  // namespace zorvi::art
