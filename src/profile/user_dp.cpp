#include "profile/user_dp.h"

namespace zorvi::game {

UserDP::UserDP() {
  for (int i = 0; i < kAuthoredAvatars; ++i) avatars.push_back("avatar/" + std::to_string(i));
}

std::string UserDP::getSprite(int i) const {
  if (avatars.empty()) return {};
  if (i < 0 || i >= static_cast<int>(avatars.size())) return avatars.front();
  return avatars[static_cast<std::size_t>(i)];
}

}  // namespace zorvi::game
