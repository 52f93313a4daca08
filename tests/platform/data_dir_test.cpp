/*
 * Checks how the data folder is picked from environment variables, how folders are created, and
 * how names from outside are cut down to a plain file name. EnvVar objects set up the environment
 * for one test and put it back at the end of the scope, so the cases do not affect each other. The
 * last test joins the two halves: a reduced name is placed under the chosen folder.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "platform/settings_test_support.h"

namespace zorvi::platform {
namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before the variable changes, because setenv and unsetenv may
    // invalidate the pointer getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    // Null removes the variable while "" sets it to an empty value; the folder cases use both, and
    // both must fall through to the next variable.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after someone else had set it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Kept as a pointer, not copied, so the name must outlive the object; the callers here pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  const char* name;
  const char* zorvi_data_dir;
  const char* xdg_data_home;
  const char* home;
  const char* expected;
};
// Makes a failing case print its name instead of a dump of its bytes.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class DataDirRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataDirRule, PicksTheFolder) {
  const FolderCase& c = GetParam();
  // All three variables are set or cleared for every case, so nothing from the caller's
  // environment decides the result.
  EnvVar a("ZORVI_DATA_DIR", c.zorvi_data_dir);
  EnvVar b("XDG_DATA_HOME", c.xdg_data_home);
  EnvVar h("HOME", c.home);
  EXPECT_EQ(data_dir(), std::filesystem::path(c.expected));
}

// The own variable is used as it stands, XDG_DATA_HOME gets /zorvi added, and HOME gets
// /.local/share/zorvi. A relative XDG value such as "share" is passed over, which leads to the
// HOME rule.
INSTANTIATE_TEST_SUITE_P(
    Env, DataDirRule,
    ::testing::Values(FolderCase{"OwnVariableFirst", "/srv/z", "/x/share", "/home/a", "/srv/z"},
                      FolderCase{"XdgWhenOwnIsEmpty", "", "/x/share", "/home/a", "/x/share/zorvi"},
                      FolderCase{"XdgWhenOwnIsUnset", nullptr, "/x/share", "/home/a", "/x/share/zorvi"},
                      FolderCase{"RelativeXdgIsIgnored", nullptr, "share", "/home/a", "/home/a/.local/share/zorvi"},
                      FolderCase{"HomeLast", nullptr, nullptr, "/home/a", "/home/a/.local/share/zorvi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDir, CreateDirMakesParentsAndRefusesAFileInTheWay) {
  testing::TempDir dir;
  EXPECT_TRUE(create_dir(dir / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
  EXPECT_TRUE(create_dir(dir / "a" / "b"));  // already there
  std::ofstream(dir / "file") << "x";
  // Capturing starts after the successful calls, so the one line counted below belongs to the
  // refusal.
  testing::LogCapture log;
  EXPECT_FALSE(create_dir(dir / "file" / "sub"));
  EXPECT_EQ(log.size(), 1u);
}

TEST(SafeFileName, ReducesOutsideNames) {
  struct Case {
    const char* outside;
    const char* safe;
  };
  // Only the part after the last slash or backslash counts, so "dir/" leaves nothing and becomes
  // "unnamed". Replacement works on bytes: the ï of "naïve" takes two in UTF-8 and gives two
  // underscores. Names the program uses itself get the prefix file_, so an outside file cannot
  // replace the settings or the lock.
  const Case cases[] = {
      {"icon.png", "icon.png"},
      {"../../etc/passwd", "passwd"},
      {"/abs/path/pic.jpg", "pic.jpg"},
      {"..\\..\\win\\evil.exe", "evil.exe"},
      {"..", "unnamed"},
      {"", "unnamed"},
      {".hidden", "hidden"},
      {"a b;rm -rf $(x).png", "a_b_rm_-rf___x_.png"},
      {"naïve.png", "na__ve.png"},
      {"dir/", "unnamed"},
      {"settings.db", "file_settings.db"},
      {"settings.db-wal", "file_settings.db-wal"},
      {"zorvi.lock", "file_zorvi.lock"},
      {"App_Data.bin", "file_App_Data.bin"},
  };
  for (const Case& c : cases) EXPECT_EQ(safe_file_name(c.outside), c.safe) << c.outside;
}

TEST(SafeFileName, BoundsTheLengthAndKeepsTheExtension) {
  // 504 bytes go in and at most 120 may come out, so the cut has to fall before the extension.
  std::string name = safe_file_name(std::string(500, 'a') + ".png");
  EXPECT_LE(name.size(), 120u);
  EXPECT_TRUE(name.ends_with(".png")) << name;
}

TEST(SafeFileName, StaysInsideTheDataFolder) {
  EnvVar folder("ZORVI_DATA_DIR", "/data/zorvi");
  EXPECT_EQ(data_file_path("../../../root/.ssh/authorized_keys"), std::filesystem::path("/data/zorvi/authorized_keys"));
}

}  // namespace
}  // namespace zorvi::platform
