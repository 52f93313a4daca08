/*
 * Builds the avatar picker's tiles and keeps the highlight in step with the stored choice.
 * Clicking a tile with an id of 0 or more goes through setDp, which stores the id, refreshes the
 * profile and tints the frames without rebuilding. The add tile opens the chooser instead, and a
 * custom picture that arrives or fails leads back to SetupAvatars for a fresh set of tiles.
 */
#include "profile/user_dp.h"

#include "engine/log.h"
#include "profile/media_selector.h"
#include "profile/user_prefs.h"
#include "profile/user_profile_manager.h"

namespace zorvi::game {

namespace {
// The main menu scene's name (the scene controller's MAINMENU).
constexpr std::string_view kMainMenuScene = "MainMenu";
}  // namespace

// A value out of range is overwritten as well as replaced, so the next call finds 0 and does not
// warn again.
int stored_dp() {
  platform::SettingsStore& store = UserPrefs::store();
  const int dp = store.get_int(kDpKey);
  if (dp >= 0 && dp <= kCustomDp) return dp;
  engine::Log::warning("UserDP: the stored picture choice ", dp, " is none of 0 to 4; using avatar 0");
  store.set_int(kDpKey, 0);
  return 0;
}

void AvatarItem::onClick() {
  // The add tile's id of -1 stops here; its button has its own handler.
  if (id >= 0 && UserDP::instance) UserDP::instance->setDp(id);
}

UserDP::UserDP() {
  for (int i = 0; i < kAuthoredAvatars; ++i) avatars.push_back("avatar/" + std::to_string(i));
}

void UserDP::awake() {
  if (!claim_instance()) return;
  engine::Engine* e = engine::Engine::current();
  if (content && e && e->scenes().active_scene_name() == kMainMenuScene) SetupAvatars();
}

std::string UserDP::getSprite(int i) const {
  if (avatars.empty()) return {};
  if (i < 0 || i >= static_cast<int>(avatars.size())) return avatars.front();
  return avatars[static_cast<std::size_t>(i)];
}

// Skips destroyed children, which may still be listed after build_tiles has discarded them.
std::vector<AvatarItem*> UserDP::tiles() const {
  std::vector<AvatarItem*> out;
  if (engine::GameObject* c = content.get())
    for (const auto& child : c->children())
      if (!child->is_destroyed())
        if (auto* item = child->get_component<AvatarItem>()) out.push_back(item);
  return out;
}

void UserDP::SetupAvatars() {
  // A custom picture that fails at once builds the picker again from inside
  // this build: that build is done after this one instead.
  if (building_) {
    build_again_ = true;
    return;
  }
  building_ = true;
  // A custom picture failing during the first pass has set the choice to 0 by the time it asks for
  // another build, so the second pass adds no custom tile and the loop ends.
  do {
    build_again_ = false;
    build_tiles();
  } while (build_again_);
  building_ = false;
  UpdateUi();
}

void UserDP::build_tiles() {
  engine::GameObject* c = content.get();
  if (!c || !avatarPrefab || !addNewAvatarPrefab) return;
  for (const auto& child : c->children()) engine::destroy(child.get());
  for (int i = 0; i < avtarToDisplay; ++i) {
    engine::GameObject* tile = engine::instantiate(avatarPrefab, c);
    if (auto* item = tile->get_component<AvatarItem>()) {
      item->id = i;
      if (engine::Image* img = item->picture.get()) img->picture = getSprite(i);
    }
  }
  if (stored_dp() > 3) {
    engine::GameObject* tile = engine::instantiate(addNewAvatarPrefab, c);
    if (auto* item = tile->get_component<AvatarItem>()) {
      item->id = kCustomDp;
      // The tile's look for the add-picture one ("add") gives way to the picture ("face").
      if (engine::GameObject* add = tile->find_child("add")) add->set_active(false);
      if (engine::GameObject* face = tile->find_child("face")) face->set_active(true);
      // May call SetupAvatars again before it returns, when the load fails at once.
      if (MediaSelector::instance) MediaSelector::instance->SetUserProfilePic(item->picture.get());
    }
  }
  engine::GameObject* add = engine::instantiate(addNewAvatarPrefab, c);
  // No stored choice is negative, so this tile is never highlighted.
  if (auto* item = add->get_component<AvatarItem>()) item->id = -1;
  if (auto* button = add->get_component<engine::Button>())
    button->on_click.subscribe([] {
      if (MediaSelector::instance) MediaSelector::instance->OnClickLoadImage();
    });
}

void UserDP::UpdateUi() {
  const int dp = stored_dp();
  for (AvatarItem* item : tiles())
    if (engine::Image* frame = item->frame.get())
      frame->tint = item->id == dp ? selectedItemColor : engine::Color::white();
}

void UserDP::setDp(int i) {
  engine::Log::info("Setting DP:", i);
  // Stored first, because UpdateUi reads the choice back to pick the frame to tint.
  UserPrefs::store().set_int(kDpKey, i);
  if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
  UpdateUi();
}

}  // namespace zorvi::game
