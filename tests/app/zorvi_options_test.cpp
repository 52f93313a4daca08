/*
 * Hands argument lists straight to parse_options and checks the options or the error text that
 * come back, without starting the game. Three tables of cases drive it: which options call for a
 * table, which panels may be named, and which window sizes are taken. An empty error means the
 * arguments were accepted, so the tests check it before they read the options. In the panel and
 * size tables the row itself marks a refusal, by an empty panel name or a width of 0.
 */
#include "app/zorvi_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvi::app {
namespace {

// One argument list and whether it should lead to a table.
struct TableCase {
  const char* name;
  std::vector<std::string> args;
  bool table;
};

class StartsATable : public testing::TestWithParam<TableCase> {};

// A moment of the game or the auto-player only mean something at a table: a
// screenshot waiting for the result on the main menu would wait for ever.
TEST_P(StartsATable, WhenAnyOptionNeedsOne) {
  ParseResult r = parse_options(GetParam().args);
  // Stops here on a refusal, as the options would then say nothing about the table rule.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.table(), GetParam().table);
}

// The plain screenshot row stays false, so in the last two rows it is --autoplay or --moment that
// brings the table. Decks, mode and deal each do so on their own.
INSTANTIATE_TEST_SUITE_P(
    Options, StartsATable,
    testing::Values(TableCase{"Nothing", {}, false},
                    TableCase{"ScreenshotAlone", {"--screenshot", "a.png", "--seconds", "1"}, false},
                    TableCase{"Decks", {"--decks", "3"}, true},
                    TableCase{"Mode", {"--mode", "hide"}, true},
                    TableCase{"Deal", {"--deal", "4821933"}, true},
                    TableCase{"Autoplay", {"--screenshot", "a.png", "--autoplay"}, true},
                    TableCase{"Moment", {"--screenshot", "a.png", "--moment", "result"}, true}),
    [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

struct PanelCase {
  const char* name;
  std::vector<std::string> args;
  std::string panel;  // empty: refused
};

class PanelOption : public testing::TestWithParam<PanelCase> {};

// A reward panel opens only in a screenshot of the main menu.
TEST_P(PanelOption, NamesAPanelOfTheMenuShot) {
  ParseResult r = parse_options(GetParam().args);
  // A refused row only needs some error; its wording is left open, unlike the size cases below.
  if (GetParam().panel.empty()) {
    EXPECT_NE(r.error, "");
  } else {
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.panel, GetParam().panel);
  }
}

// The last three rows are refused for different reasons: a name that is not a panel, no screenshot
// to show it in, and --decks, which makes the shot one of a table instead of the menu. A new panel
// needs a row here to be covered.
INSTANTIATE_TEST_SUITE_P(
    Options, PanelOption,
    testing::Values(PanelCase{"Achievements", {"--screenshot", "a.png", "--panel", "achievements"}, "achievements"},
                    PanelCase{"Quests", {"--screenshot", "a.png", "--panel", "quests"}, "quests"},
                    PanelCase{"Daily", {"--screenshot", "a.png", "--panel", "daily"}, "daily"},
                    PanelCase{"Chest", {"--screenshot", "a.png", "--panel", "chest"}, "chest"},
                    PanelCase{"Interstitial", {"--screenshot", "a.png", "--panel", "interstitial"}, "interstitial"},
                    PanelCase{"Video", {"--screenshot", "a.png", "--panel", "video"}, "video"},
                    PanelCase{"MoreGames", {"--screenshot", "a.png", "--panel", "more-games"}, "more-games"},
                    PanelCase{"Wheel", {"--screenshot", "a.png", "--panel", "wheel"}, "wheel"},
                    PanelCase{"Shop", {"--screenshot", "a.png", "--panel", "shop"}, "shop"},
                    PanelCase{"Calendar", {"--screenshot", "a.png", "--panel", "calendar"}, "calendar"},
                    PanelCase{"Menu", {"--screenshot", "a.png", "--panel", "menu"}, "menu"},
                    PanelCase{"Language", {"--screenshot", "a.png", "--panel", "language"}, "language"},
                    PanelCase{"Settings", {"--screenshot", "a.png", "--panel", "settings"}, "settings"},
                    PanelCase{"Rules", {"--screenshot", "a.png", "--panel", "rules"}, "rules"},
                    PanelCase{"CustomTable", {"--screenshot", "a.png", "--panel", "custom-table"}, "custom-table"},
                    PanelCase{"Profile", {"--screenshot", "a.png", "--panel", "profile"}, "profile"},
                    PanelCase{"Avatars", {"--screenshot", "a.png", "--panel", "avatars"}, "avatars"},
                    PanelCase{"UnknownPanel", {"--screenshot", "a.png", "--panel", "bank"}, ""},
                    PanelCase{"WithoutScreenshot", {"--panel", "quests"}, ""},
                    PanelCase{"AtATable", {"--screenshot", "a.png", "--decks", "3", "--panel", "quests"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  const char* name;
  std::string value;
  // Height is not looked at when width is 0.
  int width, height;  // 0: refused
};

class SizeOption : public testing::TestWithParam<SizeCase> {};

// A size the window can take opens as asked; anything else is refused with
// the sizes that are allowed.
TEST_P(SizeOption, TakesTheSizesTheWindowCanHave) {
  ParseResult r = parse_options({"--size", GetParam().value});
  if (GetParam().width == 0) {
    // The message must state both limits, so changing either one in the parser means changing this
    // text as well.
    EXPECT_NE(r.error.find("from 480x270 to 16384x16384"), std::string::npos) << r.error;
  } else {
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, GetParam().width);
    EXPECT_EQ(r.options.height, GetParam().height);
  }
}

// 480x270 is the lower limit itself and is accepted, so the limit is inclusive. 20000x1000 fails
// on its width alone, being above 16384. 1280x has no height to read and gets the same message as
// a size out of range.
INSTANTIATE_TEST_SUITE_P(Options, SizeOption,
                         testing::Values(SizeCase{"Usual", "1280x720", 1280, 720},
                                         SizeCase{"Tall", "1080x1350", 1080, 1350},
                                         SizeCase{"Smallest", "480x270", 480, 270},
                                         SizeCase{"TooSmall", "320x180", 0, 0},
                                         SizeCase{"TooLarge", "20000x1000", 0, 0},
                                         SizeCase{"NoHeight", "1280x", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::app
