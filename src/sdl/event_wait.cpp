#include "sdl/event_wait.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace zorvi::sdl {
namespace {

// Ask SDL at least this often even when the connection stays quiet.
constexpr int kPumpEveryWaits = 4;
// A wait this long or longer asks SDL for events before it sleeps (the
// frames' own waits, at 4 frames a second or more, are shorter).
constexpr int kLongWaitMs = 250;
// SDL's own wait sees a signal's quit only when it looks again: it looks
// at least this often.
constexpr int kSdlWaitLimitMs = 1000;

std::atomic<int> g_wake_read{-1};
std::atomic<int> g_wake_write{-1};
std::atomic<Uint32> g_wake_type{0};

// The pipe lives as long as the process: threads and signal handlers may
// write to it at any moment.
void open_wake_pipe() {
  static std::once_flag once;
  std::call_once(once, [] {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_wake_read.store(fds[0]);
    g_wake_write.store(fds[1]);
  });
}

void write_wake() {
  const int fd = g_wake_write.load(std::memory_order_relaxed);
  if (fd < 0) return;
  const char byte = 1;
  // A full pipe already wakes the reader.
  [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
}

void drain_wake() {
  const int fd = g_wake_read.load(std::memory_order_relaxed);
  if (fd < 0) return;
  char buf[64];
  while (read(fd, buf, sizeof buf) > 0) {
  }
}

// The handlers SDL (or whoever came first) set for the quitting signals;
// ours calls them and then writes the pipe.
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[2];

int signal_index(int sig) { return sig == SIGINT ? 0 : 1; }

void on_quit_signal(int sig, siginfo_t* info, void* context);

struct sigaction our_action() {
  struct sigaction ours {};
  ours.sa_sigaction = on_quit_signal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  return ours;
}

void on_quit_signal(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  const struct sigaction& prev = g_previous[signal_index(sig)];
  if (prev.sa_flags & SA_SIGINFO) {
    if (prev.sa_sigaction) prev.sa_sigaction(sig, info, context);
  } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
    prev.sa_handler(sig);
  }
  // SDL's handler sets itself again with signal(): ours comes back first.
  const struct sigaction ours = our_action();
  sigaction(sig, &ours, nullptr);
  write_wake();
  errno = saved;
}

bool is_handled(const struct sigaction& a) {
  return (a.sa_flags & SA_SIGINFO) ? a.sa_sigaction != nullptr : a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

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

void wake_loop() {
  if (const Uint32 type = g_wake_type.load(std::memory_order_acquire)) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  // After the event: a loop woken by the pipe finds the event queued.
  write_wake();
}

Uint32 wake_event_type() { return g_wake_type.load(std::memory_order_acquire); }

EventWait::EventWait(SDL_Window* window) : EventWait(window ? x11_connection(window) : -1) {}

EventWait::EventWait(int display_fd) : fd_(display_fd) {
  open_wake_pipe();
  if (g_wake_type.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) g_wake_type.store(type, std::memory_order_release);
  }
  take_signals();
}

void EventWait::take_signals() {
  // Only where someone (SDL) handles them: a default SIGTERM still ends the process.
  for (int sig : kSignals) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || !is_handled(now)) return;
    if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == on_quit_signal) return;  // another wait has them
  }
  for (int sig : kSignals) {
    sigaction(sig, nullptr, &g_previous[signal_index(sig)]);
    const struct sigaction ours = our_action();
    sigaction(sig, &ours, nullptr);
  }
  signals_taken_ = true;
}

EventWait::~EventWait() {
  if (!signals_taken_) return;
  // SDL puts back the default when it stops only if its own handler is there.
  for (int sig : kSignals) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) && now.sa_sigaction == on_quit_signal)
      sigaction(sig, &g_previous[signal_index(sig)], nullptr);
  }
}

bool EventWait::sleep_on_fds(int ms) {
  pollfd p[2] = {{fd_, POLLIN, 0}, {g_wake_read.load(std::memory_order_relaxed), POLLIN, 0}};
  const int n = poll(p, p[1].fd >= 0 ? 2 : 1, ms);
  if (n <= 0) return n < 0;  // a signal on this thread: look
  if (p[1].revents & POLLIN) {
    drain_wake();
    return true;
  }
  return (p[0].revents & POLLIN) != 0;
}

bool EventWait::wait(int ms) {
  if (fd_ < 0) {
    SDL_WaitEventTimeout(nullptr, ms < 0 || ms > kSdlWaitLimitMs ? kSdlWaitLimitMs : ms);
    drain_wake();
    return true;
  }
  if (ms < 0 || ms >= kLongWaitMs) return wait_long(ms);
  bool readable = false;
  if (!pump_next_) readable = sleep_on_fds(ms > 0 ? ms : 0);
  bool pump = pump_next_ || readable || ++quiet_waits_ >= kPumpEveryWaits;
  if (pump) {
    quiet_waits_ = 0;
    pump_next_ = false;
  }
  return pump;
}

bool EventWait::wait_long(int ms) {
  pump_next_ = false;
  quiet_waits_ = 0;
  // Whatever the X library has read already is in SDL's queue after a pump;
  // only then does the connection's silence mean that nothing has come.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  sleep_on_fds(ms);
  return true;
}

}  // namespace zorvi::sdl
