// What the game asks of the application; recorded here, carried out by the
// front-end (which reads the state each frame).
#pragma once

namespace zorvi::engine {

enum class SleepTimeout { System, NeverSleep };

struct ApplicationState {
  bool quit_requested = false;
  int target_frame_rate = -1;  // -1: the platform default
  SleepTimeout sleep_timeout = SleepTimeout::System;
  bool multi_touch = true;
  // The game is playing again what it has shown before (a resumed game
  // catching up to where it was left): a window runs frames back to back
  // without drawing them, and no sound plays, until it is cleared.
  bool catching_up = false;
};

// Static access to the current engine's application state.
struct Application {
  static void quit();
  static bool quit_requested();
  static void set_target_frame_rate(int fps);
  static int target_frame_rate();
  static void set_sleep_timeout(SleepTimeout t);
  static SleepTimeout sleep_timeout();
  static void set_multi_touch(bool on);
  static bool multi_touch();
};

}  // namespace zorvi::engine
