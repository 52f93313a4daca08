/*
 * Builds the scene controller's object and the loading screen it shows, and hands the controller
 * the screen and the picture names of the backgrounds and tables.
 */
#include <string>

#include "animation/rotator.h"
#include "art/card_counts.h"
#include "scenes/menu_widgets.h"
#include "scenes/scene_flow.h"

namespace zorvi::game {

SceneController* build_scene_controller(engine::Engine& engine) {
  engine::GameObject* root = engine.create("SceneController");
  // Drawn over every scene while it shows.
  root->add_component<engine::Canvas>()->sort_order = 100;
  auto* controller = root->add_component<SceneController>();
  // One picture for every entry of the two catalogues (art/card_counts.h).
  for (int i = 0; i < art::kBackgroundCount; ++i) controller->BackgroundSprite.push_back("bg/" + std::to_string(i));
  // Numbered from 0, so an entry's place in the list is the number in its name: entry 3 is
  // "table/3".
  for (int i = 0; i < art::kTableCount; ++i) controller->TableSprite.push_back("table/" + std::to_string(i));

  engine::GameObject* screen = engine::create_object("loadingScreen", root);
  widgets::cover(screen, "shade", {0.05f, 0.07f, 0.12f, 1});
  engine::GameObject* card = widgets::picture(screen, "spinner", {0, 60}, {120, 184}, "card/back/0");
  card->add_component<Rotator>()->speed = -120;
  widgets::label(screen, "text", {0, -100}, {800, 80}, "Loading...", 48, {1, 1, 1, 0.9f});
  controller->loadingScreen = screen;
  // Only the child is switched off; the root stays active with the controller on it.
  screen->set_active(false);
  return controller;
}

}  // namespace zorvi::game
