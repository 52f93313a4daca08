#pragma once
// The custom profile picture: choosing it from the desktop and loading it.
//
// Both the chooser and the decoding run away from the frame loop
// (platform/file_chooser.h, platform/picture_loader.h); their answers are
// taken up on the main thread by sequences of this object, so a slow dialog
// or a large file never holds a frame. A picture that cannot be loaded (no
// file, a folder, not a picture, damaged, larger than the loader takes)
// shows the toast kLoadFailedToast and avatar 0, and stores "DP" 0; the
// stored path stays, so a file that comes back is found again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/singleton.h"
#include "engine/ui.h"

namespace zorvi::game {

inline constexpr std::string_view kCustomAvatarKey = "userCustomAvatar";

class MediaSelector : public engine::MakeSingleton<MediaSelector> {
 public:
  static constexpr int kMaxSize = 512;
  static constexpr const char* kPickTitle = "Select Your Photo From Gallery";
  static constexpr const char* kPickType = "image/*";
  static constexpr const char* kLoadFailedToast = "Could Not Load Custom Profile Please Select Other One";

  // Shows the in-game list of the pictures folder, when the desktop has no
  // chooser; a choice there goes to MediaPickCallback. Set by the scene.
  std::function<void(const std::vector<std::string>& files)> showFolderList;

  void OnClickLoadImage();
  // The chooser's answer: a path, empty when cancelled.
  void MediaPickCallback(const std::string& path);
  // The custom picture in `userImage`, or in both profile images when null.
  void SetUserProfilePic(engine::Image* userImage);
  // Loads the picture; `shown` gets what to show once known: the picture,
  // or avatar 0 after a failure (with the toast, "DP" 0).
  void LoadPicture(const std::string& imagePath, std::function<void(const std::string& picture)> shown);

  // Loads and choosers not answered yet.
  int waiting() const { return waiting_; }

 private:
  void fail(const std::string& why, bool missing);
  int waiting_ = 0;
};

}  // namespace zorvi::game
