#include "art/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "art/card_decks.h"
#include "art/pictures.h"

namespace zorvi::art {
namespace {

namespace fs = std::filesystem;

class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = (fs::temp_directory_path() / ("zorvi-cache-test-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string folder_;
};

Pixels opaque_picture() {
  Pixels p(8, 4);
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7);
  return p;
}

TEST_F(PictureCacheTest, KeepsPicturesByRecipeAndSize) {
  PictureCache cache(folder_);
  const Pixels p = opaque_picture();
  EXPECT_FALSE(cache.load("recipe", 8, 4));
  cache.store("recipe", p);
  const auto back = cache.load("recipe", 8, 4);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, p.rgba);
  EXPECT_FALSE(cache.load("another recipe", 8, 4));
  EXPECT_FALSE(cache.load("recipe", 4, 8));
}

// A damaged file is a miss: not a picture, cut short, one pixel changed, or
// the head of an earlier form. The picture is then drawn and written anew.
struct DamageCase {
  const char* name;
  void (*damage)(const std::string& path);
};

class PictureCacheDamageTest : public PictureCacheTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PictureCacheDamageTest, IsAMissAndIsRewritten) {
  PictureCache cache(folder_);
  const Pixels p = opaque_picture();
  cache.store("recipe", p);
  const std::string path = cache.path_for("recipe", 8, 4);
  ASSERT_TRUE(fs::is_regular_file(path));
  GetParam().damage(path);
  EXPECT_FALSE(cache.load("recipe", 8, 4));
  cache.store("recipe", p);
  const auto back = cache.load("recipe", 8, 4);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, p.rgba);
}

