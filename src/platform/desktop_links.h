#pragma once
// Opening an outside link and putting text on the clipboard: the front-end
// sets these at start (sdl/desktop_links.h: SDL_OpenURL and
// SDL_SetClipboardText, never a shell); until then, and in tests that set
// nothing, both log and answer false. Callers check what they open first
// (online/store_links.h): this layer hands the text on as it is.

#include <functional>
#include <string>

namespace zorvi::platform {

struct DesktopLinks {
  std::function<bool(const std::string& url)> open_url;
  std::function<bool(const std::string& text)> set_clipboard_text;
};

void set_desktop_links(DesktopLinks links);
// Opens `url` with the desktop's handler; false when it could not.
bool open_url(const std::string& url);
bool set_clipboard_text(const std::string& text);

}  // namespace zorvi::platform
