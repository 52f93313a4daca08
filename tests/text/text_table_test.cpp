/*
 * Checks how a JSON string table is parsed and loaded: either it is accepted, or it is refused
 * with an error. Damaged texts go straight to parse_text_table, while other tests load files, some
 * through a path override and a log sink that outlive a test and so are reset by the fixture. One
 * test reads the game's own table and checks its entries.
 */
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"

namespace zorvi::game {
namespace {

struct DamagedCase {
  // Also used as the test's name suffix, which GoogleTest requires to be unique in the suite and
  // made of letters, digits or underscores.
  const char* name;
  const char* json;
  const char* reason;  // part of the error
};

class DamagedTableTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTableTest, IsRefusedAsAWhole) {
  TextTable t = parse_text_table(GetParam().json, "strings.json");
  EXPECT_FALSE(t.loaded);
  EXPECT_TRUE(t.entries.empty());
  EXPECT_NE(t.error.find(GetParam().reason), std::string::npos) << t.error;
  // Searching backwards from position 0 can match only at the start, so this requires the error to
  // begin with the file's name.
  EXPECT_EQ(t.error.rfind("strings.json", 0), 0u) << t.error;
}

constexpr const char* kGoodEntry = R"({"Key":"a","ValueE":"A","ValueH":"अ","ValueG":"અ"})";

// BadUtf8 is an ordinary literal because a raw string would keep \xff as four characters instead
// of one invalid byte. LaterEntryBad has a good entry 0 and a bad entry 1, which shows that
// entries already parsed are dropped too.
INSTANTIATE_TEST_SUITE_P(
    Text, DamagedTableTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "not JSON"},
        DamagedCase{"NotJson", "Key,ValueE\nplay,Play\n", "not JSON"},
        DamagedCase{"CutShort", R"([{"Key":"a","ValueE":"A")", "not JSON"},
        DamagedCase{"BadUtf8", "[{\"Key\":\"a\",\"ValueE\":\"\xff\",\"ValueH\":\"\",\"ValueG\":\"\"}]", "not JSON"},
        DamagedCase{"ObjectNotArray", R"({"play":{"ValueE":"Play"}})", "not an array"},
        DamagedCase{"EntryNotObject", R"([["a","A","अ","અ"]])", "entry 0: not an object"},
        DamagedCase{"MissingMember", R"([{"Key":"a","ValueE":"A","ValueH":"अ"}])", "has no \"ValueG\""},
        DamagedCase{"NumberValue", R"([{"Key":"a","ValueE":5,"ValueH":"","ValueG":""}])", "\"ValueE\" is not a string"},
        DamagedCase{"NullKey", R"([{"Key":null,"ValueE":"","ValueH":"","ValueG":""}])", "\"Key\" is not a string"},
        DamagedCase{"LaterEntryBad",
                    R"([{"Key":"a","ValueE":"A","ValueH":"अ","ValueG":"અ"},{"Key":"b","ValueE":"B","ValueH":[],"ValueG":""}])",
                    "entry 1: \"ValueH\" is not a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTableTest, KeepsEntriesInFileOrderWithDuplicatesAndExtraMembers) {
  // The second entry repeats key "a" and adds a numeric "note"; the parser accepts both, and
  // uniqueness is checked only for the game's own table below.
  TextTable t = parse_text_table(
      std::string("[") + kGoodEntry + R"(,{"Key":"a","ValueE":"second","ValueH":"","ValueG":"","note":1}])");
  ASSERT_TRUE(t.loaded) << t.error;
  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.entries[0].ValueH, "अ");
  EXPECT_EQ(t.entries[1].ValueE, "second");
  EXPECT_TRUE(parse_text_table("[]").loaded);
}

TEST(TextTableTest, AMissingFileIsRefusedNotThrown) {
  TextTable t = load_text_table("/nonexistent/strings.json");
  EXPECT_FALSE(t.loaded);
  EXPECT_NE(t.error.find("cannot be read"), std::string::npos);
}

