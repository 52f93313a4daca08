// Choosing a picture on the desktop: the dialog programs started without a
// shell, their answers, the folder list when there is no chooser, and the
// forms of paths the desktop answers with.
#include "platform/file_chooser.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace zorvi::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class FileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs side by side apart. Names of parameterized tests
    // contain a slash, which makes this a nested path, so the folders are made with
    // create_directories.
    dir = fs::temp_directory_path() / ("zorvi-chooser-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "Pictures");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A dialog program that writes its arguments, one a line, to args.txt,
  // then runs `body`.
  void program(const char* name, const std::string& body) {
    const fs::path p = dir / "bin" / name;
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before it can be started. printf '%s\n' prints each argument literally, even one that starts
    // with a dash or holds a backslash.
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / "args.txt").string()
                     << "'\n"
                     << body << "\n";
    // Adds the execute permission, without which the script could not be started as a program.
    fs::permissions(p, fs::perms::owner_all);
  }
  // Gives an empty list when no program has run, because the file is then missing.
  std::vector<std::string> args() {
    std::ifstream in(dir / "args.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The first option turns the portal off, and the other two name the folder searched for dialog
  // programs and the pictures folder. That leaves the programs a test has written, or the folder
  // list. The wait ends after about 10 s.
  ChooserAnswer ask(const std::string& title = "Select Your Photo From Gallery") {
    DesktopImageChooser chooser({false, (dir / "bin").string(), (dir / "Pictures").string()});
    auto pending = chooser.choose_image(title);
    for (int i = 0; i < 2000 && !pending->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(pending->ready());
    return pending->answer();
  }
  void touch(const fs::path& p) { std::ofstream(p) << "x"; }

  fs::path dir;
};

struct DialogCase {
  const char* name;
  const char* program;
  std::string body;
  ChooserAnswer::Kind kind;
  std::string path;
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
// Adds the parameter to the shared fixture, so these cases use the same folders and helpers as the
// plain tests.
class FileChooserDialog : public FileChooserTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FileChooserDialog, AnswersWithWhatTheProgramSays) {
  // This is the one program in the folder, so the kdialog cases also show that a missing zenity is
  // passed over.
  program(GetParam().program, GetParam().body);
  ChooserAnswer a = ask();
  EXPECT_EQ(a.kind, GetParam().kind) << a.why;
  EXPECT_EQ(a.path, GetParam().path);
  EXPECT_EQ(a.via, GetParam().program);
}

// A path counts as chosen when the program succeeds and prints exactly one line. Exit codes 1 and
// 5, no output, and two lines all end as cancelled with an empty path, so a caller never gets half
// an answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileChooserDialog,
    ::testing::Values(
        DialogCase{"ZenityChosen", "zenity", "echo '/home/p/My Photos/me.png'", ChooserAnswer::Kind::Chosen,
                   "/home/p/My Photos/me.png"},
        DialogCase{"ZenityCancelled", "zenity", "exit 1", ChooserAnswer::Kind::Cancelled, ""},
        DialogCase{"ZenityFailed", "zenity", "exit 5", ChooserAnswer::Kind::Cancelled, ""},
        DialogCase{"ZenitySaysNothing", "zenity", "exit 0", ChooserAnswer::Kind::Cancelled, ""},
        DialogCase{"ZenityTwoLines", "zenity", "printf '/a.png\\n/b.png\\n'", ChooserAnswer::Kind::Cancelled, ""},
        DialogCase{"KdialogChosen", "kdialog", "echo /home/p/a.jpg", ChooserAnswer::Kind::Chosen, "/home/p/a.jpg"},
        DialogCase{"KdialogCancelled", "kdialog", "exit 1", ChooserAnswer::Kind::Cancelled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The arguments reach the program as they are: no shell reads them.
TEST_F(FileChooserTest, ZenityIsAskedForPicturesWithTheTitleAsOneArgument) {
  program("zenity", "exit 1");
  ask("Pick $(touch boom) `id`; *");
  // The command substitutions, the semicolon and the star must arrive unchanged inside one
  // argument. The slash at the end of --filename makes it name the folder itself, not a file in
  // it.
  EXPECT_THAT(args(), ElementsAre("--file-selection", "--title=Pick $(touch boom) `id`; *",
                                  "--file-filter=Images | *.png *.jpg *.jpeg *.webp",
                                  "--filename=" + (dir / "Pictures").string() + "/"));
  EXPECT_FALSE(fs::exists("boom"));
}

TEST_F(FileChooserTest, KdialogIsAskedWhenThereIsNoZenity) {
  program("kdialog", "exit 1");
  ask();
  EXPECT_THAT(args(), ElementsAre("--title", "Select Your Photo From Gallery", "--getopenfilename",
                                  (dir / "Pictures").string(), "Images (*.png *.jpg *.jpeg *.webp)"));
}

TEST_F(FileChooserTest, WithoutAChooserThePicturesFolderIsListed) {
  // Four of these count as pictures. The extension is compared without regard to case, so b.JPG
  // stays in; e.png.bak fails on its last extension, and the hidden file is left out despite its
  // .png.
  for (const char* name : {"b.JPG", "a.png", "c.webp", "d.jpeg", "notes.txt", ".hidden.png", "e.png.bak"})
    touch(dir / "Pictures" / name);
  // A folder with a picture's name must not be listed.
  fs::create_directories(dir / "Pictures" / "sub.png");
  ChooserAnswer a = ask();
  EXPECT_EQ(a.kind, ChooserAnswer::Kind::FolderList);
  EXPECT_EQ(a.via, "folder");
  const std::string p = (dir / "Pictures").string() + "/";
  // The order is checked too: the list is sorted by name, whatever order the file system returns.
  EXPECT_THAT(a.files, ElementsAre(p + "a.png", p + "b.JPG", p + "c.webp", p + "d.jpeg"));
}

TEST_F(FileChooserTest, AMissingPicturesFolderListsNothing) {
  // A missing folder is not a kind of its own; the caller gets the usual folder list with no files
  // in it.
  fs::remove_all(dir / "Pictures");
  ChooserAnswer a = ask();
  EXPECT_EQ(a.kind, ChooserAnswer::Kind::FolderList);
  EXPECT_TRUE(a.files.empty());
}

// Closing the game while the dialog is open ends the dialog at once.
TEST_F(FileChooserTest, ClosingEndsAnOpenDialog) {
  // exec puts sleep in the place of the shell, so the process the chooser started is the one that
  // has to end, with no child left behind it.
  program("zenity", "exec sleep 30");
  const auto began = std::chrono::steady_clock::now();
  {
    DesktopImageChooser chooser({false, (dir / "bin").string(), (dir / "Pictures").string()});
    auto pending = chooser.choose_image("t");
    // args.txt appears once the program runs, so the chooser is closed with a dialog really open.
    // The wait is at most 2 s.
    for (int i = 0; i < 400 && !fs::exists(dir / "args.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(pending->ready());
    auto second = chooser.choose_image("t");
    // The refusal is ready at once, with no frame or thread to wait for, and leaves the first
    // request alone.
    ASSERT_TRUE(second->ready());
    EXPECT_EQ(second->answer().why, "a chooser is already open");
  }
  // Leaving the block destroyed the chooser. The program would have slept for 30 s, so staying
  // under 10 s shows that it was ended, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

TEST_F(FileChooserTest, ThePicturesFolderComesFromTheUserDirsFile) {
  const std::string home = (dir / "home").string();
  fs::create_directories(dir / "home" / ".config");
  const char* old_home = std::getenv("HOME");
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  // Copied now because setenv and unsetenv may invalidate the pointers from getenv.
  const std::string saved_home = old_home ? old_home : "", saved_config = old_config ? old_config : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // There is no user-dirs file yet, so the answer is the default, Pictures under HOME.
  EXPECT_EQ(pictures_folder(), home + "/Pictures");
  std::ofstream(dir / "home" / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The file is read again on this call, and its $HOME is replaced by the current value:
  // "$HOME/Bilder" becomes the test's home plus /Bilder.
  EXPECT_EQ(pictures_folder(), home + "/Bilder");
  ::setenv("HOME", saved_home.c_str(), 1);
  // old_config serves just as a sign that the variable existed; its value comes from the copy.
  if (old_config) ::setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

TEST(FileUri, BecomesAPathOnlyWhenItIsALocalFile) {
  // Escapes are decoded to bytes, so %20 becomes a space and %E0%A4%AB one three-byte character.
  // An empty host and localhost both mean this machine.
  EXPECT_EQ(path_from_file_uri("file:///home/p/My%20Photos/me.png"), "/home/p/My Photos/me.png");
  EXPECT_EQ(path_from_file_uri("file://localhost/tmp/a.png"), "/tmp/a.png");
  EXPECT_EQ(path_from_file_uri("file:///run/user/1000/doc/ab12/%E0%A4%AB.png"), "/run/user/1000/doc/ab12/\xe0\xa4\xab.png");
  // A decoded zero byte would end the path early for C functions, turning it into "/a", so the
  // whole address is refused.
  EXPECT_EQ(path_from_file_uri("file:///a%00b.png"), "");
  EXPECT_EQ(path_from_file_uri("https://example.org/a.png"), "");
  EXPECT_EQ(path_from_file_uri("file://otherhost/a.png"), "");
  EXPECT_EQ(path_from_file_uri(""), "");
}

}  // namespace
}  // namespace zorvi::platform
