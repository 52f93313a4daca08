/*
 * Sets up a new install, then keeps the profile texts and pictures in step with the stored
 * settings. On waking, the manager runs the first-launch set-up if the flag reads 0, loads the
 * cleaned name into _userName and subscribes to wallet changes and to the end of a name edit.
 * UpdateProfile then fills the labels from _userName, the wallet and UserPrefs. Scene references
 * are tested before use, so a scene may leave some of them unset.
 */
#include "profile/user_profile_manager.h"

#include "engine/log.h"
#include "platform/log.h"
#include "profile/constants.h"
#include "profile/media_selector.h"
#include "profile/user_dp.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"

namespace zorvi {

bool run_first_launch() {
  platform::SettingsStore& store = UserPrefs::store();
  if (store.get_int(kFirstLaunchKey) != 0) return false;
  // A balance already stored is the player's, whatever the flag says (a
  // missing or retyped flag row, a set-up cut short after the coins).
  if (store.has_key(Constants::coin)) {
    platform::log_line(platform::LogLevel::Warning,
                       "first launch: a coin balance (" + std::to_string(UserPrefs::Coins()) +
                           ") is already stored; keeping it instead of the starting coins");
  } else {
    UserPrefs::set_Coins(Constants::INIT_CHIPS);
  }
  // Unlike the balance, these are overwritten whenever the flag reads 0, even if values are
  // already stored.
  UserPrefs::set_UserName("Guest");
  UserPrefs::set_Background(0);
  UserPrefs::set_Sound(1);
  UserPrefs::set_Notification(1);
  // Last: only a complete set-up marks the install as launched.
  store.set_int(kFirstLaunchKey, 1);
  return true;
}

}  // namespace zorvi

namespace zorvi::game {

std::string clean_player_name(std::string_view name) {
  std::string clean = engine::without_control_characters(name);
  std::size_t chars = 0, i = 0;
  for (; i < clean.size(); ++i) {
    // A UTF-8 continuation byte (10xxxxxx) belongs to the character before it and is not counted.
    if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue;
    // Tested on the first byte of the character after the limit, so the last one kept is whole: 25
    // two-byte letters stop at i = 48 and leave 24 letters.
    if (chars == UserProfileManager::kNameLimit) break;
    ++chars;
  }
  clean.resize(i);
  return clean;
}

void UserProfileManager::awake() {
  // An object that does not get the claim subscribes to nothing, and its listening_ stays false,
  // which on_destroy relies on.
  if (!claim_instance()) return;
  // Read before the set-up, so it stays 0 throughout the first run although the store then holds
  // 1.
  isFirstGameLaunch = UserPrefs::store().get_int(kFirstLaunchKey);
  if (isFirstGameLaunch == 0) run_first_launch();
  if (engine::GameObject* panel = languageSelcetionPanel.get()) panel->set_active(UserPrefs::Language().empty());
  // Must follow run_first_launch, which stores the name a new install shows.
  _userName = clean_player_name(UserPrefs::UserName());
  // The handler captures this, so on_destroy has to remove it before the object goes.
  walletToken_ = Wallet::on_changed.subscribe([this](std::int64_t balance) { show_coins(balance); });
  if (engine::TextInput* input = nameInput.get()) {
    input->character_limit = kNameLimit;
    editToken_ = input->on_end_edit.subscribe([this](const std::string&) { EditName(); });
  }
  listening_ = true;
}

void UserProfileManager::on_destroy() {
  if (listening_) {
    Wallet::on_changed.unsubscribe(walletToken_);
    if (engine::TextInput* input = nameInput.get()) input->on_end_edit.unsubscribe(editToken_);
    listening_ = false;
  }
  MakeSingleton::on_destroy();
}

void UserProfileManager::UpdateProfile() {
  setDp(stored_dp());
  for (engine::Label* l : {nameText.get(), mainCanvas_userName_text.get()})
    if (l) {
      l->rich_text = false;  // a name is shown as typed
      l->text = _userName;
    }
  show_coins(Wallet::balance());
  if (engine::Label* l = gamesPlayed.get()) l->text = std::to_string(UserPrefs::GamesPlayed());
  if (engine::Label* l = gamesWon.get()) l->text = std::to_string(UserPrefs::GamesWon());
}

void UserProfileManager::updateCoins() { show_coins(Wallet::balance()); }

void UserProfileManager::show_coins(std::int64_t balance) {
  for (engine::Label* l : {mainCanvas_totalCoins_text.get(), totalCoins.get()})
    if (l) l->text = std::to_string(balance);
}

void UserProfileManager::setDp(int i) {
  if (i > 3) {
    if (MediaSelector::instance) MediaSelector::instance->SetUserProfilePic(nullptr);
    return;
  }
  // The picture comes from the stored choice, so a new choice must be stored before this call.
  if (UserDP* dp = UserDP::instance) show_picture(dp->getSprite(stored_dp()));
}

void UserProfileManager::show_picture(const std::string& picture) {
  for (engine::Image* img : {myProfileImage.get(), mainCanvas_myProfile_image.get()})
    if (img) img->picture = picture;
}

void UserProfileManager::OnClickNameEdit() {
  if (engine::Label* l = nameText.get()) l->game_object()->set_active(false);
  if (engine::TextInput* input = nameInput.get()) {
    input->game_object()->set_active(true);
    input->set_text(_userName, false);
    input->begin_edit();
  }
}

void UserProfileManager::EditName() {
  engine::TextInput* input = nameInput.get();
  if (!input) return;
  // Any text is taken, the empty one too; what cannot be shown is not.
  _userName = clean_player_name(input->text());
  if (engine::Label* l = nameText.get()) l->text = _userName;
  UserPrefs::set_UserName(_userName);
  engine::Log::info("UserProfileManager: name set to '", _userName, "'");
  // Hiding the editor ends its edit, which lands here again: harmless.
  if (input->game_object()->active_self()) input->game_object()->set_active(false);
  if (engine::Label* l = nameText.get()) l->game_object()->set_active(true);
  // Brings the header's name label up to date too; the lines above change only the panel's.
  UpdateProfile();
  if (nameSaved) nameSaved();
}

void UserProfileManager::TogglePanel(bool show) {
  if (engine::GameObject* panel = userProfile.get()) panel->set_active(show);
  // The game counts raise no event here, so they are read again each time the panel opens.
  if (show) UpdateProfile();
}

}  // namespace zorvi::game
