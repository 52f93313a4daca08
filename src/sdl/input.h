// SDL events -> the runtime's input events: the left mouse button (and
// touches, which SDL reports as the mouse) as pointer presses at canvas
// points, Escape and the Android back key as the back key, F11 for full
// screen, a close of the window as the runtime's close request
// (ApplicationState::request_close). While a text field is edited
// (engine::TextInput::editing()), the desktop's text input gives its typing
// (with the input method's composing text), and Backspace, Enter and Escape
// edit the field.
#pragma once

#include <SDL.h>

#include "engine/engine.h"
#include "sdl/window.h"

namespace zorvi::sdl {

enum class EventResult {
  None,        // nothing the front-end must do
  Redraw,      // the window was exposed or resized: draw again
  Quit,        // a signal or the session's end: quit at once (a close of
               // the window is queued as input, and the game may ask first)
};

// Turns the desktop's text input on while a field is edited (placing the
// input method's window under it) and off otherwise; call after each frame.
// When it turns the text input on, what the input method still had to say
// about an earlier edit is dropped; `pump` is what asks SDL for it (tests
// stand in for the input method there).
void follow_text_field(const CanvasMapping& mapping);
void follow_text_field(const CanvasMapping& mapping, void (*pump)());

class InputTranslator {
 public:
  // Queues what `e` means for the game on the engine; resizes the canvas
  // mapping and switches full screen on the surface.
  EventResult handle(const SDL_Event& e, engine::Engine& engine, PointerSurface& surface);

 private:
  bool pressed_ = false;
  bool composing_ = false;  // the input method has pending text
};

}  // namespace zorvi::sdl
