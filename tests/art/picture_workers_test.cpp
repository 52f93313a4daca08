/*
 * Exercises the background picture workers through their public calls, and the parser that turns a
 * picture list into jobs. Worker tests queue jobs, then poll, because drawing happens on other
 * threads and finished results wait until someone takes or claims them. The decks folder they pass
 * does not exist, so a card job must come back as an error while other pictures still draw. Parser
 * tests compare whole job lists, or look for the reason in the error text.
 */
#include "art/picture_workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>
#include <thread>

namespace zorvi::art {
namespace {

// Polls until at least `count` results are in and the workers are idle. Waiting for idle as well
// lets a surplus result, such as a duplicate drawn twice, show up in the size. If fewer than
// `count` ever arrive, this does not return.
std::vector<PictureResult> wait_for_all(PictureWorkers& w, std::size_t count) {
  std::vector<PictureResult> all;
  while (all.size() < count || !w.idle()) {
    for (auto& r : w.take_finished()) all.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A job may finish between the take in the loop and the idle() check, so one more take collects
  // it.
  for (auto& r : w.take_finished()) all.push_back(std::move(r));
  return all;
}

TEST(PictureWorkers, DrawsEachJobOnceAndReportsFailures) {
  PictureWorkers workers("/nonexistent/carddecks", 2);
  workers.request({"bg/0", 64, 36});
  // Same id and size as the line above: four requests must give three results.
  workers.request({"bg/0", 64, 36});
  workers.request({"avatar/3", 32, 32});
  workers.request({"card/face/0/0", 40, 60});  // no decks there
  const auto all = wait_for_all(workers, 3);
  ASSERT_EQ(all.size(), 3u);
  for (const auto& r : all) {
    if (r.job.id == "card/face/0/0") {
      EXPECT_TRUE(r.pixels.empty());
      EXPECT_NE(r.error.find("kdegames-card-data-kf5"), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(r.pixels.width, r.job.width) << r.job.id;
      EXPECT_TRUE(r.error.empty()) << r.error;
    }
  }
}

// A claimed job is either handed over or left to the caller, never both
// and never lost: what claim() does not return, the workers do not draw.
TEST(PictureWorkers, ClaimHandsOverOrLeavesTheJobToTheCaller) {
  PictureWorkers workers("/nonexistent/carddecks", 1);
  workers.request({"table/0", 960, 540});
  workers.request({"badge/1", 64, 64});
  // With one worker, the badge may or may not have been started by now, so both outcomes are
  // accepted and told apart below.
  const auto badge = workers.claim({"badge/1", 64, 64});
  while (!workers.idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto table = workers.claim({"table/0", 960, 540});
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->pixels.width, 960);
  const auto rest = workers.take_finished();
  if (badge)
    EXPECT_EQ(badge->pixels.width, 64);
  else
    EXPECT_TRUE(rest.empty()) << "the badge was drawn after the caller took it over";
  EXPECT_FALSE(workers.claim({"bg/1", 10, 10}).has_value()) << "never asked for";
}

TEST(PictureWorkers, StopsWithWorkStillQueued) {
  auto workers = std::make_unique<PictureWorkers>("/nonexistent/carddecks", 1);
  // Differing widths, 400 to 419, make these twenty distinct jobs rather than repeats of one.
  for (int i = 0; i < 20; ++i) workers->request({"bg/1", 400 + i, 300});
  workers.reset();  // must neither hang nor crash
  SUCCEED();
}

TEST(PictureList, GivesEachIdAtEachSizeInOrder) {
  std::string error;
  // Mixes a comment line, a blank line, a trailing comment, a leading tab and a CRLF ending. Two
  // sizes after bg/0 give two jobs, and the range 1-3 gives three.
  auto jobs = parse_picture_list("# pictures\n\nbg/0 1280x720 1920x1080  # the menu's\n\tbadge/1-3 40x40\r\n", &error);
  ASSERT_TRUE(jobs) << error;
  const std::vector<PictureJob> want = {
      {"bg/0", 1280, 720}, {"bg/0", 1920, 1080}, {"badge/1", 40, 40}, {"badge/2", 40, 40}, {"badge/3", 40, 40}};
  EXPECT_EQ(*jobs, want);
}

struct BadList {
  const char* name;
  const char* text;
  const char* says;
};
// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const BadList& b, std::ostream* os) { *os << b.name; }
class BadPictureListTest : public testing::TestWithParam<BadList> {};

TEST_P(BadPictureListTest, IsRefusedNamingItsLine) {
  std::string error;
  EXPECT_FALSE(parse_picture_list(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadPictureListTest,
    testing::Values(BadList{"NoSize", "bg/0 10x10\nbg/1\n", "line 2: no size"},
                    BadList{"UnknownId", "ui/nothing 10x10", "no picture ui/nothing"},
                    BadList{"RangeBeyondTheSet", "card/face/0/50-53 10x10", "no picture card/face/0/53"},
                    BadList{"RangeBackwards", "badge/4-1 10x10", "bad range"},
                    BadList{"SizeWithoutHeight", "bg/0 10x", "bad size 10x"},
                    BadList{"ZeroSize", "bg/0 0x10", "bad size 0x10"},
                    BadList{"SizeTooLarge", "bg/0 9000x10", "bad size 9000x10"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::art
