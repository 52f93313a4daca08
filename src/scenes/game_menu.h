#pragma once
// The controls of the table around the game itself: the slide-in menu with
// the speaker button and quitting, the quit question, the not-enough-coins
// warning, the on-screen pause and bots'-cards buttons, and the score
// board's next-round and menu buttons.

#include "engine/game_object.h"

namespace zorvi::game {

class GameSettings;
class ScoreBoard;
class SoundManager;

// Builds them under the scene's root (at the canvas centre), while the scene
// is being built (before the managers' awake). Returns the menu's manager.
// `controls` holds the table's own buttons (menu, pause, bots' cards) when
// given, so that they can lie under the table's dimming; else the menu does.
GameSettings* buildGameMenu(engine::GameObject* root, ScoreBoard* scoreBoard, SoundManager* sound,
                            engine::GameObject* controls = nullptr);

}  // namespace zorvi::game
