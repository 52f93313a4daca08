#pragma once
// The player's profile: name, picture, balance and statistics, shown in the
// main menu's header and in the profile panel; the name editor; the
// first-launch set-up of a new install.
//
// The scene fills the fields while the manager's object is inactive and then
// activates it (the manager reads them when it wakes):
//
//   auto* m = inactive_object->add_component<UserProfileManager>();
//   m->nameText = ...; m->mainCanvas_totalCoins_text = ...;
//   inactive_object->set_active(true);   // first launch, language panel
//
// The coin labels follow Wallet::on_changed while the manager lives; other
// code may still call updateCoins() or UpdateProfile().

#include <functional>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/singleton.h"
#include "engine/ui.h"

namespace zorvi {

// 0 until the first launch has run, then 1.
inline constexpr std::string_view kFirstLaunchKey = "isFirstGameLaunch";

// Runs the first-launch set-up through UserPrefs unless it has run before;
// returns true when it ran. The flag is written last, so a run cut short (the
// process killed half-way) is simply run again at the next start rather than
// leaving an install with no starting coins. A "coin" row already stored is
// never replaced (it is logged): the flag row may be missing or retyped while
// the player's balance is not.
bool run_first_launch();

}  // namespace zorvi

namespace zorvi::game {

// The name as it is shown and stored from the editor: control characters
// and broken UTF-8 taken out, at most UserProfileManager::kNameLimit
// characters.
std::string clean_player_name(std::string_view name);

class UserProfileManager : public engine::MakeSingleton<UserProfileManager> {
 public:
  // After the player saved a name (the app sends the player's record).
  static inline thread_local std::function<void()> nameSaved;

  // Characters a name may have (what the header has room for; a long
  // Devanagari name is some 20).
  static constexpr std::size_t kNameLimit = 24;
  static constexpr const char* kDefaultName = "Guest";

  // The name shown: "Guest" until a manager reads the stored one.
  static inline thread_local std::string _userName = kDefaultName;

  engine::ObjectRef<engine::Label> nameText;
  engine::ObjectRef<engine::TextInput> nameInput;
  engine::ObjectRef<engine::Label> totalCoins, gamesPlayed, gamesWon;
  engine::ObjectRef<engine::Image> myProfileImage;
  engine::ObjectRef<engine::Label> mainCanvas_userName_text, mainCanvas_totalCoins_text;
  engine::ObjectRef<engine::Image> mainCanvas_myProfile_image;
  engine::ObjectRef<engine::GameObject> userProfile;
  engine::ObjectRef<engine::GameObject> languageSelcetionPanel;
  // The stored first-launch flag as read on creation.
  int isFirstGameLaunch = 0;

  void UpdateProfile();
  void updateCoins();
  // Shows the stored picture (not `i`'s: `i` only says whether it is the
  // custom one) in the panel and the header.
  void setDp(int i);
  void OnClickNameEdit();
  void EditName();
  // Shows the profile panel, or hides it.
  void TogglePanel(bool show);

  // Both profile images.
  void show_picture(const std::string& picture);

 protected:
  void awake() override;
  void start() override { UpdateProfile(); }
  void on_destroy() override;

 private:
  void show_coins(std::int64_t balance);
  engine::Event<std::int64_t>::Token walletToken_ = 0;
  engine::Event<const std::string&>::Token editToken_ = 0;
  bool listening_ = false;
};

}  // namespace zorvi::game
