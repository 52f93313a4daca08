#pragma once
// Scene Game, built in code: the table for 4, 6 or 8 seats with every object
// the table's managers use. Coordinates: canvas units of a 1920 x 1080
// landscape canvas, origin at its centre, x to the right, y up, or of the
// taller canvas of a tall window (engine/canvas_size.h), which the table is
// laid out for (see docs/scene-game.md for where everything is and which
// pictures it shows).
//
//   engine::Engine engine;
//   registerGameScene(engine);               // scene "Game" by name
//   engine.scenes().load_scene("Game");      // built at the end of the frame
//
// The table's configuration is read from the statics that survive scene
// changes: Dealer::deckCount, Dealer::hasJoker, BoardManager::gameMode,
// BoardManager::betAmount, Dealer::dealerPlyayerId.

#include "engine/engine.h"

namespace zorvi::game {

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

struct GameSceneOptions {
  // Adds an AutoPlayer that plays the human seat by clicks.
  bool autoplayHuman = false;
  // Keeps the card objects from one game to the next (registerGameScene
  // only): a card the table is done with, and at the scene's end every card
  // still on the table, goes into a store kept over scene loads, and the
  // next games take their cards from it (scenes/table_cards.h). The games
  // are the same card for card and frame for frame.
  bool keepCards = false;
};

// Builds the scene's objects into `engine` now; returns the scene's root.
engine::GameObject* buildGameScene(engine::Engine& engine, GameSceneOptions options = {});
// Registers scene "Game" with the engine's scene manager.
void registerGameScene(engine::Engine& engine, GameSceneOptions options = {});

}  // namespace zorvi::game
