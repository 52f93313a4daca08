#include "engine/application.h"
#include "engine/log.h"
#include "menu/window_manager.h"
#include "profile/wallet.h"
#include "scenes/menu_widgets.h"
#include "scenes/profile_panels.h"
#include "scenes/scene_flow.h"
#include "table/board_manager.h"
#include "table/dealer.h"

namespace zorvi::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGold{1, 0.85f, 0.45f, 1};

// The back key asks whether to leave the game.
void build_quit_question(GameObject* root) {
  GameObject* quit = engine::create_object("QuitCanvas", root);
  auto* group = quit->add_component<engine::CanvasGroup>();
  widgets::cover(quit, "dim", {0, 0, 0, 0.6f});
  GameObject* panel = widgets::picture(quit, "panel", {0, 0}, {760, 420}, "ui/panel");
  widgets::label(panel, "question", {0, 60}, {640, 120}, "Leave Zorvi?", 56);
  auto* manager = quit->add_component<WindowManager>();
  manager->QuitCanvas = group;
  widgets::button(panel, "yes", {-150, -100}, {240, 100}, "ui/button_red", "Yes", 44)
      ->on_click.subscribe([] { engine::Application::quit(); });
  widgets::button(panel, "no", {150, -100}, {240, 100}, "ui/button_green", "No", 44)
      ->on_click.subscribe([manager] { manager->DoConfirmQuitNo(); });
}

// A fan of cards under the title.
void build_fan(GameObject* root) {
  GameObject* fan = engine::create_object("fan", root);
  fan->transform().set_local_position({0, -120, 0});
  const int faces[] = {8, 21, 34, 47, 52};  // the four tens and a joker
  for (int i = 0; i < 5; ++i) {
    float angle = (i - 2) * 12.0f;
    GameObject* card = widgets::picture(fan, "card", {(i - 2) * 70.0f, -std::abs(i - 2) * 10.0f}, {150, 230},
                                        "card/face/0/" + std::to_string(faces[i]));
    card->transform().set_local_euler_angles({0, 0, -angle});
    card->get_component<engine::Image>()->raycast_target = false;
  }
}

}  // namespace

void set_default_table() {
  BoardManager::gameMode = GameMode::Katte;
  Dealer::deckCount = 2;
  Dealer::hasJoker = true;
  BoardManager::betAmount = kDefaultBoot;
}

void build_MainMenu(engine::Engine& engine) {
  GameObject* root = engine.create("MainMenu");
  GameObject* bg = widgets::picture(root, "background", {0, 0}, {1920, 1080}, "bg/0");
  bg->set_tag(SceneController::BackTag);
  widgets::label(root, "title", {0, 320}, {1200, 200}, "Zorvi", 150, kGold);
  widgets::label(root, "subtitle", {0, 200}, {1200, 60}, "Capture the tens", 44, {1, 1, 1, 0.85f});
  build_fan(root);
  engine::Button* play =
      widgets::button(root, "Play", {0, -430}, {380, 130}, "ui/button_green", "Play", 60);
  // Shown when the balance does not cover the default table, as the menu's
  // notice is.
  GameObject* notice = widgets::label(root, "notice", {0, -300}, {1200, 80}, "Not enough coins for this table", 48,
                                      {1, 0.6f, 0.5f, 1})
                           ->game_object();
  notice->set_active(false);
  play->on_click.subscribe([notice] {
    if (!Wallet::can_play(kDefaultBoot)) {
      engine::Log::info("MainMenu: not enough coins for a table of ", kDefaultBoot, " (", Wallet::balance(), ")");
      notice->set_active(true);
      return;
    }
    notice->set_active(false);
    set_default_table();
    if (SceneController::instance) SceneController::instance->LoadScene(SceneController::GAME);
  });
  build_profile_header(root);
  build_quit_question(root);
}

}  // namespace zorvi::game
