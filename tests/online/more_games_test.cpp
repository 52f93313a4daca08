/*
 * Runs the list of other games end to end: a local server hands out a sheet and icons, a popup is
 * built, and frames are stepped until rows, icon files or log lines show the outcome. The static
 * flags of MoreGames outlive a popup, so SetUp puts them back before one is made, and tests that
 * open a second popup set them again by hand. The server answers outside the test's thread,
 * reading the sheet text when a request comes in, so a test fills that text first and makes the
 * popup afterwards. Most waits look at two conditions, because a counted request does not yet mean
 * a processed answer.
 */
#include "online/more_games.h"

#include <atomic>
#include <fstream>

#include "online/online_fixture.h"
#include "online/storage_handler.h"

namespace zorvi::game {
namespace {

using nlohmann::json;

// Builds one sheet row with the three members the list reads. The same JSON is served as the sheet
// and later compared with the saved list, so both sides must use these exact keys.
json row(std::string name, std::string package, std::string image) {
  return {{"App_Name", std::move(name)}, {"Package_Name", std::move(package)}, {"Image", std::move(image)}};
}

class MoreGamesTest : public testing_support::OnlineTest {
 protected:
  // The base goes first because it makes the data folder and installs the codec and log sink. The
  // routes follow, and start_server comes last since it writes the server's address into the
  // settings. An empty reachable lets requests through; a test that wants them held back sets its
  // own.
  void SetUp() override {
    OnlineTest::SetUp();
    MoreGames::isLoaded = false;
    MoreGames::startLoading = true;
    MoreGames::reachable = nullptr;
    server_.server().Get("/sheet", [this](const httplib::Request&, httplib::Response& res) {
      ++sheet_hits_;
      // The hit is counted before the failure is decided, so failed requests are part of
      // sheet_hits_. The countdown makes the first few answers fail and the later ones succeed.
      if (sheet_fails_ > 0) {
        --sheet_fails_;
        res.status = 500;
        return;
      }
      res.set_content(sheet_, "application/json");
    });
    // The last part of the path picks the kind of answer. "huge" really sends 50 * 1048576 =
    // 52428800 bytes, while "giant" is only 30 bytes long: its header claims 100000 x 100000
    // pixels, which would need about 40 GB once decoded at four bytes each.
    server_.server().Get(R"(/icon/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++icon_hits_;
      std::string kind = req.matches[1];
      if (kind == "good") res.set_content(testing_support::fake_png(8, 8), "image/png");
      if (kind == "text") res.set_content("<html>not a picture</html>", "text/html");
      if (kind == "huge") res.set_content(std::string(50u << 20, 'x'), "image/png");
      if (kind == "giant") res.set_content(testing_support::fake_png(100000, 100000), "image/png");
      if (kind == "none") res.status = 404;
    });
    start_server();
  }
  // reachable is static, so a function left in it would still decide about requests in later tests
  // of the same process.
  void TearDown() override {
    MoreGames::reachable = nullptr;
    OnlineTest::TearDown();
  }

  // Wraps the rows in the "Sheet1" object that the set-up looks for. Tests of malformed sheets
  // assign sheet_ directly instead.
  void set_rows(const json& rows) { sheet_ = json{{"Sheet1", rows}}.dump(); }

  // A popup as the menu makes it: an object with the list filled in.
  MoreGames* make_popup() {
    engine::GameObject* popup = engine_.create("MoreGamesPopup");
    popup->add_component<engine::CanvasGroup>();
    return fill_more_games(popup);
  }
  // Walks the live children, so during a set-up it returns just the rows made so far. The pointers
  // belong to the popup and must not be used after it is destroyed.
  static std::vector<AppData*> rows_of(MoreGames* games) {
    return games->content->get_components_in_children<AppData>();
  }
  bool icons_settled(MoreGames* games) {
    return engine_.running_sequence_names().empty() && !rows_of(games).empty();
  }

