// Waiting for the next frame without spinning on the display connection.
//
// SDL's own timed wait reads the X11 connection many times each time it
// wakes. Where the display is X11 we instead sleep in poll() on the
// connection itself until it has data or the frame is due, and ask SDL for
// events only when there may be some: the connection had data, a frame was
// just presented (its round trip can queue events), or a while has passed.
//
// The same poll() watches a wake-up pipe, written by wake_loop() (other
// threads that leave work for the main loop) and by SIGTERM and SIGINT:
// SDL's handler of those only notes the quit, which SDL queues when it is
// next asked for events, so without the pipe a long sleep would not end on
// a signal that lands on another thread. Before a long sleep, SDL is asked
// for events first: what the X library has already read leaves no data on
// the connection to wake the poll.
#pragma once

#include <SDL.h>

#include <csignal>

namespace zorvi::sdl {

// Wakes the loop's wait from any thread: pushes a wake_event_type() event
// (once a loop has waited) and writes the wake-up pipe. Safe at any moment,
// also after the loop has ended.
void wake_loop();
// The type of the event wake_loop() pushes; 0 until the first EventWait.
Uint32 wake_event_type();

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  // For tests: `display_fd` stands for the display connection (-1: SDL's wait).
  explicit EventWait(int display_fd);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Sleeps up to `ms` milliseconds (no limit when negative) or until input,
  // a wake_loop() or a signal may be there; then returns whether SDL should
  // be asked for events now.
  bool wait(int ms);
  // A frame was presented: ask SDL for events at the next wait.
  void presented() { pump_next_ = true; }

 private:
  bool wait_long(int ms);
  // poll() on the connection and the wake-up pipe; whether either had data.
  bool sleep_on_fds(int ms);
  void take_signals();
  int fd_ = -1;  // the display connection, or -1 to use SDL's wait
  bool pump_next_ = true;
  int quiet_waits_ = 0;
  bool signals_taken_ = false;
};

}  // namespace zorvi::sdl
