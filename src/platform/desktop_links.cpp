/*
 * Forwards links and clipboard text to handlers kept in one function-local static. Each handler is
 * tested before the call, because calling an empty std::function throws; when set, its own result
 * is returned.
 */
#include "platform/desktop_links.h"

#include "platform/log.h"

namespace zorvi::platform {
namespace {

DesktopLinks& links() {
  static DesktopLinks l;
  return l;
}

}  // namespace

void set_desktop_links(DesktopLinks l) { links() = std::move(l); }

bool open_url(const std::string& url) {
  if (!links().open_url) {
    log_line(LogLevel::Warning, "links: nothing opens links here: " + url);
    return false;
  }
  return links().open_url(url);
}

bool set_clipboard_text(const std::string& text) {
  if (!links().set_clipboard_text) {
    log_line(LogLevel::Warning, "links: no clipboard here");
    return false;
  }
  return links().set_clipboard_text(text);
}

}  // namespace zorvi::platform
