#pragma once
// Waking the main loop from another thread. A worker that leaves something
// for the main thread (a decoded picture, a chosen file) calls
// wake_main_loop() after leaving it, so that a loop asleep until input or
// its next due time runs a frame and looks. The front-end installs the
// waker; until it does, and without one, this does nothing.

namespace zorvi::platform {

// Called from any thread; must be safe to call at any moment.
using MainLoopWaker = void (*)();
void set_main_loop_waker(MainLoopWaker waker);
void wake_main_loop();

}  // namespace zorvi::platform
