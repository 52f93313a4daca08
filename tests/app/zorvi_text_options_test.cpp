/*
 * Runs argument lists through parse_options and checks the language and toast it returns, or the
 * error it reports. Each table row becomes one test, and its error field decides which of the two
 * is checked. Most rows build on a shared screenshot command line, since both flags are refused
 * without --screenshot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zorvi_options.h"

namespace zorvi::app {
namespace {

struct TextOptionCase {
  const char* name;
  std::vector<std::string> args;
  std::string language;  // expected, when the line is good
  std::string toast;
  std::string error;  // part of the error; empty for a good line
};

class TextOptionsTest : public testing::TestWithParam<TextOptionCase> {};

TEST_P(TextOptionsTest, Parse) {
  ParseResult r = parse_options(GetParam().args);
  // An empty expected error needs its own branch: find("") matches at position 0 of any string, so
  // the check below would pass whatever was reported.
  if (GetParam().error.empty()) {
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.language, GetParam().language);
    EXPECT_EQ(r.options.toast, GetParam().toast);
  } else {
    // Matching a fragment leaves the rest of the message free to change; an empty r.error still
    // fails, as no fragment is found in it.
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
  }
}

const std::vector<std::string> kShot{"--screenshot", "a.png", "--seconds", "2"};
// The extra arguments go last, so shot({"--language"}) ends the line with a flag that has no value
// after it.
std::vector<std::string> shot(std::vector<std::string> more) {
  std::vector<std::string> all = kShot;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Options, TextOptionsTest,
    testing::Values(TextOptionCase{"NoneGiven", kShot, "", "", ""},
                    TextOptionCase{"Hindi", shot({"--language", "hindi"}), "Hindi", "", ""},
                    TextOptionCase{"Gujarati", shot({"--language", "gujarati"}), "Gujarati", "", ""},
                    TextOptionCase{"English", shot({"--language", "english"}), "English", "", ""},
                    TextOptionCase{"Toast", shot({"--toast", "आपका इनाम: 150"}), "", "आपका इनाम: 150", ""},
                    TextOptionCase{"UnknownLanguage", shot({"--language", "marathi"}), "", "", "english, hindi or gujarati"},
                    TextOptionCase{"StoredSpellingIsNotTheFlag", shot({"--language", "Hindi"}), "", "", "not 'Hindi'"},
                    TextOptionCase{"LanguageWithoutValue", shot({"--language"}), "", "", "needs a value"},
                    TextOptionCase{"EmptyToast", shot({"--toast", ""}), "", "", "needs a text"},
                    TextOptionCase{"LanguageNeedsScreenshot", {"--language", "hindi"}, "", "", "go with --screenshot"},
                    TextOptionCase{"ToastNeedsScreenshot", {"--toast", "hi"}, "", "", "go with --screenshot"}),
    [](const testing::TestParamInfo<TextOptionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::app
