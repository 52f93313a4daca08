/*
 * Does the work that needs no difference between seats: setting the name and picture, toggling the
 * hand area, and finding the Seat on a scene object.
 */
#include "table/seat.h"

#include "engine/ui.h"
#include "table/needs.h"
#include "profile/user_dp.h"
#include "table/setup_game_board.h"

namespace zorvi::game {

void Seat::updatePlayer(int dp) {
  const auto& names = RandomPlayerManager::playerNames;
  // A number outside the names leaves the label as it was; the picture is looked up separately and
  // may still change.
  if (playerName && dp >= 0 && dp < static_cast<int>(names.size())) playerName->text = names[static_cast<std::size_t>(dp)];
  if (UserDP* userDp = need<UserDP>("UserDP"); playerImage && userDp) playerImage->picture = userDp->getSprite(dp);
}

void Seat::HideCards() {
  engine::CanvasGroup* group = handTransform ? handTransform->get_component<engine::CanvasGroup>() : nullptr;
  if (!group) return;
  if (group->alpha == 0)
    group->alpha = 1;
  else if (group->alpha == 1)
    group->alpha = 0;
}

engine::Sequence waitAndDo(float time, std::function<void()> callback) {
  co_await engine::wait_seconds(time);
  if (callback) callback();
}

Seat* Seat::of(engine::GameObject* g) {
  if (!g) return nullptr;
  // The first live component that casts wins; destroyed ones still listed are passed over.
  for (const auto& c : g->components())
    if (!c->is_destroyed())
      if (auto* s = engine::detail::component_cast<Seat>(c.get())) return s;
  return nullptr;
}

}  // namespace zorvi::game
