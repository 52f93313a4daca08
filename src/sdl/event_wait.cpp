#include "sdl/event_wait.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

namespace zorvi::sdl {
namespace {

// Ask SDL at least this often even when the connection stays quiet.
constexpr int kPumpEveryWaits = 4;

// The file descriptor of an X11 display, through the X library SDL has
// already loaded (we do not link it ourselves).
int x11_connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return -1;
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return -1;
  using ConnectionNumber = int (*)(void*);
  auto fn = reinterpret_cast<ConnectionNumber>(dlsym(lib, "XConnectionNumber"));
  int fd = fn ? fn(info.info.x11.display) : -1;
  dlclose(lib);
  return fd;
}

}  // namespace

EventWait::EventWait(SDL_Window* window) : fd_(window ? x11_connection(window) : -1) {}

bool EventWait::wait(int ms) {
  if (ms < 0) return wait_for_input();
  if (fd_ < 0) {
    SDL_WaitEventTimeout(nullptr, ms > 0 ? ms : 0);
    return true;
  }
  bool readable = false;
  if (!pump_next_) {
    pollfd p{fd_, POLLIN, 0};
    readable = poll(&p, 1, ms > 0 ? ms : 0) > 0 && (p.revents & POLLIN);
  }
  bool pump = pump_next_ || readable || ++quiet_waits_ >= kPumpEveryWaits;
  if (pump) {
    quiet_waits_ = 0;
    pump_next_ = false;
  }
  return pump;
}

bool EventWait::wait_for_input() {
  pump_next_ = false;
  quiet_waits_ = 0;
  if (fd_ < 0) {
    SDL_WaitEvent(nullptr);
    return true;
  }
  // Whatever the X library has read already is in SDL's queue after a pump;
  // only then does the connection's silence mean that nothing has come.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  pollfd p{fd_, POLLIN, 0};
  poll(&p, 1, -1);
  return true;
}

}  // namespace zorvi::sdl