  // Has no lock although the server reads it, so it is set before a popup can send a request.
  std::string sheet_;
  // Atomic because the handlers change them while the test's thread polls them.
  std::atomic<int> sheet_hits_{0}, icon_hits_{0}, sheet_fails_{0};
};

TEST_F(MoreGamesTest, FreshSheetMakesRowsFivePerFrameAndSkipsOwnGame) {
  json rows = json::array();
  // Thirteen rows with number 3 carrying this game's own package leave 12 to show. The batches are
  // games 0, 1, 2, 4, 5, then 6 to 10, then 11 and 12, hence totals of 5, 10 and 12: the skipped
  // row does not use up a place in its batch.
  for (int i = 0; i < 13; ++i)
    rows.push_back(row("Game " + std::to_string(i), i == 3 ? "org.zorvi.game" : "pkg." + std::to_string(i), ""));
  set_rows(rows);
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return !rows_of(games).empty(); }));
  // run_until checks its condition before each frame, so it stops right after the first batch and
  // this entry is that batch alone.
  std::vector<std::size_t> per_frame{rows_of(games).size()};
  while (per_frame.back() < 12) {
    driver_.frame();
    per_frame.push_back(rows_of(games).size());
  }
  EXPECT_EQ(per_frame, (std::vector<std::size_t>{5, 10, 12}));
  EXPECT_TRUE(MoreGames::isLoaded);
  std::vector<AppData*> made = rows_of(games);
  // Ids count the rows shown and not the sheet's rows, which is why the row at index 3 is "Game
  // 4".
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->id, static_cast<int>(i));
  EXPECT_EQ(made[3]->appname, "Game 4");  // game 3 is this one, not listed
  EXPECT_EQ(made[3]->appName->text, "Game 4");
  // The saved list keeps all 13 rows, this game included; the skipping happens when rows are made.
  EXPECT_EQ(StorageHandler().LoadData("App_Data"), rows);
  EXPECT_TRUE(logged("Requesting data"));
  EXPECT_TRUE(logged("Setting Up More Games"));
  run_for_real(0.2);
  EXPECT_EQ(sheet_hits_, 1);  // no second request in the run
}

TEST_F(MoreGamesTest, ErrorIsRetriedAfterAWaitThatGrows) {
  set_rows(json::array({row("A", "a", "")}));
  sheet_fails_ = 2;
  MoreGames* games = make_popup();
  // The server counts the hit before the popup has seen the answer, so isRequested must drop as
  // well before the failure time is taken.
  ASSERT_TRUE(run_until([&] { return sheet_hits_ == 1 && !games->isRequested; }));
  const double failed = engine::Time::unscaled_time();
  // Not asked again at once (an unreachable sheet is not asked for every frame).
  for (int i = 0; i < 24 * 25; ++i) driver_.frame();
  EXPECT_EQ(sheet_hits_, 1);
  ASSERT_TRUE(run_until([&] { return sheet_hits_ == 2 && !games->isRequested; }));
  // Only a lower bound is checked, because a wait ends on a frame and the request then takes time
  // of its own.
  EXPECT_GE(engine::Time::unscaled_time() - failed, MoreGames::kRetrySeconds);
  const double second = engine::Time::unscaled_time();
  ASSERT_TRUE(run_until([&] { return rows_of(games).size() == 1; }, 20));
  EXPECT_GE(engine::Time::unscaled_time() - second, 2 * MoreGames::kRetrySeconds);  // the wait doubled
  EXPECT_EQ(sheet_hits_, 3);
  EXPECT_TRUE(logged("Error: HTTP 500"));
}

TEST_F(MoreGamesTest, NothingRequestedWithoutReachability) {
  // Set after SetUp, which clears it, and before the popup exists, so no frame runs with requests
  // allowed.
  MoreGames::reachable = [] { return false; };
  make_popup();
  run_for_real(0.2);
  EXPECT_EQ(sheet_hits_, 0);
}

