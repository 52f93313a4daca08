#pragma once
// The scene path of zorvi-sim play --engine, callable on its own so that a
// test can watch every game it plays.

#include <cstdint>

#include "sim.h"

namespace zorvi::sim {

// Told about each game of playEngineGames, on the playing thread.
class EngineGameWatch {
 public:
  virtual ~EngineGameWatch() = default;
  // The game's scene is built and its first frame has run; BoardManager and
  // the other managers of the table are there, no trick has been played.
  virtual void gameStarted(std::int64_t index) { (void)index; }
  // The game is over (`ended`) or gave up after the longest game's time;
  // the scene is still there.
  virtual void gameFinished(std::int64_t index, bool ended) {
    (void)index;
    (void)ended;
  }
  // After each frame that runs while a game is played (a frame passed over
  // by its clocks alone is not told).
  virtual void frameRan() {}
  // Whether the frames in which nothing would run are passed over (the
  // simulator's way); false plays every frame at the fixed step.
  virtual bool skipsIdleFrames() const { return true; }
  // Whether the card objects are kept from one game to the next (the
  // simulator's way); false makes a game's cards anew, as the window does.
  virtual bool keepsCards() const { return true; }
};

// Plays `options.games` games through scene Game at virtual time, one after
// the other on one engine (the thread count is not used).
PlayTotals playEngineGames(const PlayOptions& options, EngineGameWatch* watch = nullptr);

}  // namespace zorvi::sim
