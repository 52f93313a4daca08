/*
 * Lays pictures out in titled rows on one Cairo surface and saves it as a PNG. The rows are chosen
 * first by group, then walked three times: to measure the surface, to queue the pictures with the
 * workers, and to draw. The measuring and drawing walks must add up the same widths and heights,
 * or the last pictures fall outside the surface. Errors come back as text.
 */
#include "app/art/sheet.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <vector>

#include "art/cairo_pixels.h"
#include "art/own_art.h"
#include "art/picture_workers.h"
#include "art/pictures.h"

namespace zorvi::tool {

using namespace zorvi::art;

namespace {

struct Item {
  std::string id;
  int width;
  int height;
};

// An empty title takes no label space, so the row reads as a continuation of the one above.
struct Row {
  std::string title;
  std::vector<Item> items;
};

// The source is needed only for the face sets' proportions; nothing is drawn here.
std::vector<Row> rows_for(const SheetOptions& o, PictureSource& source) {
  std::vector<Row> rows;
  const int cw = o.card_width;
  const bool all = o.what == "all";
  if (all || o.what == "faces") {
    for (int set = 0; set < static_cast<int>(face_sets().size()); ++set) {
      // The aspect is width over height: at 0.75, a card 120 wide comes out 160 high.
      const int ch = static_cast<int>(std::lround(cw / source.face_aspect(set)));
      for (int suit = 0; suit < 4; ++suit) {
        Row r{suit == 0 ? "face set " + std::to_string(set) + ": " + face_sets()[set].name : "", {}};
        // Card indices run suit by suit from 0 to 51, so suit 2 covers 26 to 38. The joker has its
        // own index and goes at the end of the last suit's row.
        for (int i = 0; i < 13; ++i) r.items.push_back({card_face_id(set, suit * 13 + i), cw, ch});
        if (suit == 3) r.items.push_back({card_face_id(set, kJokerIndex), cw, ch});
        rows.push_back(r);
      }
    }
  }
  if (all || o.what == "faces" || o.what == "jokers") {
    Row r{"jokers and kings of every set, larger", {}};
    for (int set = 0; set < static_cast<int>(face_sets().size()); ++set) {
      const int w = cw * 2, h = static_cast<int>(std::lround(w / source.face_aspect(set)));
      r.items.push_back({card_face_id(set, kJokerIndex), w, h});
    }
    rows.push_back(r);
    Row k{"", {}};
    for (int set = 0; set < static_cast<int>(face_sets().size()); ++set) {
      const int w = cw * 2, h = static_cast<int>(std::lround(w / source.face_aspect(set)));
      // By the numbering above, 37 is 2 * 13 + 11: the twelfth card of the third suit.
      k.items.push_back({card_face_id(set, 37), w, h});
    }
    rows.push_back(k);
  }
  if (all || o.what == "backs") {
    Row r{"card backs", {}};
    for (int b = 0; b < static_cast<int>(card_backs().size()); ++b)
      r.items.push_back({card_back_id(b), cw, static_cast<int>(cw * 1.4)});
    rows.push_back(r);
  }
  if (all || o.what == "scenery") {
    Row r{"backgrounds and tables", {}};
    for (int i = 0; i < kBackgroundCount; ++i) r.items.push_back({"bg/" + std::to_string(i), 640, 360});
    rows.push_back(r);
    Row t{"", {}};
    for (int i = 0; i < kTableCount; ++i) t.items.push_back({"table/" + std::to_string(i), 640, 360});
    rows.push_back(t);
  }
  if (all || o.what == "avatars") {
    for (int start = 0; start < kAvatarCount; start += 14) {
      Row r{start == 0 ? "avatars (0..3 player, 4.. bots)" : "", {}};
      // The bound keeps the last row short when the count is not a multiple of 14: with 20
      // avatars, the second row would hold 14 to 19.
      for (int i = start; i < std::min(kAvatarCount, start + 14); ++i) r.items.push_back({"avatar/" + std::to_string(i), 96, 96});
      rows.push_back(r);
    }
  }
  if (all || o.what == "ui") {
    Row b{"trump badges and table pieces", {}};
    for (int s = 1; s <= 4; ++s) b.items.push_back({"badge/" + std::to_string(s), 110, 110});
    for (const char* n : {"chips", "coin", "turn_marker", "team_ring", "team_ring_1", "team_ring_2", "speaker_on", "speaker_off", "close", "glow", "sparkle"})
      b.items.push_back({std::string("ui/") + n, 96, 96});
    rows.push_back(b);
    Row m{"menu pieces", {}};
    for (const char* n : {"button_green", "button_blue", "button_red", "button_gold", "button_grey"})
      m.items.push_back({std::string("ui/") + n, 220, 72});
    m.items.push_back({"ui/speech_bubble", 200, 100});
    rows.push_back(m);
    Row p{"", {}};
    p.items.push_back({"ui/panel", 420, 260});
    p.items.push_back({"ui/panel_light", 420, 260});
    // This id and the speech bubble also stand in the menu row in other proportions; pictures are
    // requested by id and size, so both shapes are drawn.
    p.items.push_back({"ui/button_green", 120, 120});
    p.items.push_back({"ui/speech_bubble", 320, 90});
    p.items.push_back({"ui/card_shadow", 130, 180});
    rows.push_back(p);
  }
  return rows;
}

}  // namespace

std::string write_sheet(const SheetOptions& o) {
  try {
    PictureSource source;
    const auto rows = rows_for(o, source);
    if (rows.empty()) return "nothing to draw for --what " + o.what;
    const int gap = 8, label = 22;
    int width = 0, height = gap;
    for (const auto& r : rows) {
      int w = gap, h = 0;
      for (const auto& it : r.items) {
        // The first gap is the left margin and one more follows each picture: fourteen avatars of
        // 96 need 8 + 14 * 104 = 1464.
        w += it.width + gap;
        h = std::max(h, it.height);
      }
      width = std::max(width, w);
      // A titled row of avatars 96 high takes 22 + 96 + 14 + 8 = 140; the 14 is room for the ids
      // under the pictures.
      height += (r.title.empty() ? 0 : label) + h + 14 + gap;
    }
    // Drawn by worker threads ahead of the layout below, which takes each
    // picture as it comes (drawing itself the ones no worker has started).
    PictureWorkers workers("", 0);
    for (const auto& r : rows)
      for (const auto& it : r.items) workers.request({it.id, it.width, it.height});
    CairoSurface surface = make_surface(width, height);
    Cairo cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0.86, 0.87, 0.89);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    int y = gap;
    for (const auto& r : rows) {
      if (!r.title.empty()) {
        cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.2);
        cairo_set_font_size(cr.get(), 15);
        cairo_move_to(cr.get(), gap, y + 16);
        cairo_show_text(cr.get(), r.title.c_str());
        y += label;
      }
      int x = gap, h = 0;
      for (const auto& it : r.items) {
        auto done = workers.claim({it.id, it.width, it.height});
        // One failed picture gives up the whole sheet, before any file is written.
        if (done && !done->error.empty()) return done->error;
        CairoSurface pic = surface_from_pixels(done ? done->pixels : source.render(it.id, it.width, it.height));
        cairo_set_source_surface(cr.get(), pic.get(), x, y);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 0.3, 0.3, 0.35);
        cairo_set_font_size(cr.get(), 9);
        // The baseline sits 11 below the picture, inside the 14 kept for the id.
        cairo_move_to(cr.get(), x, y + it.height + 11);
        cairo_show_text(cr.get(), it.id.c_str());
        x += it.width + gap;
        h = std::max(h, it.height);
      }
      y += h + 14 + gap;
    }
    cairo_surface_flush(surface.get());
    const cairo_status_t st = cairo_surface_write_to_png(surface.get(), o.out.c_str());
    if (st != CAIRO_STATUS_SUCCESS) return "cannot write " + o.out + ": " + cairo_status_to_string(st);
    return {};
  } catch (const ArtError& e) {
    return e.what();
  }
}

}  // namespace zorvi::tool