void flip_byte_at(const std::string& path, std::streamoff at) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(at);
  const char c = static_cast<char>(f.get());
  f.seekp(at);
  f.put(static_cast<char>(c ^ 0x10));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PictureCacheDamageTest,
    testing::Values(DamageCase{"NotAPicture", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "not a png"; }},
                    DamageCase{"CutShort", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
                    DamageCase{"OnePixelChanged", [](const std::string& p) { flip_byte_at(p, 32 + 4 * 9 + 1); }},
                    DamageCase{"LastPixelChanged", [](const std::string& p) { flip_byte_at(p, 32 + 4 * 31); }},
                    DamageCase{"ChecksumChanged", [](const std::string& p) { flip_byte_at(p, 24); }},
                    DamageCase{"EarlierVersion", [](const std::string& p) { flip_byte_at(p, 4); }},
                    DamageCase{"Empty", [](const std::string& p) { fs::resize_file(p, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged pixels are drawn again by the source, not shown as they are.
TEST_F(PictureCacheTest, TheSourceRedrawsADamagedFile) {
  const Pixels good = PictureSource("/nonexistent").render("badge/2", 24, 24);
  std::string path;
  {
    PictureSource first("/nonexistent", folder_);
    first.render("badge/2", 24, 24);
  }
  for (const auto& e : fs::directory_iterator(folder_)) path = e.path().string();
  ASSERT_FALSE(path.empty());
  flip_byte_at(path, 32 + 4 * (24 * 12 + 12));
  PictureSource second("/nonexistent", folder_);
  EXPECT_EQ(second.render("badge/2", 24, 24).rgba, good.rgba);
  EXPECT_EQ(second.cache_hits(), 0);
  PictureSource third("/nonexistent", folder_);
  EXPECT_EQ(third.render("badge/2", 24, 24).rgba, good.rgba);
  EXPECT_EQ(third.cache_hits(), 1) << "the damaged file was written again";
}

TEST_F(PictureCacheTest, DisabledOrUnwritableCachesOnlyMiss) {
  PictureCache off("");
  off.store("recipe", opaque_picture());
  EXPECT_FALSE(off.load("recipe", 8, 4));
  PictureCache nowhere("/proc/zorvi-cannot-be-here");
  EXPECT_FALSE(nowhere.enabled());
  nowhere.store("recipe", opaque_picture());
  EXPECT_FALSE(nowhere.load("recipe", 8, 4));
  PictureSource source("/nonexistent", "/proc/zorvi-cannot-be-here");
  EXPECT_EQ(source.render("badge/1", 16, 16).width, 16);
}

// The next run reads what this one drew, and a card comes back without its
// deck being parsed at all.
TEST_F(PictureCacheTest, ANewSourceReadsWhatAnEarlierOneDrew) {
  {
    PictureSource first("", folder_);
    first.render("bg/0", 64, 36);
    first.render("card/face/0/38", 40, 60);
    EXPECT_EQ(first.cache_hits(), 0);
  }
  PictureSource second("", folder_);
  const Pixels bg = second.render("bg/0", 64, 36);
  const Pixels heart = second.render("card/face/0/38", 40, 60);
  EXPECT_EQ(second.cache_hits(), 2);
  ASSERT_NE(second.card_art(), nullptr);
  EXPECT_EQ(second.card_art()->documents_loaded(), 0);
  EXPECT_EQ(bg.rgba, PictureSource("/nonexistent").render("bg/0", 64, 36).rgba);
  EXPECT_EQ(heart.width, 40);
  second.render("bg/0", 65, 36);  // another size is another picture
  EXPECT_EQ(second.cache_hits(), 2);
}

// ---------------------------------------------------------------------------
// The folder touches nothing but its own files.

void write_file(const fs::path& p, std::size_t bytes = 10) { std::ofstream(p, std::ios::binary) << std::string(bytes, 'x'); }

// Sets a file's modification time `age` seconds into the past.
void age_file(const fs::path& p, int age) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(age));
}

// Writes a kept picture of side x side pixels (side * side * 4 + 32 bytes).
void keep(PictureFolder& folder, const std::string& name, int side) {
  PictureFileHead head;
  head.width = head.height = side;
  const std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side * 4, 7);
  ASSERT_TRUE(folder.write(name, head, px.data(), static_cast<std::size_t>(side) * 4)) << name;
}

class PictureFolderTest : public PictureCacheTest {
 protected:
  fs::path dir() const { return folder_; }
  // Somewhere outside the cache: the user's own files.
  fs::path documents() const { return fs::path(folder_ + "-documents"); }
  void TearDown() override {
    fs::remove_all(documents());
    PictureCacheTest::TearDown();
  }
};

// What opening the folder of build "b2" leaves of each entry.
TEST_F(PictureFolderTest, TrimsOnlyRegularFilesOfItsOwnFormInItsOwnFolder) {
  fs::create_directories(dir() / "sub");
  fs::create_directories(documents());
  write_file(documents() / "thesis.odt");
  struct Entry {
    const char* name;
    bool kept;
  };
  const Entry entries[] = {
      {"b1-card_face_0_1-10x15.rgba", false},  // ours, another build
      {"b2-card_face_0_1-10x15.rgba", true},   // ours, this build
      {"b1-card_face_0_1-10x15.rgba.part", true},            // a write under way
      {"b1-card_face_0_2-10x15.rgba.77-3.part", false},      // left by a writer killed long ago
      {"notes.txt", true},
      {"b1-card_face_0_1-10x15.rgba.bak", true},
      {"b1-card-face-10x15.rgba", true},  // not our name form
      {"0123456789abcdef-64x36.png", true},  // an earlier form of the picture cache
      {"b1-x-0x15.rgba", true},
      {"B1-x-10x15.rgba ", true},
  };
  for (const auto& e : entries) write_file(dir() / e.name);
  age_file(dir() / "b1-card_face_0_2-10x15.rgba.77-3.part", 3600);
  write_file(dir() / "sub" / "b1-x-10x15.rgba");
  fs::create_symlink(documents() / "thesis.odt", dir() / "b1-link-10x15.rgba");
  fs::create_symlink(documents(), dir() / "b1-folder-10x15.rgba");

  PictureFolder folder(dir().string(), "b2");
  ASSERT_TRUE(folder.enabled()) << folder.refusal();
  for (const auto& e : entries) EXPECT_EQ(fs::exists(dir() / e.name), e.kept) << e.name;
  EXPECT_TRUE(fs::exists(dir() / "sub" / "b1-x-10x15.rgba")) << "never recurses";
  EXPECT_TRUE(fs::is_symlink(dir() / "b1-link-10x15.rgba")) << "a symlink is not one of our files";
  EXPECT_TRUE(fs::is_symlink(dir() / "b1-folder-10x15.rgba"));
  EXPECT_TRUE(fs::exists(documents() / "thesis.odt"));
}

// A cache folder that is a symlink (to the user's documents, say), a file,
// or somebody else's folder is refused: nothing there is read, written or removed.
TEST_F(PictureFolderTest, RefusesAFolderThatIsNotItsOwn) {
  fs::create_directories(documents());
  write_file(documents() / "b1-letter-10x15.rgba");
  write_file(documents() / "letter.odt");
  fs::create_directories(dir());
  fs::create_symlink(documents(), dir() / "pictures");
  PictureFolder linked((dir() / "pictures").string(), "b2", 0);
  EXPECT_FALSE(linked.enabled());
  EXPECT_NE(linked.refusal().find("symlink"), std::string::npos) << linked.refusal();
  EXPECT_TRUE(fs::exists(documents() / "b1-letter-10x15.rgba"));
  EXPECT_TRUE(fs::exists(documents() / "letter.odt"));
  PictureCache through_link((dir() / "pictures").string());
  through_link.store("recipe", opaque_picture());
  EXPECT_EQ(std::distance(fs::directory_iterator(documents()), fs::directory_iterator()), 2);

  write_file(dir() / "file");
  EXPECT_FALSE(PictureFolder((dir() / "file").string()).enabled());

  if (::geteuid() == 0) {  // only root can give a folder away
    fs::create_directories(dir() / "theirs");
    ASSERT_EQ(::chown((dir() / "theirs").c_str(), 4242, 4242), 0);
    EXPECT_FALSE(PictureFolder((dir() / "theirs").string()).enabled());
  }
}

// The cap holds from the start, not only once something new is written:
// the oldest of our files go first, and nothing else is counted or removed.
TEST_F(PictureFolderTest, AppliesTheCapAtStartOldestFirst) {
  {
    PictureFolder folder(dir().string(), "b1");
    for (int i = 0; i < 6; ++i) keep(folder, "b1-p" + std::to_string(i) + "-16x16.rgba", 16);  // 1056 bytes each
  }
  for (int i = 0; i < 6; ++i) age_file(dir() / ("b1-p" + std::to_string(i) + "-16x16.rgba"), 600 - 60 * i);
  write_file(dir() / "big.iso", 100000);
  age_file(dir() / "big.iso", 9000);
  PictureFolder folder(dir().string(), "b1", 3 * 1056);
  EXPECT_EQ(folder.bytes(), 3u * 1056);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fs::exists(dir() / ("b1-p" + std::to_string(i) + "-16x16.rgba")), i >= 3) << i;
  EXPECT_TRUE(fs::exists(dir() / "big.iso"));
  keep(folder, "b1-p6-16x16.rgba", 16);  // and again when one is written
  EXPECT_FALSE(fs::exists(dir() / "b1-p3-16x16.rgba"));
  EXPECT_TRUE(fs::exists(dir() / "b1-p6-16x16.rgba"));
}

