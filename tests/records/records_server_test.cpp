// The record server over HTTP, on each store: the three paths as the game
// uses them, values that mean something to SQL, requests refused before
// and after their body is read, writers at once, a failing database.

#include "records/records_server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "records/records_fixture.h"

namespace zorvi::records {
namespace {

using testing::Backend;
using testing::BackendFixture;
using testing::raw_exchange;
using testing::RawAnswer;
using testing::RunningServer;

std::string body_of(const PlayerRecord& record) { return record_json(record); }
// The JSON library escapes the id, so quotes and backslashes in it arrive as plain text. The id
// must be valid UTF-8, since dump() throws on anything else.
std::string fbid_body(const std::string& fbid) { return nlohmann::json{{"FBID", fbid}}.dump(); }

// Fetches an id's records over HTTP and checks the form of the answer on the way. The checks are
// EXPECT because ASSERT needs a void function. An empty result can therefore also mean that no
// answer came, but the test is already marked as failed then.
std::vector<PlayerRecord> records_of(RunningServer& server, const std::string& fbid) {
  auto answer = server.post("/gamegetplayer", fbid_body(fbid));
  EXPECT_TRUE(answer);
  if (!answer) return {};
  EXPECT_EQ(answer->status, 200) << answer->body;
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  std::vector<PlayerRecord> found;
  const auto rows = nlohmann::json::parse(answer->body);
  EXPECT_TRUE(rows.is_array());
  for (const auto& row : rows) {
    // Four members and no more: an extra one fails here, and a missing one makes at() throw below.
    EXPECT_EQ(row.size(), 4u);
    found.push_back(PlayerRecord{row.at("GAME"), row.at("NAME"), row.at("FBID"), row.at("EMAIL")});
  }
  return found;
}

// An ASSERT that fails in here leaves only this function, and the calling test goes on.
void expect_error(const httplib::Result& answer, int status, const std::string& code) {
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, status) << answer->body;
  // Parsed without exceptions: text that is not JSON gives a discarded value, which is not an
  // object, so the next check fails and prints the body.
  const auto body = nlohmann::json::parse(answer->body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << answer->body;
  EXPECT_EQ(body.value("error", ""), code) << answer->body;
  EXPECT_TRUE(body.contains("message"));
}

// Gives these tests a suite name of their own. The instantiation below runs each of them once on
// SQLite and once on PostgreSQL.
class RecordsServerTest : public BackendFixture {};

TEST_P(RecordsServerTest, AddUpdateAndFetchAsTheGameDoes) {
  RunningServer server(store());
  const PlayerRecord first{"KiteSevens", "Asha", "fb-1", "asha@example.in"};

  auto added = server.post("/gameaddplayer", body_of(first));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 200);
  EXPECT_EQ(added->body, "Registered");

  // A second add of the same game and id changes nothing and says "Exist".
  auto again = server.post("/gameaddplayer", body_of({"KiteSevens", "Other", "fb-1", "x@y"}));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, "Exist");
  // The stored name must still be "Asha", not the "Other" of the refused add.
  EXPECT_EQ(records_of(server, "fb-1"), std::vector<PlayerRecord>{first});

  // The email is left empty on purpose: the fetch below expects it empty, so an update replaces a
  // value with nothing instead of keeping the old one.
  const PlayerRecord renamed{"KiteSevens", "Asha R", "fb-1", ""};
  auto updated = server.post("/gameupdateplayer", body_of(renamed));
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->status, 200);
  EXPECT_EQ(updated->body, "Updated");

  // The same id in another game is a record of its own; both come back, in
  // the order of the games.
  const PlayerRecord elsewhere{"Another", "A", "fb-1", ""};
  // Added last, yet expected first below, because "Another" sorts before "KiteSevens". The order
  // of insertion would give the opposite result.
  ASSERT_EQ(server.post("/gameaddplayer", body_of(elsewhere))->body, "Registered");
  EXPECT_EQ(records_of(server, "fb-1"), (std::vector<PlayerRecord>{elsewhere, renamed}));

  EXPECT_TRUE(records_of(server, "fb-unknown").empty());
  // An update does not create what it cannot find: the answer is 404, and the fetch after it still
  // finds nothing.
  expect_error(server.post("/gameupdateplayer", body_of({"KiteSevens", "N", "fb-unknown", ""})), 404, "not_found");
  EXPECT_TRUE(records_of(server, "fb-unknown").empty());
}

