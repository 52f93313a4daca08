#pragma once
// Start-up and shut-down of SDL and its companion libraries as guard
// objects, declared first in main so that everything else dies before them:
//
//   zorvi::sdl::SdlLibrary sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
//   zorvi::sdl::ImageLibrary image;
//   zorvi::sdl::TtfLibrary ttf;
//
// Each throws SdlError when its library cannot start. Audio starts with
// AudioOut::open; SDL2_image, without a guard, at its first use.

#include <SDL.h>

#include <string>

namespace zorvi::sdl {

class SdlLibrary {
 public:
  explicit SdlLibrary(Uint32 subsystems);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

 private:
  Uint32 subsystems_;
};

// Whether the video driver SDL started is a headless one (offscreen, dummy)
// that nobody asked for: SDL falls back to one when no display can be
// reached, and a game window on it would run unseen for ever. `asked` is the
// driver hint (SDL_VIDEODRIVER), null when unset.
bool unasked_headless_driver(const char* driver, const char* asked);

// Throws SdlError when the window would open on such a driver.
void require_display();

// Points X's compose table cache at `folder` (made, private to the user,
// when missing) unless XCOMPOSECACHE already names one: X's input method,
// opened when the video starts, then maps the table it compiled at an
// earlier start instead of reading and compiling half a megabyte of text
// again (libX11 keeps such a cache only in a folder that exists, belongs to
// the user and only the user may write, and never for root). Answers
// whether it set the variable; call it before the video starts and before
// any other thread runs (it changes the environment), and
// forget_compose_cache() once the video has started.
bool keep_compose_cache(const std::string& folder);
void forget_compose_cache();

// Keeps SDL's video start from launching a session bus where none runs:
// SDL connects to the session bus as it starts (for the input method and
// the screen saver), and libdbus, finding no address and no bus in
// $XDG_RUNTIME_DIR, forks and runs `dbus-launch --autolaunch` while the
// game waits (and would leave a bus of its own running where that program is
// installed). With none known, DBUS_SESSION_BUS_ADDRESS names one that
// cannot be reached while the video starts, so the connection fails at once,
// as the autolaunch would where no such program is installed. Answers
// whether it set the variable; as keep_compose_cache, before the video
// starts and before any other thread runs, and forget_session_bus() after.
bool keep_session_bus_unlaunched();
void forget_session_bus();
// What DBUS_SESSION_BUS_ADDRESS names meanwhile.
inline constexpr const char* kNoSessionBus = "unix:path=/nonexistent/zorvi-no-session-bus";

// SDL2_image loaded and started now rather than at its first use
// (sdl/image_library.h), for a run that cannot go on without it (a
// screenshot). It stays loaded after the guard.
class ImageLibrary {
 public:
  ImageLibrary();  // PNG, JPEG and WebP (player pictures, screenshots)
  ~ImageLibrary() = default;
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;
};

class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

}  // namespace zorvi::sdl