// Written aside and renamed: no temporary file stays, a file in the way of a
// kept name is replaced whole, and a name of another form is not written.
TEST_F(PictureFolderTest, WritesWholeFilesUnderOurNamesOnly) {
  PictureFolder folder(dir().string());
  keep(folder, "pic-a-4x4.rgba", 4);
  keep(folder, "pic-a-4x4.rgba", 4);
  PictureFileHead head;
  head.width = head.height = 1;
  const std::uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_FALSE(folder.write("../escape-a-1x1.rgba", head, px, 4));
  EXPECT_FALSE(folder.write("notes.txt", head, px, 4));
  fs::create_directories(documents());
  write_file(documents() / "letter.odt");
  fs::create_symlink(documents() / "letter.odt", dir() / "pic-link-1x1.rgba");
  EXPECT_FALSE(folder.write("pic-link-1x1.rgba", head, px, 4)) << "a symlink under our name stays";
  EXPECT_TRUE(fs::is_symlink(dir() / "pic-link-1x1.rgba"));
  EXPECT_EQ(fs::file_size(documents() / "letter.odt"), 10u);
  fs::remove(dir() / "pic-link-1x1.rgba");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"pic-a-4x4.rgba"});
  EXPECT_EQ(fs::file_size(dir() / "pic-a-4x4.rgba"), 32u + 64u);
  EXPECT_FALSE(fs::exists(dir().parent_path() / "escape-a-1x1.rgba"));
}

