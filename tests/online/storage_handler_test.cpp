/*
 * Checks that JSON arrays are saved to and loaded from a file in the data folder whole or not at
 * all. Tests go around StorageHandler to plant damaged files, a FIFO or a link in the file's
 * place, and to read the raw bytes it leaves behind. LoadData reports failure by returning
 * nothing, so the log is what separates a file that was never saved from one that could not be
 * used.
 */
#include "online/storage_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "online/online_fixture.h"

namespace zorvi::game {
namespace {

using nlohmann::json;

class StorageHandlerTest : public testing_support::OnlineTest {
 protected:
  // Reads the bytes without LoadData, so the exact text can be compared. A missing file gives an
  // empty string.
  std::string content() const {
    std::ifstream in(data_ / "App_Data.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The base fixture only names the data folder, so it has to be created before a file can be put
  // there.
  void write(const std::string& text) {
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "App_Data.bin", std::ios::binary) << text;
  }
  // Made after SetUp, so that it takes the test's data folder.
  StorageHandler storage_{"/nonexistent"};
  void SetUp() override {
    OnlineTest::SetUp();
    // The member was built before the base set ZORVI_DATA_DIR, so it is replaced here, after that
    // call.
    storage_ = StorageHandler();
  }
};

TEST_F(StorageHandlerTest, NeverSavedIsNoneWithoutALog) {
  EXPECT_FALSE(storage_.LoadData("App_Data"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(StorageHandlerTest, ShorterSaveLeavesNothingOfTheLonger) {
  storage_.SaveData(json::array({{{"App_Name", "One"}}, {{"App_Name", "Two"}}, {{"App_Name", "Three"}}}), "App_Data");
  EXPECT_TRUE(logged("Creating new file"));
  // The new text is much shorter than the old, so writing over the old bytes without cutting the
  // file would leave a tail and break the JSON.
  storage_.SaveData(json::array({{{"App_Name", "Ü"}}}), "App_Data");
  EXPECT_TRUE(logged("Writing in Existing file"));
  EXPECT_EQ(content(), R"([{"App_Name":"Ü"}])");
  EXPECT_EQ(storage_.LoadData("App_Data"), json::array({{{"App_Name", "Ü"}}}));
  // No temporary file stays beside it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(data_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

struct BadFile {
  const char* name;
  std::string text;
};

class StorageHandlerBadFiles : public StorageHandlerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StorageHandlerBadFiles, LoadAsNoneAndLog) {
  write(GetParam().text);
  EXPECT_FALSE(storage_.LoadData("App_Data"));
  EXPECT_TRUE(logged("Excption : "));
}

// Object and Number are valid JSON but not arrays. Empty is a file of no bytes, which is logged as
// an error, unlike a file that does not exist. The bytes ff and fe never occur in UTF-8, and
// NestedDeep is well-formed but 100000 levels deep.
INSTANTIATE_TEST_SUITE_P(Files, StorageHandlerBadFiles,
                         ::testing::Values(BadFile{"Object", R"({"Sheet1":[]})"}, BadFile{"NotJson", "[{\"a\":"},
                                           BadFile{"Empty", ""}, BadFile{"Number", "42"},
                                           BadFile{"NotUtf8", "[\"\xff\xfe\"]"},
                                           BadFile{"NestedDeep", std::string(100000, '[') + std::string(100000, ']')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageHandlerTest, FifoInItsPlaceDoesNotHang) {
  std::filesystem::create_directories(data_);
  ASSERT_EQ(::mkfifo((data_ / "App_Data.bin").c_str(), 0600), 0);
  EXPECT_FALSE(storage_.LoadData("App_Data"));  // would block for ever on an open for reading
  EXPECT_TRUE(logged("not a regular file"));
}

TEST_F(StorageHandlerTest, SymlinkIsNeitherFollowedNorWrittenThrough) {
  std::filesystem::create_directories(data_);
  std::filesystem::path outside = root_ / "outside.json";
  std::ofstream(outside) << "[1,2,3]";
  std::filesystem::create_symlink(outside, data_ / "App_Data.bin");
  EXPECT_FALSE(storage_.LoadData("App_Data"));
  // The save has to replace the link itself, as a rename onto its name does; opening the name for
  // writing would change the file outside.
  storage_.SaveData(json::array({4}), "App_Data");
  std::ifstream in(outside);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "[1,2,3]");  // the file outside is untouched
  EXPECT_FALSE(std::filesystem::is_symlink(data_ / "App_Data.bin"));
  EXPECT_EQ(storage_.LoadData("App_Data"), json::array({4}));
}

TEST_F(StorageHandlerTest, UnwritableFolderIsLogged) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  std::filesystem::create_directories(data_);
  // Without write permission no new file can be created in the folder, though it can still be
  // listed and entered.
  std::filesystem::permissions(data_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  storage_.SaveData(json::array({1}), "App_Data");
  // Given back before the check, so that TearDown can empty the folder whatever the result.
  std::filesystem::permissions(data_, std::filesystem::perms::owner_all);
  EXPECT_TRUE(logged("Excption : "));
}

TEST_F(StorageHandlerTest, NamesThatAreNotPlainAreRefused) {
  for (const char* name : {"../App_Data", "a/b", "", ".hidden"}) {
    // Cleared for each name, so that an earlier refusal cannot stand in for this one.
    log_.clear();
    storage_.SaveData(json::array({1}), name);
    EXPECT_TRUE(logged("Excption : ")) << name;
    EXPECT_FALSE(storage_.LoadData(name)) << name;
  }
  EXPECT_TRUE(files_outside_data().empty());
}

TEST_F(StorageHandlerTest, ConcurrentReaderSeesOldOrNewWhole) {
  json small = json::array({1});
  json big = json::array();
  for (int i = 0; i < 5000; ++i) big.push_back("row " + std::to_string(i));
  // Saved before the writer starts, so the reader finds a file from its first pass.
  storage_.SaveData(small, "App_Data");
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    StorageHandler w;
    // Even turns save the big list and odd ones the small, so every save changes the length and a
    // half-written file would be noticed.
    for (int i = 0; i < 50; ++i) w.SaveData(i % 2 ? small : big, "App_Data");
    stop = true;
  });
  int reads = 0;
  while (!stop) {
    std::ifstream in(data_ / "App_Data.bin", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // With exceptions off, cut or mixed text gives a discarded value, which equals neither list
    // and fails the check below.
    json v = json::parse(text, nullptr, false);
    ASSERT_TRUE(v == small || v == big) << text.substr(0, 40);
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace zorvi::game