TEST_F(MoreGamesTest, SecondVisitShowsTheSavedListWithoutTheNetwork) {
  set_rows(json::array({row("A", "a", ""), row("B", "b", "")}));
  MoreGames* first = make_popup();
  ASSERT_TRUE(run_until([&] { return MoreGames::isLoaded; }));
  // With the server gone, the second popup can get its rows from the saved file alone.
  server_.stop();
  destroy(first->game_object());
  driver_.frame();
  // The menu's exit flow, finding the saved list.
  MoreGames::isLoaded = true;
  MoreGames::startLoading = true;
  MoreGames* second = make_popup();
  driver_.frame();
  driver_.frame();
  ASSERT_EQ(rows_of(second).size(), 2u);  // all at once
  EXPECT_EQ(rows_of(second)[1]->appname, "B");
  // The popup uses up the flag, so a later visit must raise it again to have the list shown.
  EXPECT_FALSE(MoreGames::startLoading);
  EXPECT_EQ(sheet_hits_, 1);
}

TEST_F(MoreGamesTest, IconIsDownloadedOnceThenReadFromItsFile) {
  set_rows(json::array({row("Kite/../Game", "k", server_.url("/icon/good"))}));
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return rows_of(games).size() == 1 && !rows_of(games)[0]->iconSprite.empty(); }));
  AppData* app = rows_of(games)[0];
  EXPECT_EQ(app->appIcon->picture, app->iconSprite);
  ASSERT_TRUE(platform::runtime_picture(app->iconSprite));
  EXPECT_EQ(platform::runtime_picture(app->iconSprite)->width, 8);
  // Waited for separately, since the picture can be on screen before its file has been written.
  // The name holds slashes and dots, so the path has to come from icon_file and not be put
  // together by hand.
  ASSERT_TRUE(run_until([&] { return std::filesystem::exists(AppData::icon_file("Kite/../Game")); }));
  EXPECT_EQ(icon_hits_, 1);

  destroy(games->game_object());
  driver_.frame();
  MoreGames::startLoading = true;
  MoreGames* again = make_popup();
  ASSERT_TRUE(run_until([&] { return rows_of(again).size() == 1; }));
  // Checked as soon as the row exists, with no wait for a picture. The extra frames below would
  // let an unwanted download show up in the count.
  EXPECT_FALSE(rows_of(again)[0]->iconSprite.empty());  // from the file, at once
  run_for_real(0.2);
  EXPECT_EQ(icon_hits_, 1);
}

TEST_F(MoreGamesTest, DamagedIconFileIsDownloadedAgain) {
  std::filesystem::path file = AppData::icon_file("A");
  std::filesystem::create_directories(file.parent_path());
  // The header is a valid 8 x 8 one, but "junk" stands where the codec expects "PIXELS". Reading
  // the header therefore succeeds and decoding fails, which must lead to one download.
  std::ofstream(file, std::ios::binary) << testing_support::fake_png(8, 8, false) << "junk";
  set_rows(json::array({row("A", "a", server_.url("/icon/good"))}));
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return rows_of(games).size() == 1 && !rows_of(games)[0]->iconSprite.empty(); }));
  EXPECT_TRUE(logged("Exceprion: "));
  EXPECT_EQ(icon_hits_, 1);
}

// A path beginning with "/" is served by the local server; anything else is used as the full
// address. log is a part of the line that tells why the icon was refused.
struct BadIcon {
  const char* name;
  const char* path;
  const char* log;
};

class MoreGamesBadIcons : public MoreGamesTest, public ::testing::WithParamInterface<BadIcon> {};

TEST_P(MoreGamesBadIcons, RowKeepsTheTemplateIconAndNothingIsCached) {
  // The server's address is known only once it runs, so the table holds bare paths that are
  // completed here.
  std::string url = std::string(GetParam().path).starts_with("/") ? server_.url(GetParam().path) : GetParam().path;
  set_rows(json::array({row("A", "a", url)}));
  MoreGames* games = make_popup();
  // No picture will arrive to wait for, so the refusal in the log marks the end of the attempt.
  ASSERT_TRUE(run_until([&] { return logged(GetParam().log); })) << GetParam().log;
  AppData* app = rows_of(games).at(0);
  EXPECT_TRUE(app->iconSprite.empty());
  EXPECT_EQ(app->appIcon->picture, "ui/chips");
  EXPECT_FALSE(std::filesystem::exists(AppData::icon_file("A")));
}

