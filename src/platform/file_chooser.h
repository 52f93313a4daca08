#pragma once
// Choosing one picture from the desktop, for the player's profile.
//
// The desktop implementation asks, in this order:
//   1. the desktop's own file chooser through the XDG desktop portal
//      (org.freedesktop.portal.FileChooser.OpenFile on the session bus),
//      where a portal answers;
//   2. zenity, else kdialog, where installed: found on PATH and started
//      directly with an argument vector (no shell), its answer read from
//      its output;
//   3. else it answers with the picture files of the XDG pictures folder,
//      for the game to list.
// Each asks for pictures only (PNG, JPEG, WebP). The dialog runs on a worker
// thread (or in its child process) and never holds a frame; the answer is
// polled from the main thread (platform/pending.h).
//
//   auto pending = platform::image_chooser()->choose_image("Select Your Photo From Gallery");

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pending.h"

namespace zorvi::platform {

struct ChooserAnswer {
  enum class Kind {
    Chosen,     // `path` is the file chosen
    Cancelled,  // the player closed the chooser, or it failed (`why`)
    FolderList  // no chooser on this desktop: `files` lists the pictures folder
  };
  Kind kind = Kind::Cancelled;
  std::string path;
  std::vector<std::string> files;  // full paths, sorted by name
  std::string via;                 // "portal", "zenity", "kdialog" or "folder"
  std::string why;
};

class ImageChooser {
 public:
  virtual ~ImageChooser() = default;
  virtual std::shared_ptr<const Pending<ChooserAnswer>> choose_image(const std::string& title) = 0;
};

// Not owned; nullptr removes it.
void set_image_chooser(ImageChooser* chooser);
ImageChooser* image_chooser();

// File name endings taken as pictures (lower case, with the dot).
const std::vector<std::string>& picture_endings();
bool has_picture_ending(const std::string& path);

// The XDG pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
// (or ~/.config/user-dirs.dirs), else ~/Pictures. Empty when HOME is not set.
std::string pictures_folder();
// The picture files directly in `folder` (no subfolders, no hidden files),
// sorted by name, at most `limit`.
std::vector<std::string> picture_files_in(const std::string& folder, std::size_t limit = 200);

// A file:// URI as a path ("" for any other form).
std::string path_from_file_uri(const std::string& uri);

class DesktopImageChooser : public ImageChooser {
 public:
  struct Ways {
    bool portal = true;           // try the desktop portal
    std::string search_path;      // where to look for zenity and kdialog; "" : $PATH
    std::string folder;           // the folder listed last; "" : pictures_folder()
  };
  DesktopImageChooser();
  explicit DesktopImageChooser(Ways ways);
  // Closes a chooser still open (its dialog process is ended) and waits for it.
  ~DesktopImageChooser() override;
  DesktopImageChooser(const DesktopImageChooser&) = delete;
  DesktopImageChooser& operator=(const DesktopImageChooser&) = delete;

  // One chooser at a time: asked again while one is open, the answer is
  // Cancelled ("a chooser is already open").
  std::shared_ptr<const Pending<ChooserAnswer>> choose_image(const std::string& title) override;

  // What the worker and the closing share (dialog process, portal wait).
  struct Shared;

 private:
  ChooserAnswer ask(const std::string& title);
  Ways ways_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  std::shared_ptr<Pending<ChooserAnswer>> open_;
};

}  // namespace zorvi::platform
