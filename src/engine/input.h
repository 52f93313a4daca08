// Input events from the front-end (or the headless driver), dispatched at the
// start of each frame, and hit testing of the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace zorvi::engine {

class Engine;
class PointerHandler;

enum class InputKind : std::uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  Click,        // down and up at one point
  ClickTarget,  // a click delivered straight to a control (tests, accessibility)
  Back,         // the back key
  // Typing, for the text field being edited (TextInput::editing()); dropped
  // when none is.
  TextTyped,        // committed text
  TextComposition,  // the input method's text not yet committed
  EditKey,          // a key that edits: see EditKey
  Key,          // a key of the keyboard's own controls (focus, play)
  CloseWindow,  // the user closes the window: ApplicationState::request_close
};

enum class EditKey : std::uint8_t { Backspace, Enter, Escape };

// The keys the game answers besides the back key and the keys that edit.
enum class KeyCode : std::uint8_t { Left, Right, Up, Down, Enter, Space, Tab, BackTab, L, H };

struct InputEvent {
  InputKind kind = InputKind::Click;
  Vec2 position;
  int pointer_id = 0;
  ObjectRef<PointerHandler> target;
  std::string text;  // TextTyped, TextComposition
  EditKey key = EditKey::Enter;
  KeyCode key_code = KeyCode::Enter;  // Key

  static InputEvent down(Vec2 p, int id = 0) { return {InputKind::PointerDown, p, id, {}, {}}; }
  static InputEvent move(Vec2 p, int id = 0) { return {InputKind::PointerMove, p, id, {}, {}}; }
  static InputEvent up(Vec2 p, int id = 0) { return {InputKind::PointerUp, p, id, {}, {}}; }
  static InputEvent click(Vec2 p) { return {InputKind::Click, p, 0, {}, {}}; }
  static InputEvent click_on(PointerHandler* h);
  static InputEvent back() { return {InputKind::Back, {}, 0, {}, {}}; }
  static InputEvent typed(std::string t) { return {InputKind::TextTyped, {}, 0, {}, std::move(t)}; }
  static InputEvent composing(std::string t) { return {InputKind::TextComposition, {}, 0, {}, std::move(t)}; }
  static InputEvent edit_key(EditKey k) { return {InputKind::EditKey, {}, 0, {}, {}, k}; }
  static InputEvent game_key(KeyCode k) { return {InputKind::Key, {}, 0, {}, {}, EditKey::Enter, k}; }
  static InputEvent close_window() { return {InputKind::CloseWindow, {}, 0, {}, {}}; }
};

// What lies under a point: the topmost raycast target and the handler that
// takes its events (null when the topmost target is not interactable: the
// click is swallowed, as by a panel over the table).
struct HitResult {
  GameObject* object = nullptr;
  PointerHandler* handler = nullptr;
};

class InputSystem {
 public:
  // Movement in canvas units after which a press becomes a drag.
  float drag_threshold = 5;
  Event<> on_back;
  Event<KeyCode> on_key;
  // A press of the pointer, before it reaches a control.
  Event<Vec2> on_pointer_down;

  void push(InputEvent e) { queue_.push_back(std::move(e)); }
  std::size_t pending() const { return queue_.size(); }
  // True during the frame in which the back key arrived.
  bool back_pressed(std::uint64_t frame) const { return back_frame_ == frame && frame != 0; }

  // Topmost raycast target at a point, in draw order: roots by Canvas sort
  // order then in order, each tree depth-first in sibling order, later drawn
  // on top. Inactive and
  // destroyed objects and subtrees under a canvas group that does not block
  // raycasts are skipped. A target is an object whose rectangle holds the
  // point and that has a pointer handler, a raycast Image or a raycast Label.
  static HitResult hit_test(const Engine& engine, Vec2 point);

  // Internal: called by the engine in the input phase.
  void dispatch(Engine& engine);

 private:
  struct Press {
    int pointer_id;
    ObjectRef<PointerHandler> handler;
    Vec2 start, last;
    bool dragging = false;
  };
  void handle(Engine& engine, const InputEvent& e);
  Press* press(int id);
  void release(int id);
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> handling_;
  std::vector<Press> presses_;
  std::uint64_t back_frame_ = 0;
};

}  // namespace zorvi::engine