// An empty id is a key like any other: the first add registers it, the second finds it, and a
// fetch for "" returns that one record.
TEST_P(RecordsServerTest, NothingStoredIsOneRecordWithEmptyValues) {
  RunningServer server(store());
  const std::string blank = R"({"GAME":"KiteSevens","NAME":"","FBID":"","EMAIL":""})";
  EXPECT_EQ(server.post("/gameaddplayer", blank)->body, "Registered");
  EXPECT_EQ(server.post("/gameaddplayer", blank)->body, "Exist");
  // Compared as text, so the order of the members and the absence of spaces are part of what the
  // game is promised.
  EXPECT_EQ(server.post("/gamegetplayer", R"({"FBID":""})")->body, "[" + blank + "]");
}

// Puts each text into each of the four fields in turn, 9 times 4 or 36 records, and takes every
// one through add, repeated add, update and fetch. A value that was read as SQL would change an
// answer, lose a record or touch the bystander.
TEST_P(RecordsServerTest, SqlMetacharactersInEveryFieldAreStoredAsText) {
  RunningServer server(store());
  const PlayerRecord bystander{"KiteSevens", "B", "bystander", "b@b"};
  ASSERT_EQ(server.post("/gameaddplayer", body_of(bystander))->body, "Registered");

  // The texts cover closing quotes, wildcards, several styles of placeholder, backslash escapes
  // and multi-byte UTF-8. The doubled backslashes are C++ escapes, so "\\x00" sends four ordinary
  // characters and not a zero byte.
  const std::vector<std::string> values = {
      "'; DROP TABLE players; --",
      "\" OR \"1\"=\"1",
      "' OR '1'='1",
      "x'); DELETE FROM players WHERE ('a'='a",
      "%_*?[]\\",
      "$1 $2 ?1 :name @p",
      "\\'; SELECT pg_sleep(5); --",
      "E'\\x00' || chr(0)",
      "\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\x9F '\" \xF0\x9F\x83\x8F",
  };
  int n = 0;
  for (const std::string& value : values) {
    for (int field = 0; field < 4; ++field) {
      // A new id on each turn keeps the first add from answering "Exist". Where the id is the
      // field under test, the value itself replaces it, which happens once per value.
      const std::string id = "id-" + std::to_string(n++);
      PlayerRecord record{"KiteSevens", "name", id, "e@x"};
      std::string* target[] = {&record.GAME, &record.NAME, &record.FBID, &record.EMAIL};
      *target[field] = value;
      SCOPED_TRACE(value + " in field " + std::to_string(field));
      ASSERT_EQ(server.post("/gameaddplayer", body_of(record))->body, "Registered");
      EXPECT_EQ(server.post("/gameaddplayer", body_of(record))->body, "Exist");
      // Only the name changes, because game and id are what the update finds the record by.
      record.NAME += " 2";
      ASSERT_EQ(server.post("/gameupdateplayer", body_of(record))->body, "Updated");
      // Exactly one record may come back: an id such as "%_*?[]\" must match itself and not act as
      // a pattern over the other ids.
      EXPECT_EQ(records_of(server, record.FBID), std::vector<PlayerRecord>{record});
    }
  }
  EXPECT_EQ(records_of(server, "bystander"), std::vector<PlayerRecord>{bystander});
}

