// Waiting for the next frame without spinning on the display connection.
//
// SDL's own timed wait reads the X11 connection many times each time it
// wakes. Where the display is X11 we instead sleep in poll() on the
// connection itself until it has data or the frame is due, and ask SDL for
// events only when there may be some: the connection had data, a frame was
// just presented (its round trip can queue events), or a while has passed.
#pragma once

#include <SDL.h>

namespace zorvi::sdl {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Sleeps up to `ms` milliseconds (no limit when negative) or until input
  // may be there; then returns whether SDL should be asked for events now.
  bool wait(int ms);
  // A frame was presented: ask SDL for events at the next wait.
  void presented() { pump_next_ = true; }

 private:
  bool wait_for_input();
  int fd_ = -1;  // the display connection, or -1 to use SDL's wait
  bool pump_next_ = true;
  int quiet_waits_ = 0;
};

}  // namespace zorvi::sdl
