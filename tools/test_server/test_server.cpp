// zorvi-test-server: a local stand-in for the web addresses the game asks,
// for trying the game without the network: the more-games sheet, its icons
// (drawn here) and the connectivity probe. scripts/test-servers starts it.
#include <cairo.h>
#include <httplib.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The colour parts run from 0 to 1, as cairo takes them. A game's position in kGames is also its
// icon's number in the served addresses, so reordering the list renumbers the icons.
struct Game {
  const char* name;
  const char* package;
  double r, g, b;
};

// Made-up games of the same publisher; the last is this game itself, which
// the list leaves out.
const std::vector<Game> kGames = {
    {"Tens Rush", "org.zorvi.tensrush", 0.85, 0.25, 0.20},
    {"Hakam Puzzle", "org.zorvi.hakampuzzle", 0.20, 0.55, 0.85},
    {"Joker Solitaire", "org.zorvi.jokersolitaire", 0.55, 0.30, 0.75},
    {"Trick Master", "org.zorvi.trickmaster", 0.15, 0.65, 0.35},
    {"Four Decks Rummy", "org.zorvi.rummy", 0.90, 0.60, 0.10},
    {"Card Garden", "org.zorvi.cardgarden", 0.30, 0.70, 0.70},
    {"Zorvi", "org.zorvi.game", 0.10, 0.35, 0.20},
};

// The write callback for cairo's PNG stream. The closure is the std::string that icon_png hands
// over, and each call adds to its end because cairo may deliver one image in several pieces.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A rounded square in the game's colour with its initials.
std::string icon_png(const Game& g) {
  const int side = 128;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(s);
  // The corner radius: the arcs below have their centres at 24 and 128 - 24 = 104 on both axes.
  const double r = 24;
  // cairo joins each arc to the end of the one before with a straight line, so four quarter arcs,
  // clockwise from the top right, also draw three sides; closing the path draws the left one.
  cairo_new_sub_path(cr);
  cairo_arc(cr, side - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, side - r, side - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, side - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, g.r, g.g, g.b);
  cairo_fill(cr);
  std::string initials;
  // A letter counts when it is the first or follows a space. The first test must stay in front,
  // since it keeps p[-1] from reading before the name. "Four Decks Rummy" gives "FDR", cut below
  // to "FD"; "Zorvi" gives just "Z".
  for (const char* p = g.name; *p; ++p)
    if (p == g.name || p[-1] == ' ') initials += *p;
  initials = initials.substr(0, 2);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 56);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, initials.c_str(), &ext);
  // Centres the ink, not the text origin, by taking off the bearings. With a width of 80 and an
  // x_bearing of 4 the origin is at 24 - 4 = 20, so the ink runs from 24 to 104.
  cairo_move_to(cr, (side - ext.width) / 2 - ext.x_bearing, (side - ext.height) / 2 - ext.y_bearing);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_show_text(cr, initials.c_str());
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, append, &png);
  cairo_surface_destroy(s);
  return png;
}

void usage(FILE* out) {
  std::fputs(
      "usage: zorvi-test-server [--host H] [--port P] [--slow] [--json]\n"
      "Serves, on http://H:P (127.0.0.1 and a free port unless told):\n"
      "  /probe        the connectivity probe (\"ok\")\n"
      "  /sheet        the more-games sheet (made-up games, with this game's own row)\n"
      "  /icons/N.png  their icons\n"
      "  /trickle      a byte a second, for ever\n"
      "--slow serves /sheet a byte a second too. Prints the address once listening\n"
      "(as JSON with --json) and runs until interrupted.\n",
      out);
}

// Signal handlers are plain functions and their lambdas can capture nothing, so they reach main's
// server through this pointer.
httplib::Server* g_server = nullptr;

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 0;
  bool slow = false, json = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--host" && i + 1 < argc) {
      host = argv[++i];
    } else if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long p = std::strtol(argv[++i], &end, 10);
      // end must have reached the end of the text, so "8080x" is refused. 0 is allowed and asks
      // for any free port.
      if (!end || *end || p < 0 || p > 65535) {
        std::fprintf(stderr, "zorvi-test-server: --port takes 0..65535\n");
        return 2;
      }
      port = static_cast<int>(p);
    } else if (a == "--slow") {
      slow = true;
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(stderr, "zorvi-test-server: unknown argument '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }

  httplib::Server server;
  std::string base;
  server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
    // The provider never calls done, so the answer goes on until a write fails or the server
    // stops.
    res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return sink.write("x", 1);
    });
  });
  server.Get(R"(/icons/(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
    std::size_t n = std::stoul(req.matches[1]);
    // The pattern lets only digits through, and the number indexes kGames directly: with seven
    // games, 0 to 6 have an icon and 7 gets a 404.
    if (n >= kGames.size()) {
      res.status = 404;
      return;
    }
    res.set_content(icon_png(kGames[n]), "image/png");
  });

  // Binding comes before the sheet is built because the sheet's icon addresses contain the port,
  // which is not known until now when a free one was asked for. Both ways of binding leave a
  // negative port on failure, so one check serves them.
  if (port == 0)
    port = server.bind_to_any_port(host);
  else if (!server.bind_to_port(host, port))
    port = -1;
  if (port < 0) {
    std::fprintf(stderr, "zorvi-test-server: cannot listen on %s\n", host.c_str());
    return 1;
  }
  base = "http://" + host + ":" + std::to_string(port);
  nlohmann::json rows = nlohmann::json::array();
  for (std::size_t i = 0; i < kGames.size(); ++i)
    rows.push_back({{"App_Name", kGames[i].name},
                    {"Package_Name", kGames[i].package},
                    {"Image", base + "/icons/" + std::to_string(i) + ".png"}});
  const std::string sheet = nlohmann::json{{"Sheet1", rows}}.dump();
  if (slow)
    server.Get("/sheet", [sheet](const httplib::Request&, httplib::Response& res) {
      // offset is the number of bytes already sent, so each call sends the byte at that place. A
      // three-byte sheet is written at offsets 0, 1 and 2, and the call with offset 3 ends the
      // answer. The provider holds its own copy of the sheet because it runs after the handler has
      // returned.
      res.set_chunked_content_provider("application/json", [sheet](std::size_t offset, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (offset >= sheet.size()) {
          sink.done();
          return true;
        }
        return sink.write(sheet.data() + offset, 1);
      });
    });
  else
    server.Get("/sheet", [sheet](const httplib::Request&, httplib::Response& res) {
      res.set_content(sheet, "application/json");
    });

  if (json)
    std::printf("%s\n", nlohmann::json{{"base", base}, {"probe", base + "/probe"}, {"sheet", base + "/sheet"}}.dump().c_str());
  else
    std::printf("zorvi-test-server: listening on %s\n", base.c_str());
  // Output to a pipe is held in a buffer, and the listen call below blocks; without the flush a
  // script reading the address would wait for it.
  std::fflush(stdout);
  // Must be set before the handlers are installed, as they use it without a check.
  g_server = &server;
  std::signal(SIGINT, [](int) { g_server->stop(); });
  std::signal(SIGTERM, [](int) { g_server->stop(); });
  server.listen_after_bind();
  return 0;
}
