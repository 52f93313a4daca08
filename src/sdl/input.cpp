#include "sdl/input.h"

#include <optional>
#include <string>

#include "engine/input.h"
#include "engine/ui.h"

namespace zorvi::sdl {

namespace {

// The keys of the keyboard's own controls: focus, play, the last trick.
std::optional<engine::KeyCode> game_key(const SDL_Keysym& k) {
  using engine::KeyCode;
  switch (k.sym) {
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? KeyCode::BackTab : KeyCode::Tab;
    case SDLK_l: return KeyCode::L;
    case SDLK_h: return KeyCode::H;
    default: return std::nullopt;
  }
}

// The commit that SDL queued right behind the key being handled (after the
// input method's updates of its pending text, before any other key or
// press), taken out of the queue; empty when there is none.
std::string take_following_commit() {
  SDL_Event queued[8];
  const int n = SDL_PeepEvents(queued, 8, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < n; ++i) {
    if (queued[i].type == SDL_TEXTEDITING || queued[i].type == SDL_KEYUP) continue;
    if (queued[i].type != SDL_TEXTINPUT) break;
    SDL_Event commit;  // the first one queued: this one
    if (SDL_PeepEvents(&commit, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) break;
    return commit.text.text;
  }
  return {};
}

}  // namespace

using engine::InputEvent;

void follow_text_field(const CanvasMapping& mapping) { follow_text_field(mapping, SDL_PumpEvents); }

void follow_text_field(const CanvasMapping& mapping, void (*pump)()) {
  engine::TextInput* field = engine::TextInput::editing();
  const bool on = SDL_IsTextInputActive() == SDL_TRUE;
  if (!field) {
    if (on) SDL_StopTextInput();
    return;
  }
  if (on) return;
  const engine::Vec3 c = field->transform().position();
  const engine::Vec2 size = field->transform().size();
  const engine::Vec2 top_left = mapping.to_pixels({c.x - size.x / 2, c.y + size.y / 2});
  const engine::Vec2 bottom_right = mapping.to_pixels({c.x + size.x / 2, c.y - size.y / 2});
  SDL_Rect r{static_cast<int>(top_left.x), static_cast<int>(top_left.y), static_cast<int>(bottom_right.x - top_left.x),
             static_cast<int>(bottom_right.y - top_left.y)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
  // Stopping the text input asks the input method to reset, and it may
  // answer with a commit of what it held (IBus does); SDL takes that answer
  // up only once text input is on again, so it would land in this new edit.
  // The field took what was shown when its edit ended: drop the answer.
  pump();
  SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
}

EventResult InputTranslator::handle(const SDL_Event& e, engine::Engine& engine, PointerSurface& window) {
  switch (e.type) {
    // A signal (SIGTERM, SIGINT) or the end of the session: quit at once.
    case SDL_QUIT: return EventResult::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          window.refresh_mapping();
          return EventResult::Redraw;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          window.refresh_mapping();
          return EventResult::Redraw;
        // The user closes the window: the game may ask first (mid-game).
        case SDL_WINDOWEVENT_CLOSE:
          engine.push_input(InputEvent::close_window());
          return EventResult::None;
        default: return EventResult::None;
      }
    case SDL_TEXTINPUT:
      composing_ = false;
      if (engine::TextInput::editing()) engine.push_input(InputEvent::typed(e.text.text));
      return EventResult::None;
    case SDL_TEXTEDITING:
      composing_ = e.edit.text[0] != '\0';
      if (engine::TextInput::editing()) engine.push_input(InputEvent::composing(e.edit.text));
      return EventResult::None;
    case SDL_KEYDOWN:
      // While a field is edited, Backspace (repeating), Enter and Escape edit it.
      if (engine::TextInput::editing()) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_BACKSPACE) engine.push_input(InputEvent::edit_key(engine::EditKey::Backspace));
        if (e.key.repeat) return EventResult::None;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
          // An input method that lets Enter through commits what it held
          // right after it (IBus with m17n does), and the commit, not the
          // pending text shown, is what it means ("फ़्" pending commits
          // "फ़"): the field takes it before the Enter ends the edit.
          if (composing_)
            if (std::string commit = take_following_commit(); !commit.empty())
              engine.push_input(InputEvent::typed(std::move(commit)));
          composing_ = false;
          engine.push_input(InputEvent::edit_key(engine::EditKey::Enter));
        }
        if (k == SDLK_ESCAPE) engine.push_input(InputEvent::edit_key(engine::EditKey::Escape));
        // The other keys type (a space, an l) or do nothing: none of them
        // moves a focus, clicks or plays while the field takes the typing.
        if (k != SDLK_F11) return EventResult::None;
      }
      if (e.key.repeat) return EventResult::None;
      if (e.key.keysym.sym == SDLK_F11) {
        window.toggle_fullscreen();
        return EventResult::Redraw;
      }
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) engine.push_input(InputEvent::back());
      if (auto key = game_key(e.key.keysym)) engine.push_input(InputEvent::game_key(*key));
      return EventResult::None;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return EventResult::None;
      pressed_ = true;
      engine.push_input(InputEvent::down(window.to_canvas(e.button.x, e.button.y)));
      return EventResult::None;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !pressed_) return EventResult::None;
      pressed_ = false;
      engine.push_input(InputEvent::up(window.to_canvas(e.button.x, e.button.y)));
      return EventResult::None;
    case SDL_MOUSEMOTION:
      if (!pressed_) return EventResult::None;  // only drags matter to the game
      engine.push_input(InputEvent::move(window.to_canvas(e.motion.x, e.motion.y)));
      return EventResult::None;
    default: return EventResult::None;
  }
}

}  // namespace zorvi::sdl
