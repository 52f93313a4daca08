/*
 * Shows the trump badge. ShowHakam picks the picture and starts the animation without waiting for
 * it, then has the board turn the trick's jokers dead at once. The rules therefore do not depend
 * on the badge, and a missing display costs just the show.
 */
#include "table/hakam_manager.h"

#include "animation/animation_manager.h"
#include "table/needs.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "table/board_manager.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::Image;

void HakamManager::awake() {
  if (!claim_instance()) return;
  if (hakamDisplay) hakamDisplay->set_active(false);
}

void HakamManager::ShowHakam(int i) {
  // Suits run 1 to 4 and pictures 0 to 3, so suit 3 takes hakamSprite[2].
  if (i < 1 || i > 4 || !hakamDisplay) {
    engine::Log::warning("ShowHakam: no badge for suit ", i);
  } else {
    if (engine::GameObject* face = hakamDisplay->child(0))
      if (Image* image = face->get_component<Image>()) image->picture = hakamSprite[static_cast<std::size_t>(i - 1)];
    start_sequence(showAnimation().named("HakamManager.showAnimation"));
    playSound(Enums::Sound::DiamondSparkle);
  }
  // The trump is fixed whatever the badge does: the trick's jokers die.
  if (BoardManager* board = need<BoardManager>("BoardManager")) board->IgnoreJokers();
}

engine::Sequence HakamManager::showAnimation() {
  engine::GameObject* badge = hakamDisplay;
  BoardManager* board = BoardManager::instance;
  AnimationManager* anim = need<AnimationManager>("AnimationManager");
  if (!badge || !anim) co_return;
  // Read before the anchors and position change, because this is the corner the badge must fly
  // back to.
  const engine::Vec3 remembered = badge->transform().position();
  // Shown over everything while it swells, then back in its place under the
  // popups (the result, the score board, the menu's questions).
  const std::size_t place = badge->sibling_index();
  if (board && board->overlay) board->overlay->set_active(true);
  badge->set_as_last_sibling();
  badge->transform().set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  badge->transform().set_local_position({0, 0, 0});
  badge->set_active(true);
  co_await anim->RunScaleAnimation(badge, {1.3f, 1.3f, 1.3f}, 0.7f, 0);
  if (board && board->overlay) board->overlay->set_active(false);
  co_await AnimationManager::TranslateTo(badge, remembered, 0.5f, AnimationManager::MoveType::Time);
  // The corner anchors return after the flight, and the position is set again so that the badge
  // rests exactly where it began.
  badge->transform().set_anchors({1, 1}, {1, 1});
  badge->transform().set_position(remembered);
  badge->transform().set_local_scale({1, 1, 1});
  badge->set_sibling_index(place);
}

}  // namespace zorvi::game
