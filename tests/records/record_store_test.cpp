// Choosing the store, and a connection string's password kept out of what is
// printed.

#include "records/record_store.h"

#include <gtest/gtest.h>

#include "records/records_fixture.h"
#include "records/sqlite_record_store.h"

namespace zorvi::records {
namespace {

struct Hidden {
  const char* name;
  const char* address;
  const char* shown;
};

class HidePassword : public ::testing::TestWithParam<Hidden> {};

TEST_P(HidePassword, ShowsEverythingButThePassword) {
  EXPECT_EQ(hide_password(GetParam().address), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HidePassword,
    ::testing::Values(
        Hidden{"UserAndPassword", "postgresql://zorvi:s3cret@db.example:5432/records",
               "postgresql://zorvi:***@db.example:5432/records"},
        Hidden{"PasswordWithAt", "postgresql://zorvi:p@ss@db/records", "postgresql://zorvi:***@db/records"},
        Hidden{"NoPassword", "postgresql://zorvi@db/records", "postgresql://zorvi@db/records"},
        Hidden{"NoUser", "postgres://db:5432/records", "postgres://db:5432/records"},
        Hidden{"PasswordParameter", "postgresql:///records?host=/run/pg&password=s3cret&user=z",
               "postgresql:///records?host=/run/pg&password=***&user=z"},
        Hidden{"BothForms", "postgresql://u:one@h/d?password=two", "postgresql://u:***@h/d?password=***"},
        Hidden{"AtInTheQuery", "postgresql://h/d?options=a@b", "postgresql://h/d?options=a@b"}),
    [](const ::testing::TestParamInfo<Hidden>& info) { return std::string(info.param.name); });

TEST(OpenStore, PostgresOnlyForItsSchemes) {
  EXPECT_TRUE(is_postgres_address("postgresql://h/d"));
  EXPECT_TRUE(is_postgres_address("postgres://h/d"));
  EXPECT_FALSE(is_postgres_address("records.db"));
  EXPECT_FALSE(is_postgres_address("./postgresql:/x"));
}

TEST(OpenStore, RefusedConnectionSaysSoWithoutThePassword) {
  // libpq quotes a malformed address whole in its message, password and all.
  for (const char* address : {"postgresql://zorvi:s3cret@127.0.0.1:1/records?password=0ther&connect_timeout=5",
                              "postgresql://zorvi:s3cret@[::1/records", "postgresql://zorvi:s3cret@h:notaport/d",
                              "postgresql://zorvi:s3%63ret@127.0.0.1:notaport/d?password=0ther"}) {
    try {
      open_store(address, 1);
      ADD_FAILURE() << "a store opened at " << address;
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("cannot connect"), std::string::npos) << message;
      EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
      EXPECT_EQ(message.find("s3%63ret"), std::string::npos) << message;
      EXPECT_EQ(message.find("0ther"), std::string::npos) << message;
    }
  }
}

TEST(SqliteStore, RecordsStayAfterReopening) {
  testing::TempDir dir;
  const PlayerRecord record{"KiteSevens", "A", "f", "e"};
  {
    SqliteRecordStore store(dir.path / "r.db");
    EXPECT_EQ(store.add(record), AddResult::Added);
  }
  SqliteRecordStore again(dir.path / "r.db");
  EXPECT_EQ(again.get("f"), std::vector<PlayerRecord>{record});
  EXPECT_EQ(again.add(record), AddResult::Exists);
}

TEST(SqliteStore, ANewFileIsTheOwnersOnly) {
  testing::TempDir dir;
  {
    SqliteRecordStore store(dir.path / "r.db");
    store.add({"KiteSevens", "A", "f", "a@b"});
    for (const char* name : {"r.db", "r.db-wal", "r.db-shm"}) {
      const auto mode = std::filesystem::status(dir.path / name).permissions();
      EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
          << name;
    }
  }
}

TEST(SqliteStore, AFileThatIsNotADatabaseIsRefused) {
  testing::TempDir dir;
  const auto file = dir.path / "r.db";
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("this is not a database, but it is long enough to be read as one\n", out);
    std::fclose(out);
  }
  EXPECT_THROW(SqliteRecordStore store(file), StoreError);
}

}  // namespace
}  // namespace zorvi::records
