#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

struct Options {
  bool help = false;
  // Table options: any of them starts a table directly, and so do a moment to
  // wait for and the auto-player, which only mean something at a table.
  std::optional<int> decks;
  std::optional<bool> hide_mode;
  bool no_jokers = false;
  std::optional<std::int64_t> boot;
  std::optional<std::uint64_t> deal;  // the number of a game to play again
  // Screenshot mode.
  std::string screenshot;
  double seconds = 0;
  std::string moment;  // run until this moment of the game first, then `seconds` more
  std::optional<std::uint64_t> seed;
  bool autoplay = false;
  std::string language;  // "English", "Hindi" or "Gujarati" for the run; empty: as stored
  std::string toast;     // shown as a toast one second before the shot
  std::string panel;     // a panel of the menu (see --help): that panel open on the menu, or a house ad over it
  // Window.
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool size_given = false;  // --size: the window's size, or the screenshot's (1920 x 1080 without it)

  bool table() const { return decks || hide_mode || no_jokers || boot || deal || autoplay || !moment.empty(); }
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

ParseResult parse_options(const std::vector<std::string>& args);
const char* usage();

}  // namespace zorvi::app
