/*
 * Turns the command line into an Options value or a one-line error. parse_options walks the
 * arguments once, checking each value as it is read, then checks which options may stand together.
 * Number parsing goes through two strict helpers that accept a value only if the whole text is
 * used. The panel names live in one table, which serves both the check and its error message.
 */
#include "app/zorvi_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

namespace zorvi::app {
namespace {

// Reads a whole decimal number with nothing before or after it: "12x", " 12", "+12" and an empty
// text all fail, as does a value too large for T. A minus sign is accepted only when T is signed,
// so the unsigned options refuse negative numbers here.
template <typename T>
bool whole(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// std::stod throws when it finds no number or one out of range, which counts as a plain refusal
// here. It also reads "inf" and "nan", hence the isfinite test, and stops at trailing text: "2.5s"
// uses 3 of 4 characters and fails.
bool seconds_value(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The panels --panel opens on the main menu, one name a line.
constexpr const char* kPanels[] = {
    "menu",
    "language",
    "settings",
    "rules",
    "custom-table",
    "profile",
    "avatars",
    "achievements",
    "quests",
    "daily",
    "chest",
    "statistics",
    "wheel",
    "shop",
    "calendar",
    "more-games",
    "resume",
    "interstitial",
    "video",
};

// Joins the table's names with "|" for the error message, so a panel added to the table is listed
// there too.
std::string panel_names() {
  std::string names;
  for (const char* p : kPanels) names += (names.empty() ? "" : "|") + std::string(p);
  return names;
}

}  // namespace

// This text is written by hand: a new option or panel must be added here as well as to the parser
// or to kPanels.
const char* usage() {
  return "usage: zorvi [--decks 1..4] [--mode hide|katte] [--no-jokers] [--boot COINS] [--deal N]\n"
         "             [--fullscreen] [--size WIDTHxHEIGHT]\n"
         "       zorvi --screenshot FILE.png --seconds S [--moment M] [--seed N] [--autoplay] [table options]\n"
         "             [--language english|hindi|gujarati] [--toast TEXT] [--size WIDTHxHEIGHT]\n"
         "       zorvi --screenshot FILE.png --seconds S --panel NAME [--language L]\n"
         "\n"
         "Without table options the main menu opens; with any of them, --moment or --autoplay\n"
         "a table starts at once (two decks with jokers and trump by the first seat that\n"
         "cannot follow suit unless said otherwise). --deal N plays again the game the score\n"
         "board numbered N, at the same table options. --screenshot runs S seconds of virtual time without a display and\n"
         "writes the frame as a 1920x1080 PNG (or of --size); --autoplay lets the computer play your seat.\n"
         "--moment waits first for a moment of the game: trump (the trump badge appears),\n"
         "trick (a trick is decided), last-trick (the first trick ended, its view open), flash (tens are taken), result (the result shows),\n"
         "scoreboard (the score board shows), quit (the quit question, asked by the back key once dealt),\n"
         "coins (over the score board, the warning that the balance is short of the boot); S seconds are counted\n"
         "from there.\n"
         "--language english|hindi|gujarati plays the screenshot's run in that language;\n"
         "--toast TEXT shows TEXT as a toast, at full strength when the shot is taken.\n"
         "--panel NAME opens that panel of the main menu: menu (none), language, settings,\n"
         "rules, custom-table, profile, avatars, or a panel with sample progress: achievements, quests, daily,\n"
         "chest, statistics, wheel, shop, calendar (the wheel\n"
         "spins at once: give it --seconds 6 to see the prize), more-games (the exit popup\n"
         "with sample rows), resume (the question about a game left unfinished); interstitial and video show\n"
         "that house ad over the menu, S seconds after it opened.\n"
         "Keys: F11 full screen, Escape back.\n";
}

// Stops at the first bad argument and returns with error set and the options only partly filled,
// so callers must look at error first. --help does not end the parsing, so a bad argument after it
// is still reported. A repeated option that takes a value keeps the last one.
ParseResult parse_options(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  bool seconds_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i onto it, so the loop does not read it again
    // as an option. The argument is taken as it stands, even if it starts with dashes. On failure
    // the error is already set and the caller only has to return.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--decks") {
      int d = 0;
      if (!value(v)) return r;
      // The comma expression sets the error and then returns r in one statement; the checks below
      // use the same form.
      if (!whole(v, d) || d < 1 || d > 4) return r.error = "--decks takes 1, 2, 3 or 4, not '" + v + "'", r;
      o.decks = d;
    } else if (a == "--mode") {
      if (!value(v)) return r;
      if (v != "hide" && v != "katte") return r.error = "--mode takes hide or katte, not '" + v + "'", r;
      // Set for katte as well as hide: having a value at all makes this a table option, so --mode
      // katte also starts a table.
      o.hide_mode = v == "hide";
    } else if (a == "--no-jokers") {
      o.no_jokers = true;
    } else if (a == "--boot") {
      std::int64_t b = 0;
      if (!value(v)) return r;
      // The upper limit fits an int, which set_up_scenes relies on when it casts the boot to one.
      if (!whole(v, b) || b < 0 || b > 1000000000)
        return r.error = "--boot takes a whole number of coins from 0, not '" + v + "'", r;
      o.boot = b;
    } else if (a == "--deal") {
      std::uint64_t n = 0;
      if (!value(v)) return r;
      // Only zero is refused here; set_up_scenes checks the number again once the table options
      // have settled how many seats there are.
      if (!whole(v, n) || n == 0) return r.error = "--deal takes the number of a game, not '" + v + "'", r;
      o.deal = n;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      // An empty name means no screenshot everywhere else, so it cannot be accepted as a file.
      if (o.screenshot.empty()) return r.error = "--screenshot needs a file name", r;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      if (!seconds_value(v, o.seconds) || o.seconds < 0 || o.seconds > 3600)
        return r.error = "--seconds takes a number of seconds from 0 to 3600, not '" + v + "'", r;
      // Kept apart from the value because --seconds 0 is valid and equals the default.
      seconds_given = true;
    } else if (a == "--moment") {
      if (!value(o.moment)) return r;
      static const char* known[] = {"trump", "trick", "last-trick", "flash", "result", "scoreboard", "quit", "coins"};
      // Each comparison is between a C string and a std::string, so it compares the text and not
      // the pointers.
      if (std::find(std::begin(known), std::end(known), o.moment) == std::end(known))
        return r.error = "--moment takes trump, trick, last-trick, flash, result, scoreboard, quit or coins, not '" +
                         o.moment + "'",
               r;
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!value(v)) return r;
      if (!whole(v, s)) return r.error = "--seed takes a whole number, not '" + v + "'", r;
      o.seed = s;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--language") {
      if (!value(v)) return r;
      // The lower-case word typed is turned into the capitalised name the settings use.
      if (v == "english") o.language = "English";
      else if (v == "hindi") o.language = "Hindi";
      else if (v == "gujarati") o.language = "Gujarati";
      else return r.error = "--language takes english, hindi or gujarati, not '" + v + "'", r;
    } else if (a == "--toast") {
      if (!value(o.toast)) return r;
      if (o.toast.empty()) return r.error = "--toast needs a text", r;
    } else if (a == "--panel") {
      if (!value(o.panel)) return r;
      if (std::find(std::begin(kPanels), std::end(kPanels), o.panel) == std::end(kPanels))
        return r.error = "--panel takes " + panel_names() + ", not '" + o.panel + "'", r;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      if (!value(v)) return r;
      // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 leaves "720x2", which
      // whole refuses. A missing x must be tested first, before its position is used in substr.
      auto x = v.find('x');
      int w = 0, h = 0;
      // The window's own smallest size; a larger one than the screen is
      // fitted to the screen when it opens.
      if (x == std::string::npos || !whole(v.substr(0, x), w) || !whole(v.substr(x + 1), h) || w < 480 ||
          h < 270 || w > 16384 || h > 16384)
        return r.error = "--size takes WIDTHxHEIGHT from 480x270 to 16384x16384, for example 1280x720, not '" + v + "'", r;
      o.width = w;
      o.height = h;
      // Lets an explicit 1280x720 be told from the defaults, which a screenshot does not use.
      o.size_given = true;
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  // These checks wait until all arguments are read, because options may come in any order. When
  // several fail, the last message is the one kept.
  if ((seconds_given || !o.moment.empty()) && o.screenshot.empty())
    r.error = "--seconds and --moment go with --screenshot";
  // The window plays on the player's stored settings, which these must not change.
  if ((!o.language.empty() || !o.toast.empty()) && o.screenshot.empty())
    r.error = "--language and --toast go with --screenshot";
  // table() also counts --autoplay and --moment, so neither goes with a panel; --seed is not
  // counted and may.
  if (!o.panel.empty() && (o.screenshot.empty() || o.table()))
    r.error = "--panel goes with --screenshot, without table options";
  return r;
}

}  // namespace zorvi::app
