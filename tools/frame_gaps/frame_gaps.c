// Loaded into the game with LD_PRELOAD by scripts/measure-turns: times how
// long the window's loop goes without waiting, from the end of its first
// frame on. The loop waits in poll() on two descriptors (the display
// connection and its wake-up pipe, both for reading) on the main thread;
// from the first frame's present, and from then on from one such poll's
// return to the next one's call, is one stretch of work (events, one frame
// or a few back to back, and what runs after a frame). The first stretch
// holds what the game does once its first frame is up (the window shown,
// the sound started) and the frame after; the later ones are the menu's own
// frames. Once FRAME_GAPS_SECONDS (3) have passed since the first present
// it prints one line to stderr:
//   frame-gaps: N turns; first present at P ms; first stretch F ms; longest later L ms at T ms; over 5 ms: L@T ...
// with times counted from when the game was loaded. Not built: the script
// compiles it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int (*real_poll)(struct pollfd*, nfds_t, int);
static double loaded, first = -1, last_return, span = 3, longest, longest_at;
static int presented;
static double first_stretch = -1;
static int turns, done;
static char over[2048];
static int over_len;

__attribute__((constructor)) static void at_load(void) {
  loaded = now();
  const char* s = getenv("FRAME_GAPS_SECONDS");
  if (s && atof(s) > 0) span = atof(s);
}

int poll(struct pollfd* fds, nfds_t n, int timeout) {
  if (!real_poll) real_poll = (int (*)(struct pollfd*, nfds_t, int))dlsym(RTLD_NEXT, "poll");
  const int loop = !done && n == 2 && fds[0].events == POLLIN && fds[1].events == POLLIN &&
                   syscall(SYS_gettid) == getpid();
  if (loop && presented) {
    const double t = now(), gap = t - last_return, at = last_return - loaded;
    if (t - first <= span) {
      ++turns;
      if (first_stretch < 0)
        first_stretch = gap;
      else if (gap > longest)
        longest = gap, longest_at = at;
      if (gap > 0.005 && over_len < (int)sizeof over - 32)
        over_len += snprintf(over + over_len, sizeof over - over_len, " %.1f@%.0f", gap * 1e3, at * 1e3);
    } else {
      fprintf(stderr,
              "frame-gaps: %d turns; first present at %.0f ms; first stretch %.2f ms; longest later %.2f ms at %.0f ms; "
              "over 5 ms:%s\n",
              turns, (first - loaded) * 1e3, first_stretch * 1e3, longest * 1e3, longest_at * 1e3,
              over_len ? over : " none");
      done = 1;
    }
  }
  const int r = real_poll(fds, n, timeout);
  if (loop) last_return = now();
  return r;
}

// The first frame's present starts the count.
static void on_present(void) {
  if (presented || syscall(SYS_gettid) != getpid()) return;
  presented = 1;
  first = last_return = now();
}

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect SDL_Rect;

int SDL_UpdateWindowSurface(SDL_Window* w) {
  static int (*real)(SDL_Window*);
  if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int r = real(w);
  on_present();
  return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int r = real(w, rects, n);
  on_present();
  return r;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  on_present();
}