// Each case is stopped by a different check: content, answer size, pixel dimensions, HTTP status
// and address scheme. The tiny "giant" answer passes the size limit, so the dimensions in its
// header have to be judged before any pixels are decoded.
INSTANTIATE_TEST_SUITE_P(Icons, MoreGamesBadIcons,
                         ::testing::Values(BadIcon{"NotAPicture", "/icon/text", "not a PNG or JPEG"},
                                           BadIcon{"FiftyMegabytes", "/icon/huge", "answer larger than"},
                                           BadIcon{"TooManyPixels", "/icon/giant", "out of bounds"},
                                           BadIcon{"Missing", "/icon/none", "HTTP 404"},
                                           BadIcon{"FileAddress", "file:///etc/passwd", "not an http or https"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadSheet {
  const char* name;
  std::string body;
  std::size_t rows;  // rows made before the set-up stopped
};

class MoreGamesBadSheets : public MoreGamesTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(MoreGamesBadSheets, SetUpStopsKeepingRowsMadeBefore) {
  sheet_ = GetParam().body;
  MoreGames* games = make_popup();
  // An idle engine alone would also be true before the request, and a hit alone comes before the
  // rows are made, so both are needed.
  ASSERT_TRUE(run_until([&] { return sheet_hits_ == 1 && engine_.running_sequence_names().empty(); }));
  run_for_real(0.1);
  EXPECT_EQ(rows_of(games).size(), GetParam().rows);
  // Stays false even when some rows were made, so a partly shown sheet does not count as loaded.
  EXPECT_FALSE(MoreGames::isLoaded);
  EXPECT_EQ(sheet_hits_, 1);
}

// A row as raw text, so that cases can join it with pieces that do not form a proper sheet.
const std::string kGood = R"({"App_Name":"A","Package_Name":"a","Image":""})";

// Rows are made in order until the first bad one. In RowNotObject a good row, "x" and another good
// row give 1, as the third is never reached; NumberMember has two good rows before the 7 and gives
// 2. NestedDeep is well-formed JSON of 5000 levels and must end just like broken text.
INSTANTIATE_TEST_SUITE_P(
    Sheets, MoreGamesBadSheets,
    ::testing::Values(BadSheet{"NotJson", "<html>oops</html>", 0}, BadSheet{"Array", "[]", 0},
                      BadSheet{"NoSheet1", R"({"Sheet2":[]})", 0}, BadSheet{"Sheet1NotArray", R"({"Sheet1":{}})", 0},
                      BadSheet{"RowNotObject", R"({"Sheet1":[)" + kGood + R"(,"x",)" + kGood + "]}", 1},
                      BadSheet{"MissingMember", R"({"Sheet1":[)" + kGood + R"(,{"App_Name":"B","Image":""}]})", 1},
                      BadSheet{"NumberMember",
                               R"({"Sheet1":[)" + kGood + "," + kGood + R"(,{"App_Name":7,"Package_Name":"b","Image":""}]})",
                               2},
                      BadSheet{"NestedDeep", R"({"Sheet1":)" + std::string(5000, '[') + std::string(5000, ']') + "}", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoreGamesTest, HugeSheetListsABoundedNumberOfRows) {
  json rows = json::array();
  for (int i = 0; i < 100000; ++i) rows.push_back(row("G" + std::to_string(i), "p" + std::to_string(i), ""));
  // One name of 1048576 letters goes in the first row, where it is sure to be within the shown
  // part of the list.
  rows[0]["App_Name"] = std::string(1u << 20, 'N');
  set_rows(rows);
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return MoreGames::isLoaded; }, 60));
  EXPECT_EQ(rows_of(games).size(), MoreGames::kMaxRows);
  EXPECT_EQ(rows_of(games)[0]->appName->text, std::string(AppData::kMaxShownName, 'N') + "…");
  // Common file systems allow 255 bytes in a file name, so a name this long cannot be used as it
  // stands.
  EXPECT_LT(AppData::icon_file(rows[0]["App_Name"]).filename().string().size(), 100u);
  // The limit applies to what is shown; the saved list keeps all 100000 rows.
  EXPECT_EQ(StorageHandler().LoadData("App_Data")->size(), 100000u);
}

TEST_F(MoreGamesTest, OutsideNamesStayInsideTheDataFolder) {
  // The length is given because construction from the bare literal would stop at the NUL and yield
  // just "a".
  std::string with_nul("a\0b", 3);
  json rows = json::array();
  for (std::string name : {std::string("../../escape"), std::string("/etc/passwd"), std::string(".."),
                           std::string("."), with_nul, std::string("tab\tline\nbell\x07"), std::string("App_Data.bin"),
                           std::string("settings.db"), std::string("")})
    rows.push_back(row(name, "p", server_.url("/icon/good")));
  set_rows(rows);
  MoreGames* games = make_popup();
  // Pictures appear before their files are sure to be written, so the wait also asks that no
  // sequence is running. Otherwise the folder could be listed too early.
  ASSERT_TRUE(run_until([&] {
    auto made = rows_of(games);
    return made.size() == rows.size() &&
           std::all_of(made.begin(), made.end(), [](AppData* a) { return !a->iconSprite.empty(); }) &&
           engine_.running_sequence_names().empty();
  }));
  EXPECT_TRUE(files_outside_data().empty());
  std::set<std::filesystem::path> icons;
  for (const auto& e : std::filesystem::directory_iterator(data_ / "more_games")) icons.insert(e.path().filename());
  EXPECT_EQ(icons.size(), rows.size());  // one file each: no two names share one
  // The saved list is the data folder's own file, untouched by a name.
  EXPECT_EQ(StorageHandler().LoadData("App_Data"), rows);
}

TEST_F(MoreGamesTest, IconFolderThatIsALinkIsNotWrittenThrough) {
  std::filesystem::path outside = root_ / "outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(data_);
  // The link is in place before the popup runs, so the icon folder already exists when the first
  // icon is to be saved. Its target lies under root_ and is removed with it.
  std::filesystem::create_directory_symlink(outside, data_ / "more_games");
  set_rows(json::array({row("A", "a", server_.url("/icon/good"))}));
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return logged("is a link, not written through"); }));
  EXPECT_FALSE(rows_of(games)[0]->iconSprite.empty());  // shown all the same
  EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(MoreGamesTest, RowOpensOnlyItsStorePage) {
  // The first package tries to leave the id parameter. Encoded, "&" becomes %26, "=" %3D and "#"
  // %23, and the "%" of "%0a" becomes %25, giving %250a, so it stays text, while the real line
  // break becomes %0A.
  set_rows(json::array({row("A", "x&id=evil#@attacker.test/../\"'<>%0a\n", ""), row("B", "plain.pkg", "")}));
  MoreGames* games = make_popup();
  ASSERT_TRUE(run_until([&] { return rows_of(games).size() == 2; }));
  // One row is opened by a direct call and the other through its button, which also proves that
  // the button is connected.
  rows_of(games)[0]->OnClick();
  driver_.click(rows_of(games)[1]->game_object()->get_component<engine::Button>());
  driver_.frame();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], "https://store.test/details?id=x%26id%3Devil%23%40attacker.test%2F..%2F%22%27%3C%3E%250a%0A");
  EXPECT_EQ(opened_[1], "https://store.test/details?id=plain.pkg");
}

TEST_F(MoreGamesTest, RemovingThePopupStopsItsRequests) {
  sheet_ = "";
  // The delay of 300 ms keeps the request unanswered while the popup is removed.
  server_.server().Get("/slow-sheet", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content("{}", "application/json");
  });
  MoreGames* games = make_popup();
  // Replaced before the first frame, which is when the request goes out; a later change would
  // leave the quick "/sheet" in use.
  games->url = server_.url("/slow-sheet");
  driver_.frame();
  EXPECT_EQ(platform::web_client().pending(), 1u);
  destroy(games->game_object());
  driver_.frame();
  EXPECT_EQ(platform::web_client().pending(), 0u);
}

}  // namespace
}  // namespace zorvi::game
