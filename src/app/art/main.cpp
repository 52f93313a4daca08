// zorvi-art: looks at and listens to the game's media.
//   zorvi-art sheet --out FILE.png [--what all|faces|jokers|backs|scenery|avatars|ui] [--card-width N]
//   zorvi-art sounds --out DIR [--json]

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/art/sheet.h"
#include "app/art/sounds.h"

namespace {

const char* const kUsage =
    "usage: zorvi-art sheet --out FILE.png [--what all|faces|jokers|backs|scenery|avatars|ui] [--card-width N]\n"
    "       zorvi-art sounds --out DIR [--json]\n"
    "  sheet   writes contact sheets of the game's pictures with their ids (--what all:\n"
    "          one per group, FILE-faces.png, FILE-backs.png, FILE-scenery.png, ...)\n"
    "  sounds  writes the sixteen sound effects as WAV files and prints their figures\n";

// Reports on stderr and gives exit status 2. Failures from write_sheet and write_sounds come
// through here too, so a file that cannot be written also ends with 2.
int bad_usage(const std::string& why) {
  std::fprintf(stderr, "zorvi-art: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return bad_usage("missing command (try --help)");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string out, what = "all";
  int card_width = 120;
  bool json = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i onto the option's value, so the loop does not read it as an option next; null when
    // the option is the last argument. Whatever follows is taken as the value, even if it starts
    // with dashes.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--out") {
      const char* v = value("--out");
      if (!v) return bad_usage("--out needs a value");
      out = v;
    } else if (a == "--what") {
      const char* v = value("--what");
      if (!v) return bad_usage("--what needs a value");
      what = v;
    } else if (a == "--card-width") {
      const char* v = value("--card-width");
      if (!v) return bad_usage("--card-width needs a value");
      char* end = nullptr;
      const long w = std::strtol(v, &end, 10);
      // end stops at the first character that is not part of the number, so 120px fails on the p.
      // An empty value leaves end at the terminator but gives 0, which the lower bound turns away.
      if (*end != '\0' || w < 20 || w > 1000) return bad_usage("--card-width must be 20..1000");
      card_width = static_cast<int>(w);
    } else if (a == "--json") {
      json = true;
    } else {
      return bad_usage("unknown option " + a);
    }
  }
  // Asked of both commands, and before the command's name is checked: a misspelt command without
  // --out hears about --out first.
  if (out.empty()) return bad_usage("--out is required");
  if (command == "sheet") {
    if (what != "all" && what != "faces" && what != "jokers" && what != "backs" && what != "scenery" && what != "avatars" && what != "ui")
      return bad_usage("--what must be all, faces, jokers, backs, scenery, avatars or ui");
    // Everything at once is too tall for one picture: one sheet per group,
    // named after the file asked for (sheet.png: sheet-faces.png, ...).
    std::vector<std::pair<std::string, std::string>> sheets;
    if (what == "all") {
      // sheet.png gives the stem sheet and the ending .png; a name without a dot, such as sheet,
      // becomes sheet-faces.png and so on.
      const auto dot = out.rfind('.');
      const std::string stem = dot == std::string::npos ? out : out.substr(0, dot);
      const std::string ext = dot == std::string::npos ? ".png" : out.substr(dot);
      // jokers gets no sheet of its own because the faces group already includes those rows.
      for (const char* group : {"faces", "backs", "scenery", "avatars", "ui"}) sheets.emplace_back(stem + "-" + group + ext, group);
    } else {
      sheets.emplace_back(out, what);
    }
    // Stops at the first failure; the sheets written before it stay on disk, their names already
    // printed.
    for (const auto& [file, group] : sheets) {
      const std::string err = zorvi::tool::write_sheet({file, group, card_width});
      if (!err.empty()) return bad_usage(err);
      std::printf("%s\n", file.c_str());
    }
    return 0;
  }
  if (command == "sounds") {
    const std::string err = zorvi::tool::write_sounds(out, json);
    if (!err.empty()) return bad_usage(err);
    return 0;
  }
  return bad_usage("unknown command " + command + " (try --help)");
}
