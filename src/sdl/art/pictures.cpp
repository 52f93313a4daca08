/*
 * Turns slash-separated picture ids into typed ids and back, and renders them to pixels at a
 * requested size. A text id is parsed first, then goes through the same size check and choice by
 * kind as a typed one. Card faces and backs come from one card renderer kept by the source, while
 * the other kinds are written as SVG text for the size and rasterised. Parsing reports a bad id as
 * an empty optional; rendering throws ArtError instead.
 */
#include "sdl/art/pictures.hpp"

#include <charconv>
#include <vector>

#include "sdl/art/own_art.hpp"
#include "sdl/art/svg.hpp"

namespace zorvi::art {

namespace {

// Empty parts are kept, so "ui/" gives two parts and an empty id gives one. The parts are views
// into the caller's text and must not outlive it.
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
  // Six characters at most always fit an int, so the parse can't overflow. "0" passes but "07" is
  // refused.
  if (s.empty() || s.size() > 6 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text: "12a" parses as 12 but stops before the "a".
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
  // The number of parts is tested before any part is read, so a short id never indexes past the
  // end.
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
    // Badges count from 1: the limit of 5 lets 0 to 4 through, and 0 is then refused.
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

// Writes the forms that parse_picture_id reads. Ranges aren't checked here, so an index out of
// range gives text that the parser refuses.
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

PictureSource::PictureSource(std::string deck_root) : deck_root_(std::move(deck_root)) {}

CardArt& PictureSource::cards() {
  // Made on first use and then kept, so the deck folder is looked for only when a card is needed
  // and no root was given.
  if (!cards_) cards_ = std::make_unique<CardArt>(deck_root_.empty() ? find_deck_root() : deck_root_);
  return *cards_;
}

double PictureSource::face_aspect(int set) { return cards().face_aspect(set); }

Pixels PictureSource::render(std::string_view id, int width, int height) {
  auto parsed = parse_picture_id(id);
  if (!parsed) throw ArtError("unknown picture id \"" + std::string(id) + "\"");
  return render(*parsed, width, height);
}

Pixels PictureSource::render(const PictureId& id, int width, int height) {
  // Checked before any drawing, for both ways in; a side of exactly kMaxPictureSide is still
  // allowed.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw ArtError("picture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
  switch (id.kind) {
    case PictureKind::CardFace: return cards().render_face(id.set, id.index, width, height);
    case PictureKind::CardBack: return cards().render_back(id.index, width, height);
    case PictureKind::Background: return render_svg_text(background_svg(id.index, width, height), width, height);
    case PictureKind::Table: return render_svg_text(table_svg(id.index, width, height), width, height);
    // Avatars and badges are written without a size and only scaled when rasterised, unlike
    // backgrounds, tables and UI pictures, whose SVG is written for the width and height.
    case PictureKind::Avatar: return render_svg_text(avatar_svg(id.index), width, height);
    case PictureKind::Badge: return render_svg_text(badge_svg(id.index), width, height);
    case PictureKind::Ui: return render_svg_text(ui_svg(id.name, width, height), width, height);
  }
  throw ArtError("unknown picture kind");
}

}  // namespace zorvi::art
