/*
 * Turns a picked or stored path into a picture on screen and settles the stored avatar choice by
 * the outcome. A pick saves its path and then goes through the same load as a path stored earlier;
 * the choice becomes kCustomDp once the picture has loaded and 0 when it fails. Each wait is a
 * sequence that checks a shared pending answer every time it is resumed, with waiting_ raised
 * before the sequence starts and lowered once the answer is there.
 */
#include "profile/media_selector.h"

#include <memory>

#include "engine/log.h"
#include "engine/sequence.h"
#include "engine/toast.h"
#include "platform/file_chooser.h"
#include "platform/picture_loader.h"
#include "profile/user_dp.h"
#include "profile/user_prefs.h"
#include "profile/user_profile_manager.h"

namespace zorvi::game {

using platform::ChooserAnswer;
using platform::PictureAnswer;

void MediaSelector::OnClickLoadImage() {
  platform::ImageChooser* chooser = platform::image_chooser();
  if (!chooser) {
    engine::Log::warning("MediaSelector: no picture chooser on this desktop");
    return;
  }
  std::shared_ptr<const platform::Pending<ChooserAnswer>> pending = chooser->choose_image(kPickTitle);
  ++waiting_;
  start_sequence(engine::make_sequence([this, pending]() -> engine::Sequence {
    // A plain pointer in the wait: the shared one stays in this lambda.
    const auto* waited = pending.get();
    co_await engine::wait_until([waited] { return waited->ready(); });
    --waiting_;
    const ChooserAnswer& a = pending->answer();
    // A folder list settles nothing yet: no path is stored until a choice from it reaches
    // MediaPickCallback. A chooser that failed ends like a cancel, with an empty path, and differs
    // only in the logged reason.
    switch (a.kind) {
      case ChooserAnswer::Kind::Chosen: MediaPickCallback(a.path); break;
      case ChooserAnswer::Kind::FolderList:
        if (showFolderList) showFolderList(a.files);
        break;
      case ChooserAnswer::Kind::Cancelled:
        if (!a.why.empty()) engine::Log::warning("MediaSelector: the chooser (", a.via, ") failed: ", a.why);
        MediaPickCallback("");
        break;
    }
  }));
}

void MediaSelector::MediaPickCallback(const std::string& path) {
  if (path.empty()) return;  // cancelled
  // Stored before the load because the rebuild below reads the path back from the store for the
  // custom tile.
  UserPrefs::store().set_string(kCustomAvatarKey, path);
  // Shown in both profile images; a new custom tile (and its highlight)
  // once the picture is known.
  LoadPicture(path, [](const std::string& picture) {
    if (UserProfileManager::instance) UserProfileManager::instance->show_picture(picture);
    if (UserDP::instance) UserDP::instance->SetupAvatars();
  });
}

void MediaSelector::SetUserProfilePic(engine::Image* userImage) {
  const std::string path = UserPrefs::store().get_string(kCustomAvatarKey);
  if (path.empty()) {
    // The custom picture is the choice but there is none to show.
    if (stored_dp() == kCustomDp) {
      // Reached only with the custom choice stored; with an ordinary avatar chosen, an empty path
      // changes nothing.
      engine::Log::warning("MediaSelector: no custom picture is stored; using avatar 0");
      UserPrefs::store().set_int(kDpKey, 0);
      if (UserDP* dp = UserDP::instance; dp && UserProfileManager::instance)
        UserProfileManager::instance->show_picture(dp->getSprite(0));
    }
    return;
  }
  // The answer may come after a rebuild of the picker has destroyed this image; the reference then
  // gives null and the picture is dropped.
  engine::ObjectRef<engine::Image> target = userImage;
  // Decided now, since a null target later can also mean that the image is gone.
  const bool both = userImage == nullptr;
  LoadPicture(path, [target, both](const std::string& picture) {
    if (both) {
      if (UserProfileManager::instance) UserProfileManager::instance->show_picture(picture);
    } else if (engine::Image* img = target.get()) {
      img->picture = picture;
    }
  });
}

void MediaSelector::LoadPicture(const std::string& imagePath, std::function<void(const std::string&)> shown) {
  platform::PictureLoader* loader = platform::picture_loader();
  // Without a loader, a ready-made refusal takes the same failure path as a real one.
  auto pending = loader ? loader->load(imagePath, kMaxSize)
                        : platform::Pending<PictureAnswer>::done(
                              {PictureAnswer::Outcome::Refused, {}, "no picture decoder is installed"});
  ++waiting_;
  start_sequence(engine::make_sequence([this, pending, shown = std::move(shown)]() -> engine::Sequence {
    // A plain pointer in the wait: the shared one stays in this lambda.
    const auto* waited = pending.get();
    co_await engine::wait_until([waited] { return waited->ready(); });
    --waiting_;
    const PictureAnswer& a = pending->answer();
    if (a.outcome == PictureAnswer::Outcome::Loaded) {
      // Set before `shown` runs, as that may rebuild the picker, which adds the custom tile only
      // for this choice.
      UserPrefs::store().set_int(kDpKey, kCustomDp);
      if (shown) shown(a.picture);
      co_return;
    }
    // Must come before the rebuilds below: with the choice still at kCustomDp they would add the
    // custom tile again and load the same bad path once more.
    fail(a.error, a.outcome == PictureAnswer::Outcome::Missing);
    UserDP* dp = UserDP::instance;
    if (shown) shown(dp ? dp->getSprite(0) : std::string("avatar/0"));
    // The picker without the custom tile, avatar 0 highlighted.
    if (dp) dp->SetupAvatars();
  }));
}

void MediaSelector::fail(const std::string& why, bool missing) {
  if (missing) engine::Log::warning("No File Found");
  engine::Toast::show(kLoadFailedToast);
  engine::Log::warning("Could Not Load Image Please Select Other Image ", why);
  UserPrefs::store().set_int(kDpKey, 0);
}

}  // namespace zorvi::game