// A build's own files survive its next start, whatever its stamp looks like.
TEST_F(PictureFolderTest, KeepsTheFilesOfItsOwnBuild) {
  for (const std::string& stamp : {std::string("b1"), std::string(70, 'a'), std::string("1.2-rc/3")}) {
    const std::string name = kept_name(stamp, "bg/0", 4, 4);
    {
      PictureFolder folder(dir().string(), stamp);
      keep(folder, name, 4);
    }
    PictureFolder again(dir().string(), stamp);
    EXPECT_TRUE(fs::exists(dir() / name)) << stamp;
  }
}

struct NameCase {
  const char* name;
  const char* text;
  bool ours;
};

class KeptNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeptNameTest, RecognisesOnlyItsOwnForm) { EXPECT_EQ(parse_kept_name(GetParam().text).has_value(), GetParam().ours); }

INSTANTIATE_TEST_SUITE_P(
    Names, KeptNameTest,
    testing::Values(NameCase{"Texture", "1a2b3c-card_face_0_38-100x150.rgba", true},
                    NameCase{"Picture", "pic-0123456789abcdef-64x36.rgba", true},
                    NameCase{"LargestSide", "b-k-8192x1.rgba", true},
                    NameCase{"TooLarge", "b-k-8193x1.rgba", false},
                    NameCase{"ZeroSide", "b-k-0x1.rgba", false},
                    NameCase{"LeadingZero", "b-k-01x1.rgba", false},
                    NameCase{"NoKey", "b--1x1.rgba", false},
                    NameCase{"NoTag", "-k-1x1.rgba", false},
                    NameCase{"DotInKey", "b-k.k-1x1.rgba", false},
                    NameCase{"Slash", "b-k/..-1x1.rgba", false},
                    NameCase{"OtherExtension", "b-k-1x1.png", false},
                    NameCase{"Hidden", ".b-k-1x1.rgba", false},
                    NameCase{"Temporary", "b-k-1x1.rgba.part", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptName, IsMadeOfAllowedLettersOnly) {
  EXPECT_EQ(kept_name("b1", "card/face/0/38", 10, 15), "b1-card_face_0_38-10x15.rgba");
  EXPECT_EQ(kept_name("a.b-c", "x", 1, 1), "abc-x-1x1.rgba");
  EXPECT_EQ(kept_name("..", "x", 1, 1), "");
  EXPECT_EQ(kept_name("b", "x", 0, 1), "");
}

// A relative XDG_CACHE_HOME (or HOME) is ignored.
struct FolderCase {
  const char* name;
  const char* xdg;   // nullptr: unset
  const char* home;
  const char* folder;
};

class DefaultFolderTest : public testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    for (const char* v : {"XDG_CACHE_HOME", "HOME"})
      if (const char* now = std::getenv(v)) saved_.emplace_back(v, now);
  }
  void TearDown() override {
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    for (const auto& [k, v] : saved_) ::setenv(k.c_str(), v.c_str(), 1);
  }
  static void set(const char* k, const char* v) {
    if (v)
      ::setenv(k, v, 1);
    else
      ::unsetenv(k);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(DefaultFolderTest, FollowsTheXdgRules) {
  set("XDG_CACHE_HOME", GetParam().xdg);
  set("HOME", GetParam().home);
  EXPECT_EQ(PictureCache::default_folder(), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultFolderTest,
    testing::Values(FolderCase{"Xdg", "/c", "/h", "/c/zorvi/pictures"},
                    FolderCase{"RelativeXdg", "cache", "/h", "/h/.cache/zorvi/pictures"},
                    FolderCase{"DotXdg", "./x", "/h", "/h/.cache/zorvi/pictures"},
                    FolderCase{"EmptyXdg", "", "/h", "/h/.cache/zorvi/pictures"},
                    FolderCase{"NoXdg", nullptr, "/h", "/h/.cache/zorvi/pictures"},
                    FolderCase{"RelativeHome", "rel", "home", ""},
                    FolderCase{"Nothing", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Card slots are sized from the catalogue's proportions without parsing a
// deck; they must be the decks' own.
TEST(FaceSetCatalogue, ProportionsAreTheDecksOwn) {
  CardArt art(find_deck_root());
  for (int set = 0; set < static_cast<int>(face_sets().size()); ++set)
    EXPECT_NEAR(art.face_aspect(set), art.measured_aspect(set), 0.005) << face_sets()[static_cast<std::size_t>(set)].name;
}

}  // namespace
}  // namespace zorvi::art