// The game's own table: found from the test executable, every entry
// complete, keys unique, and no Latin letters left in Hindi or Gujarati.
TEST(AuthoredTextTableTest, IsFoundAndComplete) {
  // An empty path drops any override, so the lookup itself is tested.
  set_text_table_path({});
  std::filesystem::path path = text_table_path();
  ASSERT_FALSE(path.empty());
  // Canonical paths resolve links and ".." parts, so two spellings of the same file compare equal.
  EXPECT_EQ(std::filesystem::canonical(path),
            std::filesystem::canonical(std::filesystem::path(ZORVI_SOURCE_DIR) / "assets/text/strings.json"));
  TextTable t = load_text_table(path);
  ASSERT_TRUE(t.loaded) << t.error;
  std::set<std::string> keys;
  for (const auto& e : t.entries) {
    SCOPED_TRACE(e.Key);
    EXPECT_TRUE(keys.insert(e.Key).second) << "twice";
    EXPECT_FALSE(e.ValueE.empty());
    EXPECT_FALSE(e.ValueH.empty());
    EXPECT_FALSE(e.ValueG.empty());
    // The check goes byte by byte, which works for UTF-8: characters outside ASCII use only bytes
    // from 0x80 up, so a byte in the letter ranges is a real Latin letter.
    for (const std::string* v : {&e.ValueH, &e.ValueG})
      for (char c : *v) EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << *v;
  }
  for (const char* needed : {"reward_message", "play", "custom_table", "boot", "coins", "settings", "sound",
                             "language_english", "language_hindi", "language_gujarati", "profile", "name",
                             "avatar", "games_played", "games_won", "back", "close", "exit_question", "rate",
                             "later", "not_enough_coins", "score_board", "how_to_play"})
    EXPECT_TRUE(keys.count(needed)) << needed;
}

class TablePathTest : public ::testing::Test {
 protected:
  // The sink must go before the next test, since it may hold a reference to a local of the
  // finished test body.
  void TearDown() override {
    set_text_table_path({});
    engine::Log::set_sink({});
    engine::Log::set_enabled(was_on_);
  }
  std::filesystem::path write(const std::string& text) {
    // The running test's name is part of the file name, so different tests do not overwrite each
    // other's file.
    auto p = std::filesystem::temp_directory_path() /
             ("zorvi-strings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(p) << text;
    files_.push_back(p);
    return p;
  }
  ~TablePathTest() override {
    for (auto& f : files_) std::filesystem::remove(f);
  }
  // Read while the fixture is constructed, before a test body can switch logging on.
  bool was_on_ = engine::Log::enabled();
  std::vector<std::filesystem::path> files_;
};

TEST_F(TablePathTest, ADamagedFileGivesAnEmptyTableAndOneLogLine) {
  std::vector<std::string> lines;
  engine::Log::set_enabled(true);
  engine::Log::set_sink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  set_text_table_path(write("not a table"));
  const TextTable& t = reload_text_table();
  EXPECT_FALSE(t.loaded);
  EXPECT_TRUE(t.entries.empty());
  authored_text_table();  // kept: not read (or logged) again
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not JSON"), std::string::npos) << lines[0];
}

TEST_F(TablePathTest, AFileFarTooLargeIsNotRead) {
  // 5u << 20 is 5,242,880 spaces, past 4 MB whether counted in powers of two or ten.
  std::string big = "[" + std::string(5u << 20, ' ') + "]";  // valid JSON, but no table is this large
  TextTable t = load_text_table(write(big));
  EXPECT_FALSE(t.loaded);
  EXPECT_NE(t.error.find("larger than 4 MB"), std::string::npos) << t.error;
}

TEST_F(TablePathTest, TheOverrideIsRead) {
  set_text_table_path(write(std::string("[") + kGoodEntry + "]"));
  // A table once read is kept, so the new path is followed by an explicit reload.
  const TextTable& t = reload_text_table();
  ASSERT_TRUE(t.loaded) << t.error;
  ASSERT_EQ(t.entries.size(), 1u);
  EXPECT_EQ(t.entries[0].ValueG, "અ");
}

}  // namespace
}  // namespace zorvi::game
