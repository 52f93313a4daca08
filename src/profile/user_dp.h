#pragma once
// The built-in avatar pictures (ids "avatar/<i>"). Pictures 0 to 3 are the
// player's own choices; bots are given pictures from 4 on.

#include <string>
#include <vector>

#include "engine/singleton.h"

namespace zorvi::game {

class UserDP : public engine::MakeSingleton<UserDP> {
 public:
  static constexpr int kAuthoredAvatars = 24;
  std::vector<std::string> avatars;

  UserDP();
  // The picture of avatar `i`; the first one for an index outside the list.
  std::string getSprite(int i) const;

 protected:
  void awake() override { claim_instance(); }
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
