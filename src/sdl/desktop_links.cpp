/*
 * Passes an address or a text to SDL and turns a nonzero result into a logged warning with SDL's
 * reason and false.
 */
#include "sdl/desktop_links.h"

#include <SDL.h>

#include "engine/log.h"

namespace zorvi::sdl {

bool open_url(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::warning("SDL_OpenURL: ", SDL_GetError());
    return false;
  }
  return true;
}

bool set_clipboard_text(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    engine::Log::warning("SDL_SetClipboardText: ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace zorvi::sdl
