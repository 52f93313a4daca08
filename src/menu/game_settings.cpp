#include "menu/game_settings.h"

#include "menu/game_links.h"
#include "menu/scene_controller.h"
#include "profile/user_prefs.h"
#include "table/board_manager.h"
#include "table/saved_round.h"

namespace zorvi::game {
namespace {

void set_active(engine::ObjectRef<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* o = ref.get()) o->set_active(on);
}

void load(const char* scene) {
  if (SceneController::instance)
    SceneController::instance->LoadScene(scene);
  else
    engine::Engine::current()->scenes().load_scene(scene);
}

}  // namespace

// Fields are filled after the component is added, so the first look is set
// up before the first frame rather than in awake.
void GameSettings::start() {
  show_button();
  // The panel starts where the kept state says, so button and panel agree
  // after a reload with the menu open.
  if (engine::Animator* a = animator.get()) a->set_bool("SlideIn", slideIn);
  set_active(Overlay, false);
  set_active(exit, false);
}

void GameSettings::show_button() {
  if (engine::Image* img = settinButtonImage.get()) img->picture = slideIn ? slideInImg : slideOutImg;
}

void GameSettings::update() {
  if (!engine().input().back_pressed(engine().time().frame_count)) return;
  openQuitQuestion();
}

void GameSettings::on_enable() {
  engine().application().set_close_handler(this, [this] { return askBeforeClosing(); });
}

void GameSettings::on_disable() { engine().application().clear_close_handler(this); }

void GameSettings::openQuitQuestion() {
  engine::GameObject* panel = exit.get();
  if (!panel || panel->active_self()) return;
  panel->set_active(true);
  OnExitClick();
}

bool GameSettings::askBeforeClosing() {
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  // Only a game under way asks: from the deal to the decision.
  if (!round || round->isOver() || board->isGameOver) return false;
  // A game taken up and still catching up is not drawn, nor would the
  // question be; it is saved as it was, and comes back after the quit.
  if (engine().application().catching_up) return false;
  engine::GameObject* panel = exit.get();
  // Asked already: this close is the answer.
  if (!panel || panel->active_in_hierarchy()) return false;
  openQuitQuestion();
  return true;
}

void GameSettings::Toggle() {
  slideIn = !slideIn;
  if (engine::Animator* a = animator.get()) a->set_bool("SlideIn", slideIn);
  show_button();
  set_active(Overlay, slideIn);
  if (slideIn)
    links::HideBanner();
  else
    links::ShowBannerAd();
}

void GameSettings::OnExitClick() {
  if (engine::Label* l = warningText.get()) l->text = kQuitQuestion;
  engine().set_time_scale(0);
  links::HideBanner();
}

void GameSettings::DoConfirmQuitYes() {
  // Leaving the table gives the game up: it does not come back.
  RoundSave::giveUp();
  engine().set_time_scale(1);
  load(SceneController::MAINMENU);
  links::DestroyBanner();
}

void GameSettings::DoConfirmQuitNo() {
  engine().set_time_scale(1);
  links::ShowBannerAd();
}

void GameSettings::NextRound() {
  engine().set_time_scale(1);
  if (UserPrefs::Coins() < BoardManager::betAmount)
    set_active(warningPopup, true);
  else
    load(SceneController::GAME);
  links::DestroyBanner();
}

}  // namespace zorvi::game
