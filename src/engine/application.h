// What the game asks of the application; recorded here, carried out by the
// front-end (which reads the state each frame).
#pragma once

#include <functional>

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

  // Asked when the user closes the window (its close button, Alt-F4; not a
  // signal, which quits at once): true keeps the application running, the
  // handler having done something else instead (asked a question). Set by
  // whoever owns `close_owner`, cleared by it alone.
  std::function<bool()> close_handler;
  const void* close_owner = nullptr;

  void set_close_handler(const void* owner, std::function<bool()> handler);
  // Clears the handler if `owner` set it (a later owner's stays).
  void clear_close_handler(const void* owner);
  // A close of the window: quits unless the handler keeps the application
  // running. Returns whether it quits.
  bool request_close();
};

// Static access to the current engine's application state.
struct Application {
  static void quit();
  // See ApplicationState::request_close.
  static bool request_close();
  static bool quit_requested();
  static void set_target_frame_rate(int fps);
  static int target_frame_rate();
  static void set_sleep_timeout(SleepTimeout t);
  static SleepTimeout sleep_timeout();
  static void set_multi_touch(bool on);
  static bool multi_touch();
};

}  // namespace zorvi::engine