// Sends 16 times 25, or 400, requests from 16 threads. Each client keeps to its own id and waits
// for each answer, so its last write decides and every id must end with the name "n24".
TEST_P(RecordsServerTest, WritersAtOnceAreAllStored) {
  RunningServer server(store());
  constexpr int kClients = 16;
  constexpr int kEach = 25;
  // Counted from all client threads, hence atomic; the checks themselves run on the main thread
  // after the joins.
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.port());
      for (int i = 0; i < kEach; ++i) {
        const PlayerRecord record{"KiteSevens", "n" + std::to_string(i), "c" + std::to_string(c), ""};
        // The add has to come first, since an update of an id that is not stored is answered with
        // 404. This client takes the full path, base included.
        const char* path = i == 0 ? "/orbitmintv1/gameaddplayer" : "/orbitmintv1/gameupdateplayer";
        auto answer = client.Post(path, body_of(record), "application/json");
        if (!answer || answer->status != 200) ++failures;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(failures, 0);
  for (int c = 0; c < kClients; ++c) {
    const std::string id = "c" + std::to_string(c);
    EXPECT_EQ(records_of(server, id),
              (std::vector<PlayerRecord>{{"KiteSevens", "n" + std::to_string(kEach - 1), id, ""}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, RecordsServerTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::backend_name);

// Requests refused, each with its status and error code; the store is not
// touched by any of them.
struct RefusedRequest {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // The complete text for the socket, head and body, so that a case can send what an ordinary HTTP
  // client would not.
  std::string request;
  int status;
  const char* code;
};

// `headers` goes in unchanged, so each header in it must end with its own CRLF; an empty string
// leaves out the content type. Chunked cases and the GET turn `with_length` off.
std::string request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& headers = "Content-Type: application/json\r\n", bool with_length = true) {
  std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
  if (with_length) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

// Acceptable as an add, so a case that sends it is refused for whatever else it changes. Its id
// "f" is the one the test looks for in the store afterwards.
const std::string kGood = R"({"GAME":"KiteSevens","NAME":"n","FBID":"f","EMAIL":""})";
const std::string kTenMegabytes(10 * 1024 * 1024, ' ');

// Sends the body as a single chunk: its size in hexadecimal, the data, then a chunk of size 0 as
// the end. For the ten megabytes the size line reads "a00000".
std::string chunked(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// Keeps failure messages to the case's name instead of a dump of the struct's bytes.
void PrintTo(const RefusedRequest& r, std::ostream* out) { *out << r.name; }

class RefusedRequestTest : public ::testing::TestWithParam<RefusedRequest> {};

TEST_P(RefusedRequestTest, AnsweredWithAJsonError) {
  // The order of these three matters: they are destroyed in reverse, so the server goes before the
  // store it uses, and the store before the folder with its file.
  testing::TempDir dir;
  SqliteRecordStore store(dir.path / "records.db");
  RunningServer server(store);
  const RawAnswer answer = raw_exchange(server.port(), GetParam().request);
  EXPECT_EQ(answer.status, GetParam().status) << answer.body;
  const auto body = nlohmann::json::parse(answer.body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << answer.body;
  EXPECT_EQ(body.value("error", ""), GetParam().code) << answer.body;
  EXPECT_FALSE(body.value("message", "").empty());
  // Asks the store directly, so the check does not depend on the server under test.
  EXPECT_TRUE(store.get("f").empty());
  // The server still serves.
  EXPECT_EQ(server.post("/gameaddplayer", kGood)->status, 200);
}

const std::string kAdd = "/orbitmintv1/gameaddplayer";
const std::string kGet = "/orbitmintv1/gamegetplayer";
const std::string kUpdate = "/orbitmintv1/gameupdateplayer";

// Some cases break two rules at once and so fix which check wins. ChunkedTenMegabytes expects 411
// and not 413, and TenMegabytes, which is only spaces, expects 413 and not 400. ClaimsTenGigabytes
// states 10 * 1024^3 bytes but sends only the short record, so the answer has to come from the
// stated length without waiting for the rest. GetWithARecord sends a good record to a path that
// accepts the id alone.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequestTest,
    ::testing::Values(
        RefusedRequest{"UnknownPath", request("POST", "/orbitmintv1/gamedeleteplayer", kGood), 404, "not_found"},
        RefusedRequest{"PathOutsideTheBase", request("POST", "/gameaddplayer", kGood), 404, "not_found"},
        RefusedRequest{"Get", request("GET", kGet, "", "", false), 405, "method_not_allowed"},
        RefusedRequest{"Put", request("PUT", kAdd, kGood), 405, "method_not_allowed"},
        RefusedRequest{"FormBody", request("POST", kAdd, kGood, "Content-Type: application/x-www-form-urlencoded\r\n"),
                       415, "unsupported_media_type"},
        RefusedRequest{"NoContentType", request("POST", kAdd, kGood, ""), 415, "unsupported_media_type"},
        RefusedRequest{"OtherCharset", request("POST", kAdd, kGood, "Content-Type: application/json; charset=latin1\r\n"),
                       415, "unsupported_media_type"},
        RefusedRequest{"Gzipped", request("POST", kAdd, kGood, "Content-Type: application/json\r\nContent-Encoding: gzip\r\n"),
                       415, "unsupported_media_type"},
        RefusedRequest{"Chunked",
                       request("POST", kAdd, chunked(kGood),
                               "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", false),
                       411, "length_required"},
        RefusedRequest{"ChunkedTenMegabytes",
                       request("POST", kAdd, chunked(kTenMegabytes),
                               "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", false),
                       411, "length_required"},
        RefusedRequest{"TenMegabytes", request("POST", kAdd, kTenMegabytes), 413, "too_large"},
        RefusedRequest{"TenMegabytesOfJson",
                       request("POST", kUpdate, R"({"GAME":"G","NAME":")" + kTenMegabytes + R"(","FBID":"f","EMAIL":""})"),
                       413, "too_large"},
        RefusedRequest{"ClaimsTenGigabytes",
                       "POST " + kAdd + " HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
                       "Content-Length: 10737418240\r\n\r\n" + kGood,
                       413, "too_large"},
        RefusedRequest{"MalformedJson", request("POST", kAdd, R"({"GAME":"KiteSevens",)"), 400, "bad_request"},
        RefusedRequest{"WrongType", request("POST", kAdd, R"({"GAME":"KiteSevens","NAME":1,"FBID":"f","EMAIL":""})"),
                       400, "bad_request"},
        RefusedRequest{"UnknownField",
                       request("POST", kAdd, R"({"GAME":"KiteSevens","NAME":"n","FBID":"f","EMAIL":"","ADMIN":"1"})"),
                       400, "bad_request"},
        RefusedRequest{"GetWithARecord", request("POST", kGet, kGood), 400, "bad_request"},
        RefusedRequest{"EmptyBody", request("POST", kUpdate, ""), 400, "bad_request"}),
    [](const ::testing::TestParamInfo<RefusedRequest>& info) { return std::string(info.param.name); });

// A store whose database is gone.
class FailingStore final : public RecordStore {
 public:
  // The path in this message is the bait: the test searches the answers for "secret", and add is
  // the call its first request reaches.
  AddResult add(const PlayerRecord&) override { throw StoreError("SQLite: disk I/O error at /secret/path"); }
  UpdateResult update(const PlayerRecord&) override { throw StoreError("SQLite: disk I/O error"); }
  std::vector<PlayerRecord> get(const std::string&) override { throw StoreError("SQLite: disk I/O error"); }
  std::string describe() const override { return "failing"; }
};

TEST(RecordsServerFailures, DatabaseFailureIsUnavailableNotSuccess) {
  FailingStore store;
  std::vector<std::string> logged;
  std::mutex mutex;
  // The server may log from a thread of its own, hence the lock. The line is copied because a
  // string_view does not own its text.
  RecordsServer server(store, {}, [&](std::string_view line) {
    std::lock_guard lock(mutex);
    logged.emplace_back(line);
  });
  // Binding comes before the thread starts, so the port is known here; the wait below then holds
  // the client back until requests can be answered.
  const int port = server.bind();
  std::thread serving([&] { server.serve(); });
  server.wait_until_serving();
  httplib::Client client("127.0.0.1", port);
  // One request for each store operation, since each path has to turn the exception into 503 by
  // itself.
  for (const auto& [path, body] : {std::pair{kAdd, kGood}, {kUpdate, kGood}, {kGet, std::string(R"({"FBID":"f"})")}}) {
    auto answer = client.Post(path.c_str(), body, "application/json");
    expect_error(answer, 503, "unavailable");
    // The cause goes to the log, not to the client.
    EXPECT_EQ(answer->body.find("secret"), std::string::npos);
  }
  server.stop();
  serving.join();
  // One log line for each failed request. The list is read without the lock only after serve() has
  // returned and its thread is joined.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("disk I/O error"), std::string::npos);
}

// A stop that comes before serve() must be remembered. If it were lost, serve() would block on
// this thread and the test would hang.
TEST(RecordsServerFailures, StopBeforeServingReturnsAtOnce) {
  testing::TempDir dir;
  SqliteRecordStore store(dir.path / "records.db");
  RecordsServer server(store, {});
  server.bind();
  server.stop();
  server.serve();  // returns without serving
}

}  // namespace
}  // namespace zorvi::records
