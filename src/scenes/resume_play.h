#pragma once
// Taking up a game that was left unfinished (table/saved_round.h).
//
// On the main menu, when a saved game can be played again, a question
// offers to go on with it or to give it up. At the table, ResumeReplay plays
// the game again to where it was left: the deal and the bots come back by
// themselves, and it clicks the human's recorded cards in turn, through the
// input queue as a pointer would. Meanwhile the window runs the frames
// undrawn and silent (ApplicationState::catching_up) under a line that says
// what happens; when the last recorded step is made again, the table is the
// player's.

#include <cstddef>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace zorvi::game {

class ResumeReplay : public engine::Behaviour {
 public:
  // Real seconds of the game's clock without a recorded step made again
  // after which the catching up stops and the game goes on from there.
  static constexpr double kLongestWait = 600;

  engine::GameObject* cover = nullptr;  // the line over the table while it catches up

  bool done() const { return done_; }

 protected:
  void start() override;
  void update() override;
  bool idle() const override { return done_; }
  void on_destroy() override;

 private:
  void finish();
  bool done_ = false;
  std::size_t seen_ = 0;  // steps made again when last looked
  double since_ = 0;      // the game's real time of the last step made again
};

// Adds ResumeReplay to the table being built when a game is being taken up.
void build_resume_replay(engine::GameObject* root);

// The menu's question, shown at once when a saved game can be played
// again; nothing when there is none (or saving is off).
void build_resume_offer(engine::GameObject* root);

}  // namespace zorvi::game
