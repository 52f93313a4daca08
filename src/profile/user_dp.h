#pragma once
// The player's picture: one of four built-in avatars or a custom picture.
//
// UserDP keeps the avatar pictures (ids "avatar/<i>": 0 to 3 are the
// player's own choices, bots are given pictures from 4 on) and, in the main
// menu, the picker: the four avatar tiles, the custom-picture tile while the
// custom picture is the choice, and the add-picture tile, with the chosen
// one tinted selectedItemColor. The scene sets `content` and the two
// templates before the object wakes; a UserDP without them (the table's)
// only serves getSprite.

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/singleton.h"
#include "engine/ui.h"

namespace zorvi::game {

// The stored choice "DP": 0 to 3 a built-in avatar, 4 the custom picture.
inline constexpr std::string_view kDpKey = "DP";
inline constexpr int kCustomDp = 4;
// The stored "DP", or 0 (stored in its place, with a log line) when what is
// stored is outside 0..4.
int stored_dp();

// One tile of the picker: `frame` is tinted for the highlight, `picture`
// shows the avatar (or the custom picture).
class AvatarItem : public engine::Behaviour {
 public:
  int id = 0;  // 0 to 3 a built-in avatar, 4 the custom picture
  engine::ObjectRef<engine::Image> frame;
  engine::ObjectRef<engine::Image> picture;
  void onClick();
};

class UserDP : public engine::MakeSingleton<UserDP> {
 public:
  static constexpr int kAuthoredAvatars = 24;
  static constexpr engine::Color selectedItemColor{0.2f, 1.0f, 0.2f, 1.0f};

  std::vector<std::string> avatars;
  int avtarToDisplay = 4;
  // A tile showing `avatars[i]`; it carries an AvatarItem (id set by the picker).
  engine::Template avatarPrefab;
  // The custom-picture tile and the add-picture tile (an AvatarItem too; the
  // picker gives the add tile id -1 and makes its click open the chooser).
  // On the custom tile the picker hides a child "add" and shows a child
  // "face", when the template has them.
  engine::Template addNewAvatarPrefab;
  engine::ObjectRef<engine::GameObject> content;

  UserDP();
  // The picture of avatar `i`; the first one for an index outside the list.
  std::string getSprite(int i) const;
  void SetupAvatars();
  void UpdateUi();
  void setDp(int i);

  // The tiles in order (for tests and the scene).
  std::vector<AvatarItem*> tiles() const;

 protected:
  void awake() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }

 private:
  void build_tiles();
  bool building_ = false;
  bool build_again_ = false;
};

}  // namespace zorvi::game
