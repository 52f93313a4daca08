/*
 * Checks the helpers that add, fetch and update a player's record by posting JSON and logging the
 * answer. One handler serves all three addresses, notes what it received and replies with whatever
 * answer_ and status_ hold at that moment. A test sets those two, calls a helper, steps frames
 * until no sequence is running, and then looks at the noted requests and the log.
 */
#include "online/player_records.h"

#include <mutex>

#include "online/online_fixture.h"

namespace zorvi::game {
namespace {

class PlayerRecordsTest : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // The noted text starts with the path, so a single handler is enough to tell the three calls
    // apart.
    for (const char* path : {"/orbitmintv1/gameaddplayer", "/orbitmintv1/gamegetplayer", "/orbitmintv1/gameupdateplayer"})
      server_.server().Post(path, [this](const httplib::Request& req, httplib::Response& res) {
        // The server runs this outside the test's thread, so seen_ is changed under the lock. The
        // tests set status_ and answer_ without it, which is why they do so before sending.
        std::lock_guard lock(mutex_);
        seen_.push_back(req.path + " " + req.get_header_value("Content-Type") + " " + req.body);
        if (status_ != 200) res.status = status_;
        res.set_content(answer_, "text/plain");
      });
    start_server();
    helpers_ = engine_.create("Records");
  }
  // Returns a copy made under the lock, so a caller can index it while the server goes on adding.
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // Also true when nothing has started yet, so call the helper first and wait afterwards.
  bool settled() { return engine_.running_sequence_names().empty(); }

  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::string answer_;
  int status_ = 200;
  engine::GameObject* helpers_ = nullptr;
};

TEST_F(PlayerRecordsTest, AddSendsTheRecordInOrder) {
  auto* add = helpers_->add_component<AddDataHelper>();
  EXPECT_EQ(AddDataHelper::instance, add);
  answer_ = "Exist";
  add->AddNewPlayer();
  ASSERT_TRUE(run_until([&] { return settled(); }));
  ASSERT_EQ(seen().size(), 1u);
  // The whole text is compared, so member order counts: GAME, NAME, FBID, EMAIL, where a default
  // nlohmann object would sort EMAIL first. Values missing from the store are sent as empty
  // strings and are not left out.
  EXPECT_EQ(seen()[0],
            R"(/orbitmintv1/gameaddplayer application/json {"GAME":"KiteSevens","NAME":"","FBID":"","EMAIL":""})");
  EXPECT_TRUE(logged("AddNewPlayer"));
  EXPECT_TRUE(logged("Result: Exist"));
  EXPECT_TRUE(logged("Updating User"));
}

TEST_F(PlayerRecordsTest, AnswerOfOtherCaseIsANewRegistration) {
  store_.set_string("playerName", "Asha \"A\" \\ Rao");
  store_.set_string("fbID", "42");
  // Only the first letter differs from "Exist", which is enough to take the other branch: the
  // comparison respects case. The quotes and backslash in the stored name must arrive escaped.
  answer_ = "exist";
  helpers_->add_component<AddDataHelper>()->AddNewPlayer();
  ASSERT_TRUE(run_until([&] { return settled(); }));
  EXPECT_TRUE(logged("User Registered"));
  EXPECT_FALSE(logged("Updating User"));
  EXPECT_NE(seen().at(0).find(R"("NAME":"Asha \"A\" \\ Rao","FBID":"42")"), std::string::npos) << seen()[0];
}

TEST_F(PlayerRecordsTest, UpdateLogsTheResult) {
  answer_ = "Updated";
  helpers_->add_component<UpdateDataHelper>()->UpdatePlayer();
  ASSERT_TRUE(run_until([&] { return settled(); }));
  // The path is 12 + 17 = 29 characters long, so this looks at the address alone and leaves the
  // content type and body aside.
  EXPECT_EQ(seen().at(0).substr(0, 29), "/orbitmintv1/gameupdateplayer");
  EXPECT_TRUE(logged("Result: Updated"));
}

// Both lists hold parts of lines, and a part counts as found wherever it stands in a line.
struct FetchCase {
  const char* name;
  std::string answer;
  std::vector<std::string> logs;     // lines that must appear
  std::vector<std::string> no_logs;  // and must not
};

class PlayerRecordsFetch : public PlayerRecordsTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(PlayerRecordsFetch, LogsAsTheAnswerSays) {
  answer_ = GetParam().answer;
  // The id contains a quote and a backslash, which would break the body if it were joined without
  // escaping.
  helpers_->add_component<GetDataHelper>()->GetPlayerAllData("a\"b\\c");
  ASSERT_TRUE(run_until([&] { return settled(); }));
  EXPECT_EQ(seen().at(0), R"(/orbitmintv1/gamegetplayer application/json {"FBID":"a\"b\\c"})");
  for (const std::string& l : GetParam().logs) EXPECT_TRUE(logged(l)) << l;
  for (const std::string& l : GetParam().no_logs) EXPECT_FALSE(logged(l)) << l;
}

// An empty answer logs no data line, while the exact word "Error" logs the data line and the
// server error. An array is logged twice, as received and again without its spaces, which shows
// that it was parsed. An object is logged as received and is not taken for an error.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayerRecordsFetch,
    ::testing::Values(FetchCase{"Empty", "", {}, {"Got PLayer All Data"}},
                      FetchCase{"Error", "Error", {"Got PLayer All DataError", "Ther was internal server error !!!"}, {}},
                      FetchCase{"Array", R"([ {"NAME" : "x"} ])",
                                {"Got PLayer All Data[ {", R"([{"NAME":"x"}])"},
                                {"Ther was internal"}},
                      FetchCase{"NotArray", "{\"a\":1}", {"Got PLayer All Data{"}, {"Ther was internal"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerRecordsTest, FailuresOnlyLog) {
  status_ = 500;
  helpers_->add_component<AddDataHelper>()->AddNewPlayer();
  ASSERT_TRUE(run_until([&] { return settled(); }));
  EXPECT_TRUE(logged("HTTP 500"));
  // The 500 answer still has a body, so this shows that the status is judged before the body is
  // used.
  EXPECT_FALSE(logged("Result: "));
  // With the server stopped the next request cannot connect at all, a different failure from an
  // answer with an error status.
  server_.stop();
  helpers_->add_component<GetDataHelper>()->GetPlayerAllData("x");
  ASSERT_TRUE(run_until([&] { return settled(); }));
  EXPECT_TRUE(logged("connect"));
}

TEST_F(PlayerRecordsTest, AddressesComeFromTheSetting) {
  OnlineSettings s = OnlineSettings::get();
  // Changed after SetUp has already set an address, so the three functions must read the setting
  // at each call and not keep an earlier value. Nothing is sent here.
  s.records_base = "http://10.1.2.3:99/orbitmintv1";
  OnlineSettings::set(s);
  EXPECT_EQ(DatabaseHelper::ADDPLAYER(), "http://10.1.2.3:99/orbitmintv1/gameaddplayer");
  EXPECT_EQ(DatabaseHelper::GETPLAYER(), "http://10.1.2.3:99/orbitmintv1/gamegetplayer");
  EXPECT_EQ(DatabaseHelper::UPDATEPLAYER(), "http://10.1.2.3:99/orbitmintv1/gameupdateplayer");
}

}  // namespace
}  // namespace zorvi::game
