/*
 * Starts and stops SDL, SDL_ttf and the image functions through guards whose constructors throw on
 * failure, so a destructor runs only for a library that started. Two setters change the process
 * environment ahead of the video start and answer whether they did; call the matching forget
 * function only after true, since it removes the variable whoever set it. Once the video runs, a
 * check rejects a headless driver that was not asked for.
 */
#include "sdl/sdl_library.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "sdl/image_library.h"
#include "sdl/sdl_error.h"

namespace zorvi::sdl {

// Reads SDL's last error when called, so call it before another SDL function can replace the
// message.
std::string sdl_error_text(const char* function) { return std::string(function) + ": " + SDL_GetError(); }

void throw_sdl_error(const char* function) { throw SdlError(sdl_error_text(function)); }

SdlLibrary::SdlLibrary(Uint32 subsystems) : subsystems_(subsystems) {
  if (SDL_InitSubSystem(subsystems) != 0) throw_sdl_error("SDL_InitSubSystem");
}

SdlLibrary::~SdlLibrary() {
  SDL_QuitSubSystem(subsystems_);
  // The last user of SDL shuts it down; another guard may still need it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool unasked_headless_driver(const char* driver, const char* asked) {
  if (driver == nullptr) return false;
  const std::string_view d(driver);
  if (d != "offscreen" && d != "dummy") return false;
  if (asked == nullptr) return true;
  // The hint may name several drivers, separated by commas.
  std::string_view rest(asked);
  // With "x11,dummy" asked and "dummy" running, the first pass drops "x11," and the second
  // matches, giving false.
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    // The sizes must agree first: `name` is not null-terminated, and a longer name that merely
    // begins with the driver's would match.
    if (name.size() == d.size() && SDL_strncasecmp(name.data(), driver, d.size()) == 0) return false;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return true;
}

void require_display() {
  // Before the video starts the driver is null, which passes as fine, so call this afterwards.
  if (!unasked_headless_driver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) return;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  throw SdlError(std::string("no display could be reached to show the window on (DISPLAY=") + (x ? x : "") +
                 ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")");
}

bool keep_compose_cache(const std::string& folder) {
  const char* set = std::getenv("XCOMPOSECACHE");
  if ((set != nullptr && *set != '\0') || folder.empty() || folder.front() != '/' ||
      folder.find('=') != std::string::npos)  // '=' would end the folder's name there
    return false;
  std::error_code ec;
  // A folder that already exists is no error here, so its permissions are narrowed too.
  std::filesystem::create_directories(folder, ec);
  // Made by us: only we may write into it (libX11 refuses the folder else).
  if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return false;
  return ::setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}

void forget_compose_cache() { ::unsetenv("XCOMPOSECACHE"); }

bool keep_session_bus_unlaunched() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return false;
  // libdbus finds the bus of the user's session there by itself.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // A failed lookup counts as no bus.
  if (runtime != nullptr && *runtime == '/' && std::filesystem::exists(std::string(runtime) + "/bus", ec)) return false;
  return ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1) == 0;
}

void forget_session_bus() { ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

ImageLibrary::ImageLibrary() {
  std::string why;
  if (!image_functions(&why)) throw SdlError(why);
}

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) throw_sdl_error("TTF_Init");
}

TtfLibrary::~TtfLibrary() { TTF_Quit(); }

}  // namespace zorvi::sdl
