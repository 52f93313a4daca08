#pragma once
// The desktop's link handler and clipboard, through SDL: SDL_OpenURL hands
// the address to the desktop (xdg-open's handler, without a shell of ours in
// between), SDL_SetClipboardText needs the video subsystem. Both log what
// failed and answer false. The game checks what it opens before it gets here.

#include <string>

namespace zorvi::sdl {

bool open_url(const std::string& url);
bool set_clipboard_text(const std::string& text);

}  // namespace zorvi::sdl
