#include "art/fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "art/pixels.h"

namespace zorvi::art {

namespace {

struct Wanted {
  const char* family;   // fontconfig family
  const char* lang;     // a language the font must cover
  const char* package;  // what to install when it is missing
  std::vector<std::string> paths_regular;
  std::vector<std::string> paths_bold;
};

const Wanted& wanted(Script s) {
  static const std::string noto = "/usr/share/fonts/truetype/noto/";
  static const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  static const Wanted latin{"Noto Sans", "en", "fonts-noto-core or fonts-dejavu-core",
                            {noto + "NotoSans-Regular.ttf", dejavu + "DejaVuSans.ttf"},
                            {noto + "NotoSans-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf"}};
  static const Wanted deva{"Noto Sans Devanagari", "hi", "fonts-noto-core",
                           {noto + "NotoSansDevanagari-Regular.ttf"}, {noto + "NotoSansDevanagari-Bold.ttf"}};
  static const Wanted gujr{"Noto Sans Gujarati", "gu", "fonts-noto-core",
                           {noto + "NotoSansGujarati-Regular.ttf"}, {noto + "NotoSansGujarati-Bold.ttf"}};
  switch (s) {
    case Script::Devanagari: return deva;
    case Script::Gujarati: return gujr;
    case Script::Latin: break;
  }
  return latin;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Asks fontconfig for the family; accepts its answer only when it really is
// that family and covers the language (fontconfig always answers something).
struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

std::string ask_fontconfig(const Wanted& w, bool bold) {
  // The library's current configuration, held for the question: loading one
  // of our own would read every configuration file and font cache again,
  // while the game has the current one loaded beside SDL's start.
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigReference(nullptr));
  if (!config) return {};
  Pattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(w.family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
  if (!match || result != FcResultMatch) return {};
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  FcLangSet* langs = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return {};
  if (std::string(reinterpret_cast<const char*>(family)) != w.family) return {};
  if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(w.lang)) == FcLangDifferentLang)
    return {};
  return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string find_font_uncached(Script script, bool bold);

const char* script_tag(Script script) {
  switch (script) {
    case Script::Devanagari: return "Deva";
    case Script::Gujarati: return "Gujr";
    case Script::Latin: break;
  }
  return "Latn";
}

std::string find_font(Script script, bool bold) {
  // Asked once per face; fontconfig's answer does not change while we run.
  static std::map<std::pair<Script, bool>, std::string> found;
  if (auto it = found.find({script, bold}); it != found.end()) return it->second;
  std::string path = find_font_uncached(script, bold);
  found[{script, bold}] = path;
  return path;
}

std::string find_font_uncached(Script script, bool bold) {
  const Wanted& w = wanted(script);
  std::string path = ask_fontconfig(w, bold);
  std::error_code ec;
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
  for (const auto& p : bold ? w.paths_bold : w.paths_regular)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  // A bold face may be missing where the regular one is there.
  if (bold) return find_font_uncached(script, false);
  throw ArtError(std::string("no font for ") + script_tag(script) + " text (install the Debian package " + w.package + ")");
}

}  // namespace zorvi::art
