// The PostgreSQL store where it differs from one SQLite file: several
// servers over one database, and a database that restarts under a server.

#include "records/postgres_record_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "records/records_fixture.h"

namespace zorvi::records {
namespace {

using testing::RunningServer;
using testing::ScratchCluster;

class PostgresStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cluster_.ok()) GTEST_SKIP() << "PostgreSQL cannot start here: " << cluster_.error();
  }
  ScratchCluster cluster_;
};

TEST_F(PostgresStore, TwoServersOverOneDatabaseAgree) {
  PostgresRecordStore first_store(cluster_.address(), 4);
  PostgresRecordStore second_store(cluster_.address(), 4);
  RunningServer first(first_store);
  RunningServer second(second_store);

  // The same new record sent to both at once from many clients: stored once,
  // "Registered" exactly once.
  constexpr int kClients = 16;
  std::atomic<int> registered{0}, exist{0}, other{0};
  std::vector<std::thread> clients;
  const PlayerRecord record{"KiteSevens", "Both", "shared-id", ""};
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      auto answer = (c % 2 ? first : second).post("/gameaddplayer", record_json(record));
      if (answer && answer->status == 200 && answer->body == "Registered") ++registered;
      else if (answer && answer->status == 200 && answer->body == "Exist") ++exist;
      else ++other;
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(exist, kClients - 1);
  EXPECT_EQ(other, 0);

  // Written through one, read through the other.
  const PlayerRecord renamed{"KiteSevens", "Renamed", "shared-id", "r@x"};
  EXPECT_EQ(first.post("/gameupdateplayer", record_json(renamed))->body, "Updated");
  EXPECT_EQ(second.post("/gamegetplayer", R"({"FBID":"shared-id"})")->body, "[" + record_json(renamed) + "]");
}

TEST_F(PostgresStore, ADatabaseRestartIsUnavailableThenServedAgain) {
  PostgresRecordStore store(cluster_.address(), 4);
  RunningServer server(store);
  auto add = [&](int i) {
    return server.post("/gameaddplayer", record_json({"KiteSevens", "n", "id-" + std::to_string(i), ""}));
  };
  ASSERT_EQ(add(0)->body, "Registered");

  // A restart between two requests: the connection the database closed is
  // opened anew before the next add is sent, so the add is not lost to it.
  ASSERT_TRUE(cluster_.stop_database());
  ASSERT_TRUE(cluster_.start_database());
  for (int i = 1; i < 5; ++i) EXPECT_EQ(add(i)->body, "Registered") << "request " << i;

  // While it is down the server says so; afterwards it serves again.
  ASSERT_TRUE(cluster_.stop_database());
  for (int i = 5; i < 8; ++i) {
    auto answer = add(i);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503) << answer->body;
  }
  ASSERT_TRUE(cluster_.start_database());
  for (int i = 10; i < 20; ++i) EXPECT_EQ(add(i)->body, "Registered") << "request " << i;
  auto fetched = server.post("/gamegetplayer", R"({"FBID":"id-0"})");
  EXPECT_EQ(fetched->status, 200);
  EXPECT_EQ(store.get("id-6").size(), 0u);  // refused while down, so never stored
}

}  // namespace
}  // namespace zorvi::records
