/*
 * Feeds marked-up strings to the rich text parser and compares the runs it returns, in order, with
 * the expected text and style name of each.
 */
#include "art/rich_text.h"

#include <gtest/gtest.h>

namespace zorvi::art {
namespace {

struct MarkupCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

class RichTextTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, SplitsIntoRuns) { EXPECT_EQ(parse_rich_text(GetParam().text), GetParam().runs); }

// Text outside a tag has an empty style. An empty styled part yields no run, and the plain text
// around it joins up, so x and y become one run xy. Markup that is unclosed or has no name is kept
// as literal text.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    testing::Values(
        MarkupCase{"plain", "Play", {{"Play", ""}}},
        MarkupCase{"empty", "", {}},
        MarkupCase{"styled_middle", "Win <style=H1>500</style> coins", {{"Win ", ""}, {"500", "H1"}, {" coins", ""}}},
        MarkupCase{"styled_whole", "<style=H1>Zorvi</style>", {{"Zorvi", "H1"}}},
        MarkupCase{"quoted_name", "<style=\"H1\">A</style>", {{"A", "H1"}}},
        MarkupCase{"two_styles", "<style=H1>a</style><style=H2>b</style>", {{"a", "H1"}, {"b", "H2"}}},
        MarkupCase{"empty_styled", "x<style=H1></style>y", {{"xy", ""}}},
        MarkupCase{"unclosed_stays_text", "a <style=H1>b", {{"a <style=H1>b", ""}}},
        MarkupCase{"no_name_stays_text", "<style=>b</style>", {{"<style=>b</style>", ""}}},
        MarkupCase{"less_than", "3 < 4", {{"3 < 4", ""}}},
        MarkupCase{"hindi", "<style=H1>जीत</style> 500", {{"जीत", "H1"}, {" 500", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::art
